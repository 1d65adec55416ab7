#pragma once

// The single alert manager: the alert list, the alert table, raising,
// escalating, acknowledging, silencing and clearing, the alert sentences
// exchanged with the bridge alert system, the VDR, the INS and the
// autopilot, and the sensor and link supervision. Main thread only, except
// the four sentence queues (each under its own lock) and the warning-repeat
// request of the monitor thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "alerts/alarm.h"
#include "alerts/alert_queue.h"
#include "shell/common/hook_slots.h"
#include "shell/sensor_slots.h"

namespace alerts {

// Settings of the alert options group, copied in by the creator.
struct AlertSettings {
    bool setNumberToType = true;         // alarm_set_number_to_type
    bool sendRemoveAlr = false;          // alarm_send_remove_alr
    bool sendWarnings = false;           // alarm_send_warnings
    bool sendCautions = false;           // alarm_send_cautions
    bool stdAlfIds = false;              // alarm_std_alf_ids
    bool ignoreAlfMnemonic = false;      // alarm_ignore_alf_mnemonic
    bool receiveAckSilence = false;      // alarm_receive_ack_silence
    bool receiveAckCatASilence = false;  // alarm_receive_ack_cat_a_silence
    bool remoteSilence = false;          // remote_silence
    bool monitorAlarm = true;            // monitor_alarm
    int tcApType = 0;                    // tc_ap_type
    int tcWarning = 0;                   // tc_warning
    int tcNp5000UpdateState = 0;         // tc_np5000_update_state
};

// Program state the manager reads, asked for when it is needed: track
// control enabled, the steering mode ('T' track steering), standby, the
// sensors' data-valid countdowns still running (by sensor number).
#define PELVO_ALERT_PROGRAM_INPUTS(HOOK)  \
    HOOK(trackControlEnabled, bool())     \
    HOOK(steeringMode, char())            \
    HOOK(standbyMode, bool())             \
    HOOK(sensorCountdownRunning, bool(int sensor))

struct AlertProgramState {
    PELVO_HOOK_MEMBERS(PELVO_ALERT_PROGRAM_INPUTS)
    bool aisReceived = false;  // AIS data seen since start-up

    // The inputs as the manager reads them; an empty one reads as off.
    bool TrackControl() const { return trackControlEnabled && trackControlEnabled(); }
    char Steering() const { return steeringMode ? steeringMode() : ' '; }
    bool Standby() const { return standbyMode && standbyMode(); }
    bool CountdownRunning(int sensor) const { return sensorCountdownRunning && sensorCountdownRunning(sensor); }
};

// The neighbours the manager drives: ship time in days; the monitor's
// commands (37 indication on, 38 off); a lost AIS sensor acknowledged; the
// route monitor's pending critical point acknowledged; radar 1 or 2 lost;
// a lost position's validity and mode letter reset.
#define PELVO_ALERT_HOOKS(HOOK)                                 \
    HOOK(now, double())                                         \
    HOOK(monitorCommand, void(int command))                     \
    HOOK(setAlarmSoundState, void(bool alarms, bool warnings))  \
    HOOK(restartWarningSoundTimer, void())                      \
    HOOK(setSensorTimeout, void(int id, int seconds))           \
    HOOK(ackAisTargetAlarms, void())                            \
    HOOK(criticalPointAcknowledged, void())                     \
    HOOK(targetAlarmAcknowledged, void(int slot))               \
    HOOK(markRadarTargetsLost, void(int radar))                 \
    HOOK(markAisTargetsLost, void())                            \
    HOOK(positionLost, void(int position))                      \
    HOOK(trackControlStopped, void(bool stopped))               \
    HOOK(backupNavigatorChanged, void())

struct AlertHooks {
    PELVO_HOOK_MEMBERS(PELVO_ALERT_HOOKS)
};

// The chart view's danger results as the chart-area check reads them.
struct DangerObject {
    std::array<uint8_t, 16> objectId{};
    std::string database;
    int32_t objectClass = 0;
};
inline constexpr int32_t kCheckFailureClass = 27270;
inline constexpr int32_t kCheckFailureTooManyClass = 27274;
// The records a check that did not run through leaves in its area list.
inline constexpr bool IsCheckFailureClass(int32_t objectClass) {
    return objectClass == kCheckFailureClass || objectClass == kCheckFailureTooManyClass;
}

// Own-ship state at a chart check.
struct OwnShipCheckState {
    bool valid = false;
    double lat = 0, lon = 0;  // degrees
    double course = 0;        // degrees
    double speed = 0;         // knots
};

// What the chart-area check needs of the chart view, the chart manager and
// the anchor watch, gathered by the caller at the time of the check.
struct ChartCheckContext {
    bool checkNonEncBases = false;
    bool standbyMode = false;
    bool chartViewExists = true;
    bool chartDatabasesOpen = true;
    OwnShipCheckState ownShip;
    bool anchorWatchOn = false;  // anchor_mode 2 with its window present
    bool anchorAlertRaised = false;
};

struct TALCEntry {
    std::string manufacturer;
    int32_t alertId = 0;
    int32_t instance = 0;
    int32_t revision = 0;
};

struct ForwardedCommand {
    std::string manufacturer;
    int32_t alertId = 0;
    int32_t instance = 0;
    char command = 0;
};

// Counts of received alert sentences refused for bad fields.
struct ReceiveStats {
    uint64_t alfRefused = 0;
    uint64_t alcRefused = 0;
    uint64_t acnRefused = 0;
    uint64_t arcRefused = 0;
    uint64_t hbtRefused = 0;
};

bool IsHazardObjectClass(int32_t objectClass);

struct SensorAlertRow;

class AlarmManager {
public:
    static constexpr std::size_t kMaxAlerts = 100;
    // Unacknowledged alarms are not evicted for newcomers; beyond this many
    // the oldest goes regardless, so the list stays bounded.
    static constexpr std::size_t kHardMaxAlerts = 400;

