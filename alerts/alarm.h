#pragma once

// One alert and one row of the alert table.

#include <array>
#include <cstdint>
#include <string>

namespace alerts {

// Ship time now, as a day count with fraction.
using ShipClock = double (*)();

struct TAlarm {
    int32_t instanceKey = 0;
    int32_t alertNumber = 0;
    int32_t code = 0;
    double raiseTime = 0;
    std::string title;
    int32_t fontSize = 28;
    std::string text;
    bool endsOnAcknowledge = false;
    int32_t priority = 0;
    double lastChangeTime = 0;
    char category = 'U';
    bool active = true;
    bool acknowledged = false;
    bool silenced = false;
    bool responsibilityTransferred = false;
    double silenceTime = 0;
    std::string manufacturer;
    int32_t alertId = 0;
    int32_t instance = 0;
    int32_t revision = 1;
    int32_t escalationCounter = 0;
    bool remote = false;
    bool secondSentencePending = true;
    bool warningEscalates = false;
    bool escalateOnlyWhileActive = false;
    int32_t escalationFactor = 1;
    bool callsBackupNavigator = false;
    int32_t receivedRevision = 1;
    int32_t receivedEscalation = 0;
    int32_t remoteRevisionNumber = 0;
    int32_t remoteEscalationNumber = 0;
    bool locallyEscalated = false;
    bool escalatedOnce = false;
    bool warningRepeatLatch = false;
    double lastRepeatTime = 0;
    int32_t silenceCount = 0;
    double silenceEndTime = 0;
    int32_t sequentialMessageId = 0;
    std::array<uint8_t, 16> objectId{};
    std::string objectDatabase;

    // Accepts the acknowledgement unless already given or the alert belongs
    // to another device that manages it (remoteLink up).
    bool Acknowledge(bool remoteLink);
    void Silence(bool remoteLink, double now, double escalationInterval);

    // Fills (first sentence) or completes (second sentence) this record from
    // a received ALF. False when a field is out of range.
    bool FromAlf(int total, int number, int sequence, char category, char priority, char state,
                 const std::string& manufacturer, int alertId, int instance, int revision, int escalation,
                 const std::string& text, double now);
    void WrapTitle();

    void StepRevision() { revision = revision >= 99 ? 1 : revision + 1; }
    void StepEscalation() { escalationCounter = escalationCounter >= 9 ? 1 : escalationCounter + 1; }
    bool IsUnacknowledgedAlarm() const { return priority >= 3 && !acknowledged; }
};

struct TAlarmBoxMsg {
    TAlarmBoxMsg(int32_t c, bool p, char cat, int32_t bam, int32_t font, const std::string& t)
        : code(c), persistent(p), category(cat), bamAlertId(bam), fontSize(font), title(t) {}
    int32_t code;
    bool persistent;
    char category;
    int32_t bamAlertId;
    int32_t fontSize;
    std::string title;
};

// Priority class of a code from its bits: 3 alarm, 2 warning, 1 caution, 0 none.
int PriorityClassOfCode(int32_t code);

// Letters of the sentences.
char PriorityLetter(int32_t priority);
char StateLetter(const TAlarm& a);

bool RaisedEarlier(const TAlarm& a, const TAlarm& b);

}  // namespace alerts
