// ALR, ALF, ALC and ACN sentences built from alerts.

#include <cmath>
#include <cstdio>

#include "alerts/alarm_manager.h"
#include "shell/common/text_trim.h"
#include "sensors/ports/port.h"

namespace alerts {

namespace {

// "hhnnss" or "hhnnss.zzz" of the time of day of a day count.
std::string FormatTimeOfDay(double t, bool withMillis) {
    if (!std::isfinite(t)) t = 0;
    double frac = t - std::floor(t);
    long long ms = std::llround(frac * 86400000.0);
    if (ms >= 86400000LL) ms = 86400000LL - 1;
    if (ms < 0) ms = 0;
    const int h = static_cast<int>(ms / 3600000), n = static_cast<int>(ms / 60000 % 60),
              s = static_cast<int>(ms / 1000 % 60), z = static_cast<int>(ms % 1000);
    char buf[24];
    if (withMillis)
        std::snprintf(buf, sizeof buf, "%02d%02d%02d.%03d", h, n, s, z);
    else
        std::snprintf(buf, sizeof buf, "%02d%02d%02d", h, n, s);
    return buf;
}

// Only mirrored alerts carry the degree sign that must be escaped on the wire.
std::string AlfText(const TAlarm& a) {
    std::string t = shell::common::TrimBlanks(a.text);
    if (!a.remote) return t;
    std::string out;
    for (char c : t) {
        if (static_cast<unsigned char>(c) == 0xB0)
            out += "^B0";
        else
            out.push_back(c);
    }
    return out;
}

std::string InstanceField(int32_t instance) { return instance == 0 ? std::string() : std::to_string(instance); }

}  // namespace

std::string AlarmManager::TimeText(bool withMillis) const { return FormatTimeOfDay(Now(), withMillis); }

std::string AlarmManager::AppendChecksum(const std::string& sentence) {
    if (sentence.empty()) return sentence;
    std::string framed = sentence;
    sensors::AppendNmeaChecksum(framed);
    return framed;
}

std::string AlarmManager::FormatAlr(const TAlarm& a) const {
    std::string text;
    for (char c : a.text) {
        if (a.remote && static_cast<unsigned char>(c) == 0xB0)
            text += "^B0";
        else
            text.push_back(c);
    }
    if (settings.setNumberToType) {
        switch (a.code) {
            case 258: text = "Lost danger Ais"; break;
            case 259: text = "Danger CPA"; break;
            case 260: text = "Critical Point"; break;
            case 281: text = "Lost near Ais"; break;
            case 282: text = "AIS watch alarm"; break;
            case 511: text = "Generic alarm"; break;
            case 524: text = "Chart area warning"; break;
            case 542: text = "Warning CPA"; break;
            case 550: text = "AIS watch warning"; break;
            case 767: text = "Generic warning"; break;
            case 1033: text = "Chart area caution"; break;
            case 1279: text = "Generic caution"; break;
            default: break;
        }
    }
    char head[64];
    std::snprintf(head, sizeof head, "$EIALR,%s,%03d,%c,%c,", FormatTimeOfDay(a.raiseTime, false).c_str(),
                  a.alertNumber, a.active ? 'A' : 'V', a.acknowledged ? 'A' : 'V');
    return AppendChecksum(head + text);
}

std::string AlarmManager::FormatAlfTitle(TAlarm& a, int sequence) {
    const std::string text = AlfText(a);
    char fields[160];
    std::snprintf(fields, sizeof fields, "%d,%s,%c,%c,%c,%s,%d,%s,%d,%d", sequence,
                  FormatTimeOfDay(a.lastChangeTime, true).c_str(), a.category, PriorityLetter(a.priority),
                  StateLetter(a), a.manufacturer.c_str(), a.alertId, InstanceField(a.instance).c_str(), a.revision,
                  a.escalationCounter);
    std::string s;
    if (text.size() <= 16) {
        s = std::string("$EIALF,1,1,") + fields + "," + text;
        a.secondSentencePending = false;
    } else {
        s = std::string("$EIALF,2,1,") + fields + "," + text.substr(0, 16);
        a.secondSentencePending = true;
    }
    return AppendChecksum(s);
}

std::string AlarmManager::FormatAlfText(TAlarm& a, int sequence) {
    if (!a.secondSentencePending) return {};
    a.secondSentencePending = false;
    std::string text = AlfText(a);
    char fields[120];
    std::snprintf(fields, sizeof fields, "%d,,,,,%s,%d,%s,%d,%d", sequence, a.manufacturer.c_str(), a.alertId,
                  InstanceField(a.instance).c_str(), a.revision, a.escalationCounter);
    const std::size_t fieldLen = std::char_traits<char>::length(fields);
    const std::size_t room = fieldLen < 66 ? 66 - fieldLen : 0;
    if (text.size() > room) text.resize(room);
    return AppendChecksum(std::string("$EIALF,2,2,") + fields + "," + text);
}

void AlarmManager::AppendAlfSentences(TAlarm& a, std::vector<std::string>& queue, int sequence) {
    queue.push_back(FormatAlfTitle(a, sequence));
    std::string second = FormatAlfText(a, sequence);
    if (!second.empty()) queue.push_back(std::move(second));
}

std::string AlarmManager::FormatAlcEntry(const TAlarm& a) {
    return a.manufacturer + "," + std::to_string(a.alertId) + "," + InstanceField(a.instance) + "," +
           std::to_string(a.revision);
}

std::string AlarmManager::FormatAcn(const std::string& talker, const std::string& manufacturer, int32_t alertId,
                                    int32_t instance, char command) const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "$%sACN,%s,%s,%d,%s,%c,C", talker.empty() ? "AA" : talker.c_str(),
                  TimeText(true).c_str(), manufacturer.c_str(), alertId, InstanceField(instance).c_str(), command);
    return AppendChecksum(buf);
}

}  // namespace alerts