    explicit AlarmManager(bool legacy, AlertHooks hooks = {}, AlertSettings settings = {});
    ~AlarmManager() = default;
    AlarmManager(const AlarmManager&) = delete;
    AlarmManager& operator=(const AlarmManager&) = delete;

    void BuildAlertTable(bool legacy);

    // Raising, escalating, clearing.
    void RaiseAlert(int32_t key, int32_t code, const std::string& text = {},
                    const std::array<uint8_t, 16>* objectId = nullptr, const std::string* database = nullptr);
    int32_t ClearAlert(int32_t key, int32_t code, const std::array<uint8_t, 16>* objectId = nullptr,
                       bool noStateChange = false);
    void EscalateAlert(int32_t key, int32_t code, int32_t newPriority, int32_t newCode, int32_t newKey,
                       const std::string& newText);

    // Acknowledging and silencing.
    void AcknowledgeAlert(int32_t key, int32_t code, const std::array<uint8_t, 16>* objectId = nullptr);
    void AcknowledgeTopAlert();
    bool GetTopUnacknowledged(int32_t* key, int32_t* code) const;
    void AcknowledgeAll(const double* limit = nullptr);
    bool AcknowledgeByKey(int32_t key);
    int32_t AcknowledgeByNumber(int32_t number);
    int32_t SilenceByNumber(int32_t number);
    void SilenceAll();
    bool OnAcknowledged(int32_t key, int32_t code);

    // Presentation.
    struct DisplayedAlert {
        bool isAlarm = false, isCaution = false, unacknowledgedAlarm = false, unacknowledgedWarning = false;
        bool acknowledgedShown = true, chartDangerActive = false;
        std::string title;
        int32_t fontSize = 0;
        bool hasCopy = false;
        TAlarm copy;
    };
    bool GetDisplayedAlert(DisplayedAlert* out) const;
    void CopyAlertList(std::vector<TAlarm>* out, double* copyTime = nullptr);
    void CountAlerts(int* alarms, int* warnings, int* cautions, int* unacknowledged = nullptr) const;
    bool HasUnacknowledged(int32_t code) const;

