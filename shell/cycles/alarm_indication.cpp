#include "shell/cycles/alarm_indication.h"

namespace cycles {

namespace {

constexpr int32_t kContactReclose = 25;  // main-cycle ticks

}  // namespace

void AlarmIndication::SetColours(NoticeColours colours) {
    if (colours == colours_) return;
    colours_ = colours;
    out_.SetNoticeColours(colours);
}

void AlarmIndication::Cycle(const AlertSnapshot& alerts, const IndicationSettings& settings) {
    const bool shown = alerts.managerPresent && alerts.toShow;
    bool a = shown && alerts.alarmShown;
    bool u = shown && alerts.unacknowledged;
    const bool c = shown && alerts.cautionShown;
    settled_ = shown ? alerts.settled : true;
    const std::string text = shown ? alerts.text : std::string();
    alarmShown_ = a;

    if (settings.pictureInPicture) out_.PostPictureInPictureAlarm(a && u);
    if (settings.keypad) {
        if (alerts.unacknowledgedCount > 0 && alarmShown_)
            blinker_.SetMode(ScrollBlinker::kBlinking);
        else
            blinker_.SetMode(alerts.alarms > 0 ? ScrollBlinker::kSteady : ScrollBlinker::kOff);
    }
    if (!shown && out_.AlertListVisible() && alerts.alarms == 0 && alerts.warnings == 0 && alerts.cautions == 0)
        out_.HideAlertList();
    if (settings.keypad) blinker_.Tick();

    if (a && u) {
        SetColours(NoticeColours::AlarmA);
        noticeState_ = 3;
    } else if (a) {
        SetColours(NoticeColours::Ui2);
        noticeState_ = 2;
    } else if (!settled_) {
        SetColours(NoticeColours::Ui0);
        noticeState_ = 1;
    } else if (!text.empty()) {
        SetColours(c ? NoticeColours::Ui4 : NoticeColours::Ui3);
        noticeState_ = 1;
    } else {
        SetColours(NoticeColours::System);
        noticeState_ = 0;
    }

    // A new alarm while the contact is closed opens it, so the bridge alarm
    // sounds again when the main cycle closes it after the delay.
    if (alarmsShownOnCounter_ < alerts.alarms && alarmSounding_) {
        out_.SetAlarmContact(false);
        contactDelay_.Start(kContactReclose);
    }
    out_.SetNotice(text, alerts.fontSize);
    out_.SetCounts(alerts.alarms, alerts.warnings, alerts.cautions);
    alarmsShownOnCounter_ = alerts.alarms;
    if (out_.AlertListVisible()) out_.FillAlertList();
    if (a && settings.hideX) out_.ShowMainPanel();

    bool contact = alerts.alarms > 0 || u;
    if (settings.harbourMode) {
        u = false;
        contact = false;
    }
    if (contact != alarmSounding_) {
        out_.SetAlarmContact(contact);
        alarmSounding_ = contact;
    }
    if (!settings.remoteSilence && !u && alarmUnacknowledged_) out_.PulseDtr(true);
    alarmUnacknowledged_ = u;
    out_.SetPublicationsAllowed(!(alarmShown_ && alarmUnacknowledged_) && settings.dayScheme);

    const bool d = shown && alerts.chartDanger;
    if (d != chartDangerActive_) {
        chartDangerActive_ = d;
        if (settings.autoSafeHaz != 0 && d && !out_.AllDangers()) out_.SetAllDangers(true);
        if (settings.autoSafeHaz == 2 && !d && out_.AllDangers()) out_.SetAllDangers(false);
        out_.RequestDisplaySettings();
    }
}

void AlarmIndication::BlinkStep(const IndicationSettings& settings) {
    if (!settled_ && blinkPhase_ == -1) blinkPhase_ = 0;
    if (blinkPhase_ == 0) {
        harbourCounter_ = 0;
        SetColours(alarmShown_ ? NoticeColours::AlarmA : NoticeColours::Ui0);
        out_.SetAlertListBlink(0);
        if (settings.keypad) blinker_.Tick();
    } else if (blinkPhase_ == 5 && !settled_) {
        SetColours(alarmShown_ ? NoticeColours::AlarmB : NoticeColours::Ui1);
        out_.SetAlertListBlink(1);
        if (settings.keypad) blinker_.Tick();
    } else if (blinkPhase_ > 10) {
        blinkPhase_ = -1;
    }
    if (blinkPhase_ >= 0) ++blinkPhase_;
    if (++harbourCounter_ > 9) {
        harbourCounter_ = 0;
        if (settings.harbourMode) out_.SetHarbourPanelColours();
    }
}

void AlarmIndication::MainCycleTick() {
    if (contactDelay_.Tick() && alarmSounding_) out_.SetAlarmContact(true);
}

}  // namespace cycles
