// The alert manager's life and the raising, escalating and clearing of alerts.

#include "alerts/alarm_manager.h"

#include <algorithm>
#include <chrono>

namespace alerts {

AlarmManager::AlarmManager(bool legacy, AlertHooks h, AlertSettings s) : settings(s), hooks(std::move(h)) {
    receivedAlf = TAlarm{};
    outputMode = 0;
    tickCountdown = 0;
    BuildAlertTable(legacy);
    contourClearCount = 0;
    contourRaiseCount = 0;
}

double AlarmManager::Now() const {
    if (hooks.now) return hooks.now();
    using namespace std::chrono;
    const double secs = duration<double>(system_clock::now().time_since_epoch()).count();
    return 25569.0 + secs / 86400.0;
}

const TAlarmBoxMsg* AlarmManager::RowOf(int32_t code, bool last) const {
    const TAlarmBoxMsg* found = nullptr;
    for (const TAlarmBoxMsg& r : alertTable) {
        if (r.code != code) continue;
        found = &r;
        if (!last) break;
    }
    return found;
}

int AlarmManager::FindMatch(int32_t key, int32_t code, const std::array<uint8_t, 16>* objectId) const {
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        const TAlarm& a = alerts[i];
        if (a.instanceKey != key || a.code != code) continue;
        if (objectId && a.objectId != *objectId) continue;
        return static_cast<int>(i);
    }
    return -1;
}

int32_t AlarmManager::AlertNumberFromCode(int32_t code) const {
    if (code < 1000) return code;
    if (code <= 1024) return 999;
    return code - 1024;
}

void AlarmManager::QueueRemovalAlr(TAlarm& a) {
    if (outputMode == 1 && settings.sendRemoveAlr) alarmPortQueue.QueueOne(FormatAlr(a), true);
}