    // Sentences.
    static std::string AppendChecksum(const std::string& sentence);
    std::string FormatAlr(const TAlarm& a) const;
    static std::string FormatAlfTitle(TAlarm& a, int sequence);
    static std::string FormatAlfText(TAlarm& a, int sequence);
    static void AppendAlfSentences(TAlarm& a, std::vector<std::string>& queue, int sequence);
    static std::string FormatAlcEntry(const TAlarm& a);
    std::string FormatAcn(const std::string& talker, const std::string& manufacturer, int32_t alertId, int32_t instance,
                          char command) const;

    // State changes and the tick.
    void SetReplayMode(bool on);
    int32_t SetOutputMode(int32_t mode);
    int32_t NextAlertNumber();
    void SendAlf(TAlarm& a);
    void StateChanged();
    void Tick();
    void SendAlc();

    // Received sentences.
    void OnAck(int32_t number);
    void OnAcn(const std::string& talker, const std::string& manufacturer, int32_t alertId, int32_t instance,
               char command, char state);
    void OnHbt(double period, char status, int32_t sequence);
    void OnAlf(int total, int number, int sequence, const std::string& time, char category, char priority, char state,
               const std::string& manufacturer, int32_t alertId, int32_t instance, int32_t revision, int32_t escalation,
               const std::string& text);
    void OnArc(const std::string& time, const std::string& manufacturer, int32_t alertId, int32_t instance,
               char command);
    void ParseAlc(const std::string& sentence);
    void SetRemoteLink(bool on) { remoteAlertLink = on; }
    bool RemoteAlertJustActivated() const;

    // Sensor and link status, switches.
    void SetSensorStatus(int number, bool present);
    int GetSensorStatus(int number) const;
    void RequestWarningRepeat() { warningRepeatRequest.store(true); }
    bool LatchBackupNavigatorAlarm() {
        backupNavigatorLatched = backupNavigatorAlarm;
        return backupNavigatorLatched;
    }
    bool GetBackupNavigatorAlarm() const { return backupNavigatorLatched; }
    void SetAreaAlertAsWarning(bool on);
    void SetHazardAlertAsWarning(bool on);
    char SensorSequenceLetter() const { return sensorSequenceLetter; }
    bool TrackControlStoppedFlag() const { return trackControlStoppedFlag; }

    // Chart-area alerts.
    void CheckChartAreaAlerts(const std::vector<DangerObject>* contour, const std::vector<DangerObject>* areas,
                              const ChartCheckContext& context);

    // The four queues.
    AlertQueue& AlarmPortQueue() { return alarmPortQueue; }
    AlertQueue& CommandQueue() { return commandQueue; }
    AlertQueue& VdrQueue() { return vdrQueue; }
    AlertQueue& InsQueue() { return insQueue; }
    void TakeAlarmPortSentences(std::vector<std::string>* out) { alarmPortQueue.TakeAll(out); }
    void TakeCommandSentences(std::vector<std::string>* out) { commandQueue.TakeAll(out); }
    void TakeVdrSentences(std::vector<std::string>* out) { vdrQueue.TakeAll(out); }
    void TakeInsSentences(std::vector<std::string>* out) { insQueue.TakeAll(out); }
    void QueueAlarmPortSentences(const std::vector<std::string>& t) { alarmPortQueue.QueueSeveral(t); }
    void QueueCommandSentences(const std::vector<std::string>& t) { commandQueue.QueueSeveral(t); }
    void QueueVdrSentences(const std::vector<std::string>& t) { vdrQueue.QueueSeveral(t); }
    void QueueInsSentences(const std::vector<std::string>& t) { insQueue.QueueSeveral(t); }
    void QueueAlarmPortSentence(const std::string& s, bool wake) { alarmPortQueue.QueueOne(s, wake); }
    void QueueCommandSentence(const std::string& s, bool wake) { commandQueue.QueueOne(s, wake); }
    void QueueVdrSentence(const std::string& s, bool wake) { vdrQueue.QueueOne(s, wake); }
    void QueueInsSentence(const std::string& s, bool wake) { insQueue.QueueOne(s, wake); }

    const std::vector<TAlarm>& Alerts() const { return alerts; }
    const std::vector<TAlarmBoxMsg>& AlertTable() const { return alertTable; }
    const ReceiveStats& Stats() const { return stats; }

