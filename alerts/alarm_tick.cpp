// State changes, the one-second tick, the alert list and heartbeat.

#include <cstdio>

#include "alerts/alarm_manager.h"

namespace alerts {

void AlarmManager::SetReplayMode(bool on) {
    if (replayMode == on) return;
    replayMode = on;
    StateChanged();
}

int32_t AlarmManager::SetOutputMode(int32_t mode) {
    if (mode < 0 || mode > 2) return mode;
    outputMode = mode;
    BuildAlertTable(legacyMode);
    if (mode == 1 || mode == 2) tickCountdown = 0;
    return mode;
}

void AlarmManager::SendAlf(TAlarm& a) {
    AlertQueue* queues[3] = {&alarmPortQueue, &vdrQueue, &insQueue};
    for (AlertQueue* q : queues) {
        std::vector<std::string> batch;
        AppendAlfSentences(a, batch, alfSequenceId);
        // The second sentence flag is consumed per formatting; restore it
        // so every queue gets both sentences.
        a.secondSentencePending = true;
        q->QueueSeveral(batch);
        q->Wake();
    }
    a.secondSentencePending = false;
    alfSequenceId = (alfSequenceId + 1) % 10;
}

void AlarmManager::StateChanged() {
    if (outputMode == 1) tickCountdown = 0;
    bool decision = remoteBackupNavigatorInput;
    const double now = Now();
    bool soundingAlarm = false, soundingWarning = false, unackAlarm = false;
    for (TAlarm& a : alerts) {
        if (a.priority > 2 && a.active && !a.acknowledged &&
            (a.callsBackupNavigator || (a.remote && a.code == 2 && remoteAlertLink))) {
            const double since = std::max(a.lastRepeatTime, a.silenceEndTime);
            if (now - since > escalationInterval) {
                decision = true;
                if (!a.escalatedOnce) {
                    a.escalatedOnce = true;
                    if (a.code == 2) a.remoteEscalationNumber = (receivedAlf.remoteEscalationNumber + 1) % 9;
                    a.StepEscalation();
                    a.lastChangeTime = now;
                    if (a.code == 2) a.remoteRevisionNumber = (receivedAlf.remoteRevisionNumber + 1) % 99;
                    a.StepRevision();
                    if (outputMode == 2) SendAlf(a);
                }
            }
        }
        if (!a.acknowledged && !a.silenced && !program.Standby()) {
            if (a.priority > 2)
                soundingAlarm = true;
            else if (a.priority == 2)
                soundingWarning = true;
        }
        if (a.priority > 2 && !a.acknowledged) unackAlarm = true;
    }
    if (unackAlarm && !monitorIndicationOn) {
        monitorIndicationOn = true;
        if (hooks.monitorCommand) hooks.monitorCommand(37);
    } else if (!unackAlarm && monitorIndicationOn) {
        monitorIndicationOn = false;
        if (hooks.monitorCommand) hooks.monitorCommand(38);
    }
    if (hooks.setAlarmSoundState) hooks.setAlarmSoundState(soundingAlarm, soundingWarning);

    if (decision && !backupNavigatorAlarm) {
        backupNavigatorAlarm = true;
        if (!backupNavigatorLatched && hooks.backupNavigatorChanged) hooks.backupNavigatorChanged();
        RaiseAlert(1561, 561);
    } else if (!decision && backupNavigatorAlarm) {
        backupNavigatorAlarm = false;
        if (backupNavigatorLatched && hooks.backupNavigatorChanged) hooks.backupNavigatorChanged();
        ClearAlert(1561, 561);
    } else if (stateChangeCallback) {
        stateChangeCallback(0, chartCheckBusy, 0, 0, std::string());
    }
}

void AlarmManager::QueueAlarmAndIns(const std::string& sentence) {
    alarmPortQueue.QueueOne(sentence, true);
    insQueue.QueueOne(sentence, true);
}

void AlarmManager::Tick() {
    if (tickCountdown > 0) --tickCountdown;
    if (outputMode == 1) {
        if (!alarmPortQueue.empty()) alarmPortQueue.Wake();
        if (tickCountdown == 0) {
            tickCountdown = 55;
            std::vector<std::string> batch;
            for (const TAlarm& a : alerts) {
                if (a.priority > 2 || (a.priority == 1 && settings.sendCautions) ||
                    (a.priority == 2 && settings.sendWarnings))
                    batch.push_back(FormatAlr(a));
            }
            if (batch.empty()) batch.push_back(AppendChecksum("$EIALR,,,V,V,"));
            alarmPortQueue.QueueSeveral(batch);
            alarmPortQueue.Wake();
        }
    } else if (outputMode == 2) {
        if (!alarmPortQueue.empty()) alarmPortQueue.Wake();
        if (!vdrQueue.empty()) vdrQueue.Wake();
        if (!insQueue.empty()) insQueue.Wake();
        if (tickCountdown == 0) {
            tickCountdown = 28;
            SendAlc();
            char hbt[48];
            std::snprintf(hbt, sizeof hbt, "$EIHBT,28.0,%c,%d", (replayMode || program.Standby()) ? 'V' : 'A',
                          hbtSequenceId);
            QueueAlarmAndIns(AppendChecksum(hbt));
            hbtSequenceId = (hbtSequenceId + 1) % 10;
            alarmPortQueue.Wake();
            vdrQueue.Wake();
            insQueue.Wake();
        }
    }

    const double now = Now();
    bool listChanged = false, restartWarningSound = false, freshTick = false, raiseBackupNavigator = false;
    const bool repeatRequest = warningRepeatRequest.load();
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        TAlarm& a = alerts[i];
        bool changed = false;
        if (!a.remote && a.warningEscalates && a.priority == 2 && !a.acknowledged &&
            (a.active || !a.escalateOnlyWhileActive) && now - a.raiseTime > a.escalationFactor * escalationInterval) {
            a.priority = 3;
            a.StepEscalation();
            a.lastRepeatTime = now;
            changed = true;
        }
        if (a.remote && a.code == 2 && a.priority == 2 && !a.acknowledged && remoteAlertLink &&
            settings.tcNp5000UpdateState < 1 && now - a.raiseTime > escalationInterval) {
            a.priority = 3;
            a.remoteEscalationNumber = (a.remoteEscalationNumber + 1) % 9;
            a.StepEscalation();
            a.locallyEscalated = true;
            a.lastRepeatTime = now;
            changed = true;
        }
        if (!a.remote && a.code == 562 && now - a.lastRepeatTime > 4 * escalationInterval) {
            if (a.acknowledged) {
                a.acknowledged = false;
                changed = true;
            }
            a.lastRepeatTime = now;
            if (a.priority == 2) {
                restartWarningSound = true;
                listChanged = true;
            }
        }
        if (a.remote && (a.alertId == 18063 || a.alertId == 18078) && !a.acknowledged &&
            now - a.lastRepeatTime > 4 * escalationInterval) {
            a.lastRepeatTime = now;
            if (a.priority == 2) {
                restartWarningSound = true;
                listChanged = true;
            }
        }
        if (!backupNavigatorLatched && !backupNavigatorAlarm && a.priority > 2 && a.active && !a.acknowledged &&
            (a.callsBackupNavigator || (a.remote && a.code == 2 && remoteAlertLink)) &&
            now - std::max(a.lastRepeatTime, a.silenceEndTime) > escalationInterval) {
            backupNavigatorAlarm = true;
            raiseBackupNavigator = true;
            if (backupNavigatorAlarm != backupNavigatorLatched && hooks.backupNavigatorChanged)
                hooks.backupNavigatorChanged();
            if (!a.escalatedOnce) {
                a.escalatedOnce = true;
                if (a.code == 2) a.remoteEscalationNumber = (a.remoteEscalationNumber + 1) % 9;
                a.StepEscalation();
            }
            changed = true;
        }
        if (!a.remote && a.silenced && !a.acknowledged && now - a.silenceTime > escalationInterval) {
            a.silenced = false;
            changed = true;
        }
        if (repeatRequest && a.priority == 2 && !a.acknowledged && !a.silenced) {
            if (a.warningRepeatLatch) {
                if (a.code == 2) a.remoteEscalationNumber = (a.remoteEscalationNumber + 1) % 9;
                a.StepEscalation();
                changed = true;
            } else {
                a.warningRepeatLatch = true;
            }
        }
        if (a.priority < 3 && now - a.raiseTime < escalationInterval) freshTick = true;
        if (changed) {
            a.lastChangeTime = now;
            if (a.code == 2) a.remoteRevisionNumber = (a.remoteRevisionNumber + 1) % 99;
            a.StepRevision();
            if (outputMode == 2) SendAlf(a);
            listChanged = true;
        }
    }
    if (freshAlertSeen && !freshTick) listChanged = true;
    freshAlertSeen = freshTick;
    if (restartWarningSound && hooks.restartWarningSoundTimer) hooks.restartWarningSoundTimer();
    warningRepeatRequest.store(false);
    if (raiseBackupNavigator)
        RaiseAlert(1561, 561);
    else if (listChanged)
        StateChanged();