// A full list makes room by dropping its oldest alert, but never an alarm
// that nobody has acknowledged yet: that one must stay on the bridge until
// it is attended. Only when the list holds nothing else does the oldest go
// once the hard bound is reached.
void AlarmManager::EvictForNewAlert() {
    if (alerts.size() < kMaxAlerts) return;
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        if (!alerts[i].IsUnacknowledgedAlarm()) {
            alerts.erase(alerts.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    if (alerts.size() >= kHardMaxAlerts) alerts.erase(alerts.begin());
}

void AlarmManager::RaiseAlert(int32_t key, int32_t code, const std::string& text,
                              const std::array<uint8_t, 16>* objectId, const std::string* database) {
    if (replayMode) return;
    if (legacyMode && (code == 1037 || code == 1038)) return;
    const double now = Now();

    bool alarmPending = false;
    int match = -1;
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        const TAlarm& a = alerts[i];
        if (a.instanceKey == key && a.code == code && (!objectId || a.objectId == *objectId)) {
            match = static_cast<int>(i);
            break;
        }
        if (a.priority >= 3 && !a.acknowledged && !a.silenced) alarmPending = true;
    }
    if (match >= 0) {
        TAlarm& a = alerts[static_cast<std::size_t>(match)];
        if (a.active) return;
        a.active = true;
        if (!(legacyMode && outputMode != 2)) a.silenced = false;
        a.lastChangeTime = now;
        a.StepRevision();
        if (outputMode == 2) SendAlf(a);
        StateChanged();
        return;
    }

    const TAlarmBoxMsg* row = RowOf(code, true);
    // A code without a row adds nothing, so it takes no place from others.
    if (!row) return;

    TAlarm a;
    a.instanceKey = key;
    a.code = code;
    a.text = text;
    a.raiseTime = a.lastChangeTime = a.silenceTime = a.lastRepeatTime = a.silenceEndTime = now;

    a.priority = PriorityClassOfCode(code);
    const bool tc2 = program.TrackControl() && settings.tcApType >= 2;
    if (!legacyMode) {
        switch (code) {
            case 260:
            case 265:
            case 266:
            case 273:
            case 281: a.priority = 2; break;
            case 262:
            case 271: a.priority = program.TrackControl() ? 3 : 2; break;
            case 268:
            case 272: a.priority = (tc2 && program.Steering() == 'T') ? 2 : 1; break;
            case 536:
            case 548: a.priority = 1; break;
            default: break;
        }
    }
    if ((code == 268 || code == 272) && legacyMode && tc2) a.priority = 2;

    if (objectId) a.objectId = *objectId;
    if (database) a.objectDatabase = *database;

    if (code == 524 || code == 1033) {
        a.instance = areaInstanceCounter;
        areaInstanceCounter = areaInstanceCounter >= 999999 ? 1 : areaInstanceCounter + 1;
    } else if (code == 534 || key == code + 1000) {
        a.instance = 0;
    } else {
        a.instance = key;
    }
    a.revision = 1;
    a.escalationCounter = 0;
    if (a.priority == 1) a.acknowledged = true;
    a.alertNumber = settings.setNumberToType ? AlertNumberFromCode(code) : NextAlertNumber();

    switch (code) {
        case 276:
        case 284:
        case 285: a.callsBackupNavigator = true; break;
        case 540:
        case 541:
        case 567: a.warningEscalates = a.callsBackupNavigator = settings.tcApType == 3; break;
        case 551:
            a.warningEscalates = true;
            a.escalateOnlyWhileActive = true;
            a.escalationFactor = 4;
            break;
        case 560:
            a.warningEscalates = true;
            a.callsBackupNavigator = true;
            break;
        default: break;
    }

    a.title = row->title;
    a.fontSize = row->fontSize;
    a.category = row->category;
    a.manufacturer.clear();
    a.alertId = row->bamAlertId;
    if (a.alertId == 0) {
        a.alertId = code + 10000;
        a.manufacturer = "ORD";
    }
    if (!row->persistent) a.endsOnAcknowledge = true;

    if (settings.stdAlfIds) {
        int id = 0, inst = -1;
        switch (code) {
            case 257: id = 171; break;
            case 260: id = 174; break;
            case 261: id = 172; break;
            case 265:
                id = 175;
                inst = 1;
                break;
            case 266:
                id = 175;
                inst = 2;
                break;
            case 524:
            case 1033: id = 173; break;
            case 556: id = 176; break;
            case 558:
                id = 170;
                inst = 1;
                break;
            case 559:
                id = 170;
                inst = 2;
                break;
            default: break;
        }
        if (id) {
            a.alertId = id;
            a.manufacturer.clear();
            if (inst >= 0) a.instance = inst;
        }
    }

    if (a.text.empty()) {
        a.text = a.title;
        std::replace(a.text.begin(), a.text.end(), '\n', ' ');
    }
    if (outputMode == 2) SendAlf(a);

    if (a.priority == 2 && !alarmPending) {
        if (hooks.restartWarningSoundTimer) hooks.restartWarningSoundTimer();
        a.warningRepeatLatch = false;
    } else {
        a.warningRepeatLatch = true;
    }

    EvictForNewAlert();
    alerts.push_back(std::move(a));
    std::stable_sort(alerts.begin(), alerts.end(), RaisedEarlier);
    StateChanged();
}

int32_t AlarmManager::ClearAlert(int32_t key, int32_t code, const std::array<uint8_t, 16>* objectId,
                                 bool noStateChange) {
    if (replayMode) return 0;
    const int i = FindMatch(key, code, objectId);
    if (i < 0) return 0;
    TAlarm& a = alerts[static_cast<std::size_t>(i)];
    const double now = Now();
    if (a.acknowledged) {
        a.lastChangeTime = now;
        a.StepRevision();
        a.active = false;
        QueueRemovalAlr(a);
        if (outputMode == 2) SendAlf(a);
        alerts.erase(alerts.begin() + i);
    } else {
        if (!a.active) return 0;
        a.lastChangeTime = now;
        a.StepRevision();
        a.active = false;
        if (outputMode == 2) SendAlf(a);
    }
    if (!noStateChange) StateChanged();
    return 1;
}

void AlarmManager::EscalateAlert(int32_t key, int32_t code, int32_t newPriority, int32_t newCode, int32_t newKey,
                                 const std::string& newText) {
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        TAlarm& a = alerts[i];
        if (a.instanceKey != key || a.code != code) continue;
        if (a.remote && remoteAlertLink) continue;
        const bool raise = a.priority < newPriority;
        const bool move = newCode != 0 && newCode != a.code;
        if (!raise && !move) continue;
        a.lastChangeTime = Now();
        a.StepRevision();
        if (raise) {
            a.priority = newPriority;
            a.StepEscalation();
            a.lastRepeatTime = a.lastChangeTime;
        }
        if (move) {
            if (outputMode == 1 && settings.setNumberToType && settings.sendRemoveAlr) {
                const bool wasActive = a.active, wasAck = a.acknowledged;
                a.active = false;
                a.acknowledged = true;
                alarmPortQueue.QueueOne(FormatAlr(a), true);
                a.active = wasActive;
                a.acknowledged = wasAck;
                a.alertNumber = AlertNumberFromCode(a.code);
            }
            a.code = newCode;
            if (const TAlarmBoxMsg* row = RowOf(newCode, false)) {
                a.title = row->title;
                a.fontSize = row->fontSize;
            }
            if (!newText.empty()) {
                a.text = newText;
            } else {
                a.text.clear();
                for (char c : a.title)
                    if (c != '\n') a.text.push_back(c);
            }
            a.instanceKey = newKey != 0 ? newKey : newCode + 1000;
            if (outputMode == 2) SendAlf(a);
        }
        StateChanged();
    }
}

int32_t AlarmManager::NextAlertNumber() {
    ++alertNumberCounter;
    if (alertNumberCounter >= 1000) alertNumberCounter = 1;
    return alertNumberCounter;
}

}  // namespace alerts
