// Acknowledging and silencing alerts, locally or by forwarding the command
// to the device that owns a remote alert.

#include "alerts/alarm_manager.h"

namespace alerts {

void AlarmManager::Forward(const TAlarm& a, char command, const std::string& talker) {
    commandQueue.QueueOne(FormatAcn(talker, a.manufacturer, a.alertId, a.instance, command), true);
}

// Acknowledges alerts[index]; *removed tells whether it left the list.
void AlarmManager::AcknowledgeStep(std::size_t index, std::vector<std::pair<int32_t, int32_t>>& accepted, bool* removed,
                                   bool* forwarded) {
    *removed = false;
    *forwarded = false;
    TAlarm& a = alerts[index];
    if (remoteAlertLink && a.remote) {
        Forward(a, 'A');
        *forwarded = true;
        return;
    }
    a.lastChangeTime = Now();
    a.StepRevision();
    if (a.Acknowledge(remoteAlertLink)) accepted.emplace_back(a.instanceKey, a.code);
    if (outputMode == 2) SendAlf(a);
    if (!a.active) {
        QueueRemovalAlr(a);
        alerts.erase(alerts.begin() + static_cast<std::ptrdiff_t>(index));
        *removed = true;
    }
}

void AlarmManager::AcknowledgeAlert(int32_t key, int32_t code, const std::array<uint8_t, 16>* objectId) {
    if (replayMode) return;
    const int i = FindMatch(key, code, objectId);
    if (i < 0) return;
    std::vector<std::pair<int32_t, int32_t>> accepted;
    bool removed, forwarded;
    AcknowledgeStep(static_cast<std::size_t>(i), accepted, &removed, &forwarded);
    for (auto& [k, c] : accepted) OnAcknowledged(k, c);
    StateChanged();
}

bool AlarmManager::GetTopUnacknowledged(int32_t* key, int32_t* code) const {
    const TAlarm* top = nullptr;
    for (const TAlarm& a : alerts) {
        if (a.acknowledged) continue;
        if (!top || a.priority > top->priority || (a.priority == top->priority && !a.silenced && top->silenced))
            top = &a;
    }
    if (!top) return false;
    if (key) *key = top->instanceKey;
    if (code) *code = top->code;
    return true;
}

void AlarmManager::AcknowledgeTopAlert() {
    int best = -1;
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        const TAlarm& a = alerts[i];
        if (a.acknowledged) continue;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const TAlarm& t = alerts[static_cast<std::size_t>(best)];
        if (a.priority > t.priority || (a.priority == t.priority && !a.silenced && t.silenced))
            best = static_cast<int>(i);
    }
    if (best < 0) return;
    std::vector<std::pair<int32_t, int32_t>> accepted;
    bool removed, forwarded;
    AcknowledgeStep(static_cast<std::size_t>(best), accepted, &removed, &forwarded);
    for (auto& [k, c] : accepted) OnAcknowledged(k, c);
    StateChanged();
}

void AlarmManager::AcknowledgeAll(const double* limit) {
    const double until = limit ? *limit : ackAllLimit;
    std::vector<std::pair<int32_t, int32_t>> accepted;
    bool changed = false;
    for (std::size_t i = 0; i < alerts.size();) {
        const TAlarm& a = alerts[i];
        if (a.acknowledged || a.raiseTime > until) {
            ++i;
            continue;
        }
        bool removed, forwarded;
        AcknowledgeStep(i, accepted, &removed, &forwarded);
        if (!forwarded) changed = true;
        if (!removed) ++i;
    }
    for (auto& [k, c] : accepted) OnAcknowledged(k, c);
    if (changed) StateChanged();
}

bool AlarmManager::AcknowledgeByKey(int32_t key) {
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        TAlarm& a = alerts[i];
        if (a.acknowledged || a.instanceKey != key) continue;
        if (remoteAlertLink && a.remote) {
            Forward(a, 'A');
            continue;
        }
        std::vector<std::pair<int32_t, int32_t>> accepted;
        bool removed, forwarded;
        AcknowledgeStep(i, accepted, &removed, &forwarded);
        for (auto& [k, c] : accepted) OnAcknowledged(k, c);
        StateChanged();
        return true;
    }
    return false;
}

int32_t AlarmManager::AcknowledgeByNumber(int32_t number) {
    int32_t result = -1;
    std::vector<std::pair<int32_t, int32_t>> accepted;
    for (std::size_t i = 0; i < alerts.size();) {
        const TAlarm& a = alerts[i];
        if (a.acknowledged || a.alertNumber != number) {
            ++i;
            continue;
        }
        const int32_t key = a.instanceKey;
        bool removed, forwarded;
        AcknowledgeStep(i, accepted, &removed, &forwarded);
        if (!forwarded) result = key;
        if (!removed) ++i;
    }
    for (auto& [k, c] : accepted) OnAcknowledged(k, c);
    if (result != -1) StateChanged();
    return result;
}

void AlarmManager::SilenceHere(TAlarm& a) {
    a.lastChangeTime = Now();
    a.StepRevision();
    a.Silence(remoteAlertLink, a.lastChangeTime, escalationInterval);
}

int32_t AlarmManager::SilenceByNumber(int32_t number) {
    int32_t result = -1;
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        TAlarm& a = alerts[i];
        if (a.priority < 3 || a.alertNumber != number) continue;
        if (remoteAlertLink && a.remote) {
            Forward(a, 'S');
            continue;
        }
        SilenceHere(a);
        if (outputMode == 2) SendAlf(a);
        result = a.instanceKey;
        StateChanged();
    }
    return result;
}

void AlarmManager::SilenceAll() {
    bool changed = false;
    for (TAlarm& a : alerts) {
        if (a.priority < 3 || a.acknowledged) continue;
        if (remoteAlertLink && a.remote) {
            Forward(a, 'S');
            continue;
        }
        SilenceHere(a);
        if (outputMode == 2) SendAlf(a);
        changed = true;
    }
    if (changed) StateChanged();
}

bool AlarmManager::OnAcknowledged(int32_t key, int32_t code) {
    if (code == 534) {
        if (hooks.ackAisTargetAlarms) hooks.ackAisTargetAlarms();
    } else if (code == 260) {
        if (hooks.criticalPointAcknowledged) hooks.criticalPointAcknowledged();
    } else if (key >= 3000 && key <= 5000) {
        const int slot = key - 3000;
        if (slot <= 2000 && hooks.targetAlarmAcknowledged) hooks.targetAlarmAcknowledged(slot);
    }
    return false;
}

}  // namespace alerts
