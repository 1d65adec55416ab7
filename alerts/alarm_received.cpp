// Alert sentences received from the bridge alert system and the autopilot,
// and the remote alerts mirrored from them.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "alerts/alarm_manager.h"
#include <string_view>

namespace alerts {

namespace {

bool ValidIdentity(const std::string& manufacturer, int32_t alertId, int32_t instance, bool ignoreMnemonic) {
    if (alertId < 1 || alertId > 9999999) return false;
    if (alertId < 10000 && !manufacturer.empty() && !ignoreMnemonic) return false;
    return instance >= 0 && instance <= 999999;
}

bool IsCommandLetter(char c) { return c == 'A' || c == 'O' || c == 'Q' || c == 'S'; }

bool IsMirroredId(const std::string& manufacturer, int32_t alertId) {
    return manufacturer == "ANZ" && alertId >= 18000 && alertId <= 18999;
}

}  // namespace

void AlarmManager::Refuse(const std::string& manufacturer, int32_t alertId, int32_t instance, char command) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "$EIARC,%s,%s,%d,%s,%c", TimeText(true).c_str(), manufacturer.c_str(), alertId,
                  instance == 0 ? "" : std::to_string(instance).c_str(), command);
    QueueAlarmAndIns(AppendChecksum(buf));
}

bool AlarmManager::RemoteAlertJustActivated() const {
    const double now = Now();
    if (!std::isfinite(now)) return true;
    return now - lastRemoteActivationTime < 5.0 / 86400.0;
}

