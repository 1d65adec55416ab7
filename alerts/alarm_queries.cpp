// What the alert box and the alert list are shown.

#include <algorithm>

#include "alerts/alarm_manager.h"

namespace alerts {

bool AlarmManager::GetDisplayedAlert(DisplayedAlert* out) const {
    if (!out) return false;
    DisplayedAlert d;
    const double now = Now();
    int alarms = 0;
    const TAlarm* topUnack = nullptr;
    const TAlarm* shownAck = nullptr;
    for (const TAlarm& a : alerts) {
        if (a.priority >= 3) ++alarms;
        if (a.active && (a.code == 257 || a.code == 538 || a.code == 1034)) d.chartDangerActive = true;
        if (!a.acknowledged && !a.silenced) {
            if (a.priority >= 3)
                d.unacknowledgedAlarm = true;
            else if (a.priority == 2)
                d.unacknowledgedWarning = true;
        }
        if (!a.acknowledged) {
            if (!topUnack || a.priority > topUnack->priority ||
                (a.priority == topUnack->priority && !a.silenced && topUnack->silenced))
                topUnack = &a;
        } else if (a.priority >= 3 || a.active || now - a.raiseTime < escalationInterval) {
            // An acknowledged warning or caution stays in the box while its
            // condition stands, so the box never reads blank beside its count.
            if (!shownAck || a.priority > shownAck->priority ||
                (a.priority == shownAck->priority && a.raiseTime >= shownAck->raiseTime))
                shownAck = &a;
        }
    }
    auto show = [&](const TAlarm& a, bool ackShown) {
        d.title = a.title;
        d.fontSize = a.fontSize;
        d.acknowledgedShown = ackShown;
        d.hasCopy = true;
        d.copy = a;
    };
    bool result = true;
    if (topUnack && topUnack->priority >= 2) {
        d.isAlarm = topUnack->priority >= 3;
        show(*topUnack, false);
    } else if (alarms == 1 && shownAck && shownAck->priority >= 3) {
        d.isAlarm = true;
        show(*shownAck, true);
    } else if (alarms > 0 || !shownAck) {
        if (replayMode) {
            d.isAlarm = true;
            d.title = "  Replay !";
            d.fontSize = 32;
        } else if (alarms == 0) {
            result = false;
        } else {
            d.isAlarm = true;
            d.title = "ALARMS";
            d.fontSize = 32;
            if (shownAck) {
                d.hasCopy = true;
                d.copy = *shownAck;
            }
        }
    } else {
        d.isCaution = shownAck->priority == 1;
        show(*shownAck, true);
    }
    *out = std::move(d);
    return result;
}

void AlarmManager::CopyAlertList(std::vector<TAlarm>* out, double* copyTime) {
    if (!out) return;
    const double now = Now();
    ackAllLimit = now;
    out->clear();
    out->reserve(alerts.size());
    for (const TAlarm& a : alerts) {
        out->push_back(a);
        if (a.raiseTime > ackAllLimit) ackAllLimit = a.raiseTime;
    }
    std::reverse(out->begin(), out->end());
    if (copyTime) *copyTime = now;
}

void AlarmManager::CountAlerts(int* alarms, int* warnings, int* cautions, int* unacknowledged) const {
    if (!alarms || !warnings || !cautions) return;
    *alarms = *warnings = *cautions = 0;
    if (unacknowledged) *unacknowledged = 0;
    for (const TAlarm& a : alerts) {
        if (a.priority >= 3)
            ++*alarms;
        else if (a.priority == 2)
            ++*warnings;
        else
            ++*cautions;
        if (unacknowledged && !a.acknowledged) ++*unacknowledged;
    }
}

bool AlarmManager::HasUnacknowledged(int32_t code) const {
    return std::any_of(alerts.begin(), alerts.end(),
                       [code](const TAlarm& a) { return a.code == code && !a.acknowledged; });
}

}  // namespace alerts