    if (program.TrackControl() && settings.tcApType > 2 && trackControlStopCountdown >= 0) {
        --trackControlStopCountdown;
        if (trackControlStopCountdown == 0 && program.Steering() == 'T' && sensorStatus[0] == 0 &&
            sensorStatus[1] == 0) {
            trackControlStoppedFlag = true;
            if (hooks.trackControlStopped) hooks.trackControlStopped(true);
            RaiseAlert(1560, 560);
        }
    }

    if (!commandQueue.empty()) {
        if (remoteAlertLink)
            commandQueue.Wake();
        else
            commandQueue.Clear();
    }
}

void AlarmManager::SendAlc() {
    AlertQueue* queues[3] = {&alarmPortQueue, &vdrQueue, &insQueue};
    char head[48];
    if (alerts.empty()) {
        std::snprintf(head, sizeof head, "$EIALC,01,01,%02d,0", alcSequenceId);
        const std::string s = AppendChecksum(head);
        for (AlertQueue* q : queues) q->QueueOne(s, false);
        alcSequenceId = (alcSequenceId + 1) % 100;
        return;
    }
    std::vector<std::vector<std::string>> groups(1);
    int length = 20;
    for (const TAlarm& a : alerts) {
        std::string entry = FormatAlcEntry(a);
        const int add = static_cast<int>(entry.size()) + 1;
        if (length + add >= 80 && !groups.back().empty()) {
            groups.emplace_back();
            length = 21 + static_cast<int>(entry.size());
        } else {
            length += add;
        }
        groups.back().push_back(std::move(entry));
    }
    const int n = static_cast<int>(groups.size());
    std::vector<std::string> batch;
    for (int i = 0; i < n; ++i) {
        std::snprintf(head, sizeof head, "$EIALC,%02d,%02d,%02d,%d", n, i + 1, alcSequenceId,
                      static_cast<int>(groups[static_cast<std::size_t>(i)].size()));
        std::string s = head;
        for (const std::string& e : groups[static_cast<std::size_t>(i)]) s += "," + e;
        batch.push_back(AppendChecksum(s));
    }
    for (AlertQueue* q : queues) q->QueueSeveral(batch);
    alcSequenceId = (alcSequenceId + 1) % 100;
}

}  // namespace alerts
