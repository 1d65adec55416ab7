#include "shell/cycles/alarm_acknowledge.h"

namespace cycles {

bool AckTargetAlarm(shell::Arpa_typ& target) {
    if (target.alarmState == 1) target.alarmState = 5;
    if (target.alarmState == 2 || target.alarmState == 3 || target.alarmState == -2) {
        target.slotInUse = -1;
        target.removal = 3;
        target.alarmState = 0;
        return true;
    }
    return false;
}

namespace {

bool AckTargets(std::span<shell::Arpa_typ> targets, AlertActions& alerts) {
    bool redraw = false;
    for (shell::Arpa_typ& target : targets) {
        if (target.slotInUse == -1) continue;
        const bool wasRemoved = AckTargetAlarm(target);
        if (wasRemoved) alerts.TargetRemoved(target);
        redraw = redraw || wasRemoved;
    }
    return redraw;
}

}  // namespace

bool AcknowledgeAlarms(bool showList, bool remote, int32_t number, AlertActions& alerts, AcknowledgeState& state,
                       std::span<shell::Arpa_typ> targets) {
    if (alerts.ActiveAlarmsAndWarnings() == 0) state.settled = true;
    bool done = false;
    if (alerts.AlertListVisible() && !remote) {
        if (!alerts.AlertButtonDown() && state.settled) {
            alerts.HideAlertList();
            done = true;
        }
        if (!state.settled) {
            alerts.AcknowledgeTop();
            done = true;
            if (state.remoteSilence && alerts.Unacknowledged() == 0) alerts.PulseDtr();
        }
    } else if (alerts.Unacknowledged() > 0 && alerts.ManagerPresent()) {
        if (remote) {
            // Only the alert the remote station named; a contact names none
            // and counts as one press of the acknowledge key.
            if (state.remoteSilence) alerts.PulseDtr();
            if (number <= 0)
                alerts.AcknowledgeTop();
            else if (state.remoteSilence)
                alerts.SilenceNumber(number);
            else
                alerts.AcknowledgeNumber(number);
            return true;
        }
        if (state.remoteSilence) alerts.PulseDtr();
        if (showList && alerts.Unacknowledged() >= 2) {
            alerts.ShowAlertList();
            return true;
        }
        if (state.remoteSilence && state.alarmSounding) alerts.PulseDtr();
        alerts.AcknowledgeTop();
        return true;
    }
    AckTargets(targets, alerts);
    return done;
}

}  // namespace cycles