void AlarmManager::OnAck(int32_t number) {
    if (outputMode != 1) return;
    if (settings.receiveAckSilence && number == -1) {
        SilenceAll();
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> accepted;
    bool changed = false;
    for (std::size_t i = 0; i < alerts.size();) {
        TAlarm& a = alerts[i];
        if (a.alertNumber != number) {
            ++i;
            continue;
        }
        const bool remoteOwned = a.remote && remoteAlertLink;
        if (settings.remoteSilence || (settings.receiveAckCatASilence && a.category == 'A')) {
            if (remoteOwned) {
                Forward(a, 'S');
            } else {
                SilenceHere(a);
                changed = true;
            }
            ++i;
            continue;
        }
        if (a.acknowledged) {
            ++i;
            continue;
        }
        if (remoteOwned) {
            Forward(a, 'A');
            ++i;
            continue;
        }
        a.lastChangeTime = Now();
        a.StepRevision();
        if (a.Acknowledge(remoteAlertLink)) accepted.emplace_back(a.instanceKey, a.code);
        changed = true;
        if (!a.active) {
            QueueRemovalAlr(a);
            alerts.erase(alerts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    for (auto& [k, c] : accepted) OnAcknowledged(k, c);
    if (changed) StateChanged();
}

void AlarmManager::OnAcn(const std::string& talker, const std::string& manufacturerIn, int32_t alertId,
                         int32_t instance, char command, char state) {
    (void)talker;
    const std::string manufacturer = manufacturerIn == "0" ? std::string() : manufacturerIn;
    if (!ValidIdentity(manufacturer, alertId, instance, settings.ignoreAlfMnemonic) || !IsCommandLetter(command) ||
        state != 'C') {
        ++stats.acnRefused;
        return;
    }
    int found = -1;
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        const TAlarm& a = alerts[i];
        if (a.alertId == alertId && a.instance == instance &&
            (settings.ignoreAlfMnemonic || a.manufacturer == manufacturer)) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found < 0) {
        Refuse(manufacturer, alertId, instance, command);
        return;
    }
    TAlarm& a = alerts[static_cast<std::size_t>(found)];
    if (command == 'Q') {
        SendAlf(a);
        return;
    }
    if (a.remote && remoteAlertLink) {
        if (command == 'A' && a.category == 'A') {
            Refuse(manufacturer, alertId, instance, command);
            return;
        }
        lastForwardedCommand = {a.manufacturer, a.alertId, a.instance, command};
        Forward(a, command, a.category == 'B' ? "EI" : "II");
        return;
    }
    if (command == 'O') {
        Refuse(manufacturer, alertId, instance, command);
        return;
    }
    bool changed = false;
    std::vector<std::pair<int32_t, int32_t>> accepted;
    if (command == 'S') {
        if (a.priority < 2) {
            Refuse(manufacturer, alertId, instance, command);
            return;
        }
        if (!a.acknowledged && !a.silenced) {
            SilenceHere(a);
            SendAlf(a);
            changed = true;
        }
    } else {  // 'A'
        if (a.category == 'A' || a.category == 'C' || a.priority == 1) {
            Refuse(manufacturer, alertId, instance, command);
            return;
        }
        if (!a.acknowledged) {
            a.lastChangeTime = Now();
            a.StepRevision();
            if (a.Acknowledge(remoteAlertLink)) accepted.emplace_back(a.instanceKey, a.code);
            SendAlf(a);
            if (!a.active) alerts.erase(alerts.begin() + found);
            changed = true;
        }
    }
    for (auto& [k, c] : accepted) OnAcknowledged(k, c);
    if (changed) StateChanged();
}

void AlarmManager::OnHbt(double period, char status, int32_t sequence) {
    if (!(period > 0) || period > 86400 || (status != 'A' && status != 'V') || sequence < 0 || sequence > 9) {
        ++stats.hbtRefused;
        return;
    }
    if (status == 'V' || sequence == lastHbtSequenceId) return;
    lastHbtSequenceId = sequence;
    const int seconds = static_cast<int>(std::ceil(period)) + 10;
    if (hooks.setSensorTimeout) hooks.setSensorTimeout(20, seconds);
}

void AlarmManager::OnAlf(int total, int number, int sequence, const std::string& time, char category, char priority,
                         char state, const std::string& manufacturer, int32_t alertId, int32_t instance,
                         int32_t revision, int32_t escalation, const std::string& text) {
    (void)time;
    if (!receivedAlf.FromAlf(total, number, sequence, category, priority, state, manufacturer, alertId, instance,
                             revision, escalation, text, Now())) {
        ++stats.alfRefused;
        return;
    }
    remoteAlertLink = true;
    if (receivedAlf.secondSentencePending) return;

    bool changed = false;
    if (receivedAlf.manufacturer == "ANZ" && receivedAlf.alertId == 20084) {
        if (remoteBackupNavigatorInput != receivedAlf.active) {
            remoteBackupNavigatorInput = receivedAlf.active;
            StateChanged();
        }
    }
    if (!IsMirroredId(receivedAlf.manufacturer, receivedAlf.alertId)) return;

    int found = -1;
    for (std::size_t i = 0; i < alerts.size(); ++i) {
        const TAlarm& a = alerts[i];
        if (a.remote && a.manufacturer == receivedAlf.manufacturer && a.alertId == receivedAlf.alertId &&
            a.instance == receivedAlf.instance) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found >= 0) {
        TAlarm& old = alerts[static_cast<std::size_t>(found)];
        if (receivedAlf.receivedRevision == old.receivedRevision) return;
        TAlarm r = receivedAlf;
        r.raiseTime = old.raiseTime;
        r.lastRepeatTime = old.lastRepeatTime;
        r.silenceCount = old.silenceCount;
        r.silenceEndTime = old.silenceEndTime;
        r.remoteRevisionNumber = old.remoteRevisionNumber;
        r.remoteEscalationNumber = old.remoteEscalationNumber;
        r.locallyEscalated = old.locallyEscalated;
        r.escalatedOnce = old.escalatedOnce;
        r.warningRepeatLatch = old.warningRepeatLatch;
        if (old.priority >= 2 && old.code == 1 && !old.active && r.active) lastRemoteActivationTime = r.lastChangeTime;
        if (old.priority == 2 && r.priority >= 3) {
            r.lastRepeatTime = r.lastChangeTime;
        } else if (old.priority >= 3 && old.locallyEscalated && old.remoteEscalationNumber > 0 &&
                   old.receivedEscalation < r.receivedEscalation) {
            --r.remoteEscalationNumber;
            r.locallyEscalated = false;
        }
        if (old.priority == 3 && r.priority < 3) r.priority = 3;
        if (r.silenced && !old.silenced) {
            if (r.silenceCount == 0) r.silenceEndTime = r.lastChangeTime + escalationInterval;
            ++r.silenceCount;
        }
        r.escalationCounter = r.receivedEscalation + r.remoteEscalationNumber;
        if (r.escalationCounter >= 10) r.escalationCounter %= 9;
        r.revision = r.receivedRevision + r.remoteRevisionNumber;
        if (r.revision >= 100) r.revision %= 99;
        receivedAlf.remoteEscalationNumber = r.remoteEscalationNumber;
        receivedAlf.remoteRevisionNumber = r.remoteRevisionNumber;
        old = r;
        if (outputMode == 2) SendAlf(old);
        if (old.acknowledged && !old.active) alerts.erase(alerts.begin() + found);
        changed = true;
    } else {
        if (outputMode == 2) SendAlf(receivedAlf);
        if (!(receivedAlf.acknowledged && !receivedAlf.active)) {
            TAlarm r = receivedAlf;
            r.lastRepeatTime = r.silenceEndTime = r.raiseTime;
            r.silenceCount = 0;
            r.receivedRevision = r.revision;
            r.receivedEscalation = r.escalationCounter;
            r.remoteRevisionNumber = r.remoteEscalationNumber = 0;
            r.locallyEscalated = r.escalatedOnce = r.warningRepeatLatch = false;
            bool alarmPending = false;
            for (const TAlarm& a : alerts)
                if (a.priority >= 3 && !a.acknowledged && !a.silenced) alarmPending = true;
            if (r.priority == 2 && !alarmPending) {
                if (hooks.restartWarningSoundTimer) hooks.restartWarningSoundTimer();
            } else {
                r.warningRepeatLatch = true;
            }
            if (r.code == 1 && r.active && r.priority >= 2) lastRemoteActivationTime = r.raiseTime;
            EvictForNewAlert();
            alerts.push_back(std::move(r));
            std::stable_sort(alerts.begin(), alerts.end(), RaisedEarlier);
        }
        changed = true;
    }
    if (changed) StateChanged();
}

void AlarmManager::OnArc(const std::string& time, const std::string& manufacturer, int32_t alertId, int32_t instance,
                         char command) {
    (void)time;
    if (alertId < 0 || alertId > 9999999 || (alertId < 10000 && !manufacturer.empty()) || instance < 0 ||
        instance > 999999 || !IsCommandLetter(command)) {
        ++stats.arcRefused;
        return;
    }
    remoteAlertLink = true;
    if (manufacturer == lastForwardedCommand.manufacturer && alertId == lastForwardedCommand.alertId &&
        instance == lastForwardedCommand.instance && command == lastForwardedCommand.command)
        Refuse(manufacturer, alertId, instance, command);
}

namespace {

// Fields of a sentence separated by single blanks; two blanks in a row
// give an empty field (an empty manufacturer).
class BlankFields {
public:
    explicit BlankFields(std::string_view text) : rest_(text), done_(text.empty()) {}
    bool Next(std::string_view* field) {
        if (done_) return false;
        const auto p = rest_.find(' ');
        if (p == std::string_view::npos) {
            *field = rest_;
            done_ = true;
        } else {
            *field = rest_.substr(0, p);
            rest_.remove_prefix(p + 1);
        }
        return true;
    }

private:
    std::string_view rest_;
    bool done_;
};

// Reads one whole number field; false when missing or not a number.
bool ReadInt(BlankFields& tok, int32_t* out) {
    std::string_view f;
    if (!tok.Next(&f) || f.empty() || f.size() > 10) return false;
    char buf[16];
    f.copy(buf, f.size());
    buf[f.size()] = 0;
    char* end = nullptr;
    const long v = std::strtol(buf, &end, 10);
    if (*end != '\0' || v < -2147483647L || v > 2147483647L) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

void AlarmManager::ParseAlc(const std::string& sentence) {
    if (sentence.empty() || sentence.size() > 77) {
        ++stats.alcRefused;
        return;
    }
    BlankFields tok(sentence);
    std::string_view first;
    if (!tok.Next(&first) || first.find("ALC") == std::string_view::npos) {
        ++stats.alcRefused;
        return;
    }
    int32_t count, number, id, entries;
    if (!ReadInt(tok, &count) || !ReadInt(tok, &number) || !ReadInt(tok, &id) || !ReadInt(tok, &entries) || count < 1 ||
        count > 99 || number < 1 || number > 99 || number > count || id < 0 || id > 99 || entries < 0) {
        ++stats.alcRefused;
        return;
    }
    remoteAlertLink = true;
    if (number == 1) {
        alcEntries.clear();
        alcSentenceComplete.assign(static_cast<std::size_t>(count), false);
        alcListSequenceId = id;
        alcListSentenceCount = count;
    } else {
        if (id != alcListSequenceId || count != alcListSentenceCount ||
            alcSentenceComplete.size() != static_cast<std::size_t>(count))
            return;
        if (alcSentenceIndex >= 0 && alcSentenceIndex < count)
            alcSentenceComplete[static_cast<std::size_t>(alcSentenceIndex)] = alcReceivedEntries == alcExpectedEntries;
    }
    alcExpectedEntries = entries;
    alcReceivedEntries = 0;
    alcSentenceIndex = number - 1;
    const bool last = number == count;
    if (last && entries == 0) {
        alcSentenceComplete[static_cast<std::size_t>(alcSentenceIndex)] = true;
        CheckAlcList();
        return;
    }
    for (;;) {
        std::string_view mfr;
        if (!tok.Next(&mfr)) return;
        TALCEntry e;
        e.manufacturer = std::string(mfr);
        if (!ReadInt(tok, &e.alertId) || !ReadInt(tok, &e.instance) || !ReadInt(tok, &e.revision)) return;
        if (e.alertId < 0 || e.alertId > 9999999 || (e.alertId < 10000 && !e.manufacturer.empty()) || e.instance < 0 ||
            e.instance > 999999 || e.revision < 1 || e.revision > 99)
            continue;
        if (last && alcReceivedEntries >= alcExpectedEntries) continue;
        remoteAlertLink = true;
        alcEntries.push_back(std::move(e));
        ++alcReceivedEntries;
        if (last && alcReceivedEntries == alcExpectedEntries) {
            alcSentenceComplete[static_cast<std::size_t>(alcSentenceIndex)] = true;
            CheckAlcList();
        }
    }
}

void AlarmManager::CheckAlcList() {
    for (bool done : alcSentenceComplete)
        if (!done) return;
    bool changed = false;
    for (std::size_t i = 0; i < alerts.size();) {
        TAlarm& a = alerts[i];
        if (!a.remote) {
            ++i;
            continue;
        }
        const TALCEntry* match = nullptr;
        for (const TALCEntry& e : alcEntries) {
            if (IsMirroredId(e.manufacturer, e.alertId) && e.manufacturer == a.manufacturer && e.alertId == a.alertId &&
                e.instance == a.instance) {
                match = &e;
                break;
            }
        }
        if (match) {
            if (match->revision != a.receivedRevision) Forward(a, 'Q');
            ++i;
            continue;
        }
        a.lastChangeTime = Now();
        a.StepRevision();
        a.active = false;
        a.acknowledged = true;
        QueueRemovalAlr(a);
        if (outputMode == 2) SendAlf(a);
        alerts.erase(alerts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    if (!alcEntries.empty()) {
        bool backupEntry = false;
        for (const TALCEntry& e : alcEntries) {
            if (e.manufacturer == "ANZ" && e.alertId == 20084) backupEntry = true;
            if (!IsMirroredId(e.manufacturer, e.alertId)) continue;
            bool known = false;
            for (const TAlarm& a : alerts)
                if (a.remote && a.manufacturer == e.manufacturer && a.alertId == e.alertId && a.instance == e.instance)
                    known = true;
            if (!known) commandQueue.QueueOne(FormatAcn("EI", e.manufacturer, e.alertId, e.instance, 'Q'), true);
        }
        if (!backupEntry && remoteBackupNavigatorInput) {
            remoteBackupNavigatorInput = false;
            changed = true;
        }
    }
    if (changed) StateChanged();
}

}  // namespace alerts
