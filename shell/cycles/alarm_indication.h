#pragma once

// What the bridge sees and hears of the alerts: the alert box with its text
// and colours, the counters, the alert button, the alarm contact and the DTR
// pulse of the alarm port, the alarm lamp, and the chart's automatic danger
// display. The cycle takes a snapshot of the alert manager and drives the
// window and the ports through an interface, so the indication states are
// tested without either.

#include <cstdint>
#include <string>

#include "shell/cycles/countdown.h"
#include "shell/cycles/scroll_blinker.h"

namespace cycles {

// The alert manager's state as one cycle reads it.
struct AlertSnapshot {
    bool managerPresent = false;
    bool toShow = false;          // an alert is to be shown
    bool alarmShown = false;      // the text shown is an alarm
    bool cautionShown = false;    // the text shown is a caution
    bool unacknowledged = false;  // an unacknowledged, unsilenced alarm exists
    bool settled = true;          // the alert shown is acknowledged, or none is shown
    bool chartDanger = false;     // a safety contour or hazard alert is active
    std::string text;
    int32_t fontSize = 0;
    int32_t alarms = 0, warnings = 0, cautions = 0, unacknowledgedCount = 0;
};

struct IndicationSettings {
    bool pictureInPicture = false;  // [Options] ordpip_enabled
    bool keypad = false;            // [Options] enable_keypad
    bool remoteSilence = false;     // [Setup] remote_silence
    int32_t autoSafeHaz = 0;        // 0 off, 1 danger display on, 2 on and off again
    bool harbourMode = false;       // ckNoAlarm
    bool hideX = false;             // ckHideX
    bool dayScheme = true;
};

// The alert box's colour pair: alarm pairs A and B, UI pairs 0..4, or the
// window's own colours.
enum class NoticeColours { AlarmA, AlarmB, Ui0, Ui1, Ui2, Ui3, Ui4, System };

class IndicationOutputs {
public:
    virtual ~IndicationOutputs() = default;
    virtual void SetNotice(const std::string& text, int32_t fontSize) = 0;
    virtual void SetNoticeColours(NoticeColours colours) = 0;
    // The counters as texts; the button is enabled with any count above 0.
    virtual void SetCounts(int32_t alarms, int32_t warnings, int32_t cautions) = 0;
    virtual void SetAlarmContact(bool on) = 0;  // break of the alarm port
    virtual void PulseDtr(bool on) = 0;
    virtual bool AlertListVisible() const = 0;
    virtual void HideAlertList() = 0;
    virtual void FillAlertList() = 0;
    virtual void SetAlertListBlink(int state) = 0;
    virtual void ShowMainPanel() = 0;
    virtual void PostPictureInPictureAlarm(bool on) = 0;
    virtual void SetPublicationsAllowed(bool allowed) = 0;
    // The "all dangers" setting of the chart display; the setter also
    // refreshes the settings panel.
    virtual bool AllDangers() const = 0;
    virtual void SetAllDangers(bool on) = 0;
    // The one-second cycle applies the display settings again.
    virtual void RequestDisplaySettings() = 0;
    virtual void SetHarbourPanelColours() = 0;
};

class AlarmIndication {
public:
    AlarmIndication(IndicationOutputs& out, ScrollBlinker& blinker) : out_(out), blinker_(blinker) {}

    // Refreshes everything from the snapshot.
    void Cycle(const AlertSnapshot& alerts, const IndicationSettings& settings);
    // The alert box's blink, every 200 ms.
    void BlinkStep(const IndicationSettings& settings);
    // The contact's re-close delay, every main-cycle tick.
    void MainCycleTick();
    // The acknowledgement settles the alert box at once.
    void Settle() { settled_ = true; }

    // 0 nothing, 1 warning or caution, 2 acknowledged alarm, 3 unacknowledged alarm.
    int32_t NoticeState() const { return noticeState_; }
    bool AlarmSounding() const { return alarmSounding_; }
    bool AlarmShown() const { return alarmShown_; }
    bool Settled() const { return settled_; }
    int32_t BlinkPhase() const { return blinkPhase_; }
    NoticeColours Colours() const { return colours_; }
    const Countdown& ContactDelay() const { return contactDelay_; }

private:
    void SetColours(NoticeColours colours);

    IndicationOutputs& out_;
    ScrollBlinker& blinker_;
    bool alarmSounding_ = false;
    bool alarmShown_ = false;
    bool alarmUnacknowledged_ = false;
    bool settled_ = true;
    bool chartDangerActive_ = false;
    int32_t alarmsShownOnCounter_ = 0;  // what the alarm counter shows
    int32_t noticeState_ = 0;
    int32_t blinkPhase_ = -1;
    int32_t harbourCounter_ = 0;
    NoticeColours colours_ = NoticeColours::System;
    Countdown contactDelay_;
};

}  // namespace cycles