    AlertSettings settings;
    AlertProgramState program;
    AlertHooks hooks;

    std::function<void(int, int, int, int, const std::string&)> stateChangeCallback;
    bool remoteAlertLink = false;
    double escalationInterval = 30.0 / 86400.0;
    bool areaAlertAsWarning = true;
    bool hazardAlertAsWarning = false;

private:
    double Now() const;
    int FindMatch(int32_t key, int32_t code, const std::array<uint8_t, 16>* objectId) const;
    void AcknowledgeStep(std::size_t index, std::vector<std::pair<int32_t, int32_t>>& accepted, bool* removed,
                         bool* forwarded);
    void Forward(const TAlarm& a, char command, const std::string& talker = "EI");
    // Silences an alert this station owns, as a change of its state.
    void SilenceHere(TAlarm& a);
    void QueueRemovalAlr(TAlarm& a);
    void EndAlertsOfCode(int32_t code);
    void Refuse(const std::string& manufacturer, int32_t alertId, int32_t instance, char command);
    void EvictForNewAlert();
    int32_t AlertNumberFromCode(int32_t code) const;
    std::string AlcSentence(int count, int index, int entries, const std::string& body) const;
    void CheckAlcList();
    std::string TimeText(bool withMillis) const;
    void QueueAlarmAndIns(const std::string& sentence);
    const TAlarmBoxMsg* RowOf(int32_t code, bool last) const;
    // The rules of a slot that went lost or came back (sensor_status.cpp).
    void SensorLost(const SensorAlertRow& row);
    void SensorPresent(const SensorAlertRow& row);

    std::vector<TAlarm> alerts;
    std::vector<TAlarmBoxMsg> alertTable;
    AlertQueue alarmPortQueue, commandQueue, vdrQueue, insQueue;
    double ackAllLimit = 0;
    bool replayMode = false;
    int32_t outputMode = 0;
    int32_t alertNumberCounter = 999;
    int32_t chartCheckBusy = 0;
    bool legacyMode = true;
    int32_t tickCountdown = 0;
    int32_t areaInstanceCounter = 1;
    int32_t alfSequenceId = 0;
    int32_t alcSequenceId = 0;
    int32_t contourClearCount = 0, contourRaiseCount = 0;
    OwnShipCheckState lastCheckState;
    TAlarm receivedAlf;
    double lastRemoteActivationTime = 0;
    std::vector<TALCEntry> alcEntries;
    std::vector<bool> alcSentenceComplete;
    int32_t alcReceivedEntries = 0, alcExpectedEntries = 0, alcSentenceIndex = 0;
    int32_t alcListSequenceId = 0, alcListSentenceCount = 0;
    int32_t hbtSequenceId = 0;
    ForwardedCommand lastForwardedCommand;
    bool backupNavigatorAlarm = false;
    bool backupNavigatorLatched = false;
    bool remoteBackupNavigatorInput = false;
    int32_t lastHbtSequenceId = -1;
    std::array<uint8_t, shell::kSensorTimeoutSlots> sensorStatus{};
    std::atomic<bool> warningRepeatRequest{false};
    int32_t trackControlStopCountdown = -1;
    bool freshAlertSeen = false;
    bool monitorIndicationOn = false;
    char sensorSequenceLetter = 'N';
    bool trackControlStoppedFlag = false;
    ReceiveStats stats;

public:
    // Read-only views for the windows and tests.
    int32_t OutputMode() const { return outputMode; }
    bool ReplayMode() const { return replayMode; }
    bool LegacyMode() const { return legacyMode; }
    int32_t TickCountdown() const { return tickCountdown; }
    bool BackupNavigatorAlarm() const { return backupNavigatorAlarm; }
    bool RemoteBackupNavigatorInput() const { return remoteBackupNavigatorInput; }
    int32_t TrackControlStopCountdown() const { return trackControlStopCountdown; }
    int32_t ContourRaiseCount() const { return contourRaiseCount; }
    int32_t ContourClearCount() const { return contourClearCount; }
    int32_t ChartCheckBusy() const { return chartCheckBusy; }
};

}  // namespace alerts
