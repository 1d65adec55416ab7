#include "alerts/alarm.h"
#include "shell/common/text_trim.h"

#include <algorithm>

namespace alerts {

int PriorityClassOfCode(int32_t code) {
    if (code & 0x100) return 3;
    if (code & 0x200) return 2;
    if (code & 0x400) return 1;
    return 0;
}

char PriorityLetter(int32_t priority) {
    if (priority >= 4) return 'E';
    if (priority == 3) return 'A';
    if (priority == 2) return 'W';
    return 'C';
}

char StateLetter(const TAlarm& a) {
    if (a.active) {
        if (a.responsibilityTransferred && a.priority > 1) return 'O';
        if (a.acknowledged) return 'A';
        if (a.silenced) return 'S';
        return 'V';
    }
    if (a.acknowledged) return 'N';
    if (a.silenced) return 'S';
    return 'U';
}

bool RaisedEarlier(const TAlarm& a, const TAlarm& b) { return a.raiseTime < b.raiseTime; }

bool TAlarm::Acknowledge(bool remoteLink) {
    if (acknowledged) return false;
    if (remote && remoteLink) return false;
    acknowledged = true;
    silenced = false;
    if (endsOnAcknowledge) active = false;
    return true;
}

void TAlarm::Silence(bool remoteLink, double now, double escalationInterval) {
    if (silenced || (remote && remoteLink)) return;
    silenced = true;
    silenceTime = now;
    if (silenceCount == 0) silenceEndTime = now + escalationInterval;
    ++silenceCount;
}

namespace {

std::string DecodeAlfText(const std::string& in) {
    std::string s = in;
    std::replace(s.begin(), s.end(), '_', ' ');
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 3, "^B0") == 0) {
            out.push_back(static_cast<char>(0xB0));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

}  // namespace

bool TAlarm::FromAlf(int total, int number, int sequence, char cat, char prio, char state, const std::string& mfr,
                     int id, int inst, int rev, int esc, const std::string& rawText, double now) {
    const bool second = number == 2;
    if (second) {
        // A second sentence ends the wait for it whatever its fate.
        const bool waited = secondSentencePending;
        secondSentencePending = false;
        if (!waited) return false;
    }
    if (total < 1 || total > 2 || number < 1 || number > 2 || number > total) return false;
    if (sequence < 0 || sequence > 9) return false;
    if (!second) {
        if (cat != 'A' && cat != 'B' && cat != 'C') return false;
        if (std::string_view("EAWC_").find(prio) == std::string_view::npos || prio == 0) return false;
        if (std::string_view("ANOSUV").find(state) == std::string_view::npos || state == 0) return false;
    }
    if (id < 1 || id > 9999999) return false;
    if (id < 10000 && !mfr.empty()) return false;
    if (inst < 0 || inst > 999999 || rev < 1 || rev > 99 || esc < 0 || esc > 9) return false;
    const std::string decoded = DecodeAlfText(rawText);
    if (!second) {
        if (decoded.size() > 16) return false;
        secondSentencePending = total == 2;
        sequentialMessageId = sequence;
        instanceKey = inst + 18000;
        alertNumber = id;
        raiseTime = now;
        lastChangeTime = now;
        code = (mfr == "ANZ" && (id == 18067 || id == 18072 || id == 18073)) ? 2 : 1;
        remote = true;
        fontSize = 15;
        title = decoded;
        text = decoded;
        objectId = {};
        objectDatabase.clear();
        endsOnAcknowledge = false;
        switch (prio) {
            case 'E': priority = 4; break;
            case 'A': priority = 3; break;
            case 'W': priority = 2; break;
            case 'C': priority = 1; break;
            default: priority = 3; break;
        }
        category = cat;
        manufacturer = mfr;
        alertId = id;
        instance = inst;
        revision = rev;
        escalationCounter = esc;
        receivedRevision = rev;
        receivedEscalation = esc;
        active = acknowledged = silenced = responsibilityTransferred = false;
        switch (state) {
            case 'V':
                active = true;
                acknowledged = priority == 1;
                break;
            case 'S':
                active = true;
                silenced = true;
                silenceTime = raiseTime;
                break;
            case 'A':
                active = true;
                acknowledged = true;
                break;
            case 'O':
                active = true;
                acknowledged = true;
                break;
            case 'N': acknowledged = true; break;
            default: break;
        }
        warningEscalates = callsBackupNavigator = code == 2;
        return true;
    }
    if (sequence != sequentialMessageId || mfr != manufacturer || id != alertId || inst != instance ||
        rev != receivedRevision || esc != receivedEscalation)
        return false;
    text = decoded;
    WrapTitle();
    return true;
}

void TAlarm::WrapTitle() {
    const std::string t = shell::common::TrimBlanks(text.substr(0, 40));
    if (t.size() <= 20) {
        title = t;
        return;
    }
    const int len = static_cast<int>(t.size());
    const int m = len / 2;
    int s = m;
    for (int d = 0; d <= 5; ++d) {
        const int candidates[2] = {m + d, m - d};
        bool found = false;
        for (int c : candidates) {
            if (c >= 1 && c <= len && t[static_cast<std::size_t>(c - 1)] == ' ') {
                s = c;
                found = true;
                break;
            }
            if (d == 0) break;
        }
        if (found) break;
    }
    title =
        shell::common::TrimBlanks(t.substr(0, static_cast<std::size_t>(s))) + "\n" + shell::common::TrimBlanks(t.substr(static_cast<std::size_t>(s)));
}

}  // namespace alerts
