#include "sensors/targets/radar_parsers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "nmea/field_checks.h"
#include "sensors/targets/field_rules.h"
#include "sensors/targets/sentence_fields.h"
#include "sensors/targets/target_store.h"

using nmea::NotDecimal;

namespace targets {

using namespace rules;

namespace {

constexpr std::size_t kMaxSentence = 77;

bool Reject(TargetInput& in) {
    ++in.counters.rejectedSentences;
    return false;
}

bool ValidRadar(int radar) { return radar == 0 || radar == 1; }

// A latitude "ddmm.mm" or longitude "dddmm.mm": whole degrees within the
// limit and minutes below 60.
bool NotPosition(std::string_view f, std::size_t degreeDigits, int maxDegrees, double& degrees) {
    if (f.size() < degreeDigits + 2 || NotNumber(f, false) || f.find('.') < degreeDigits + 2) return true;
    const long d = Integer(f.substr(0, degreeDigits));
    const double minutes = Number(f.substr(degreeDigits));
    if (d > maxDegrees || minutes >= 60.0) return true;
    degrees = static_cast<double>(d) + minutes / 60.0;
    return degrees > maxDegrees;
}

}  // namespace

int ParseOSD(TargetInput& in, int radar, std::string_view sentence) {
    SentenceFields f;
    if (!ValidRadar(radar) || !SplitValidated(sentence, 9, kMaxSentence, 9, f)) return Reject(in);
    if (NotRealIn(f[0], 0, 360) && !f[0].empty()) return Reject(in);
    if ((!f[0].empty() || !f[1].empty()) && NotOneOf(f[1], "AV")) return Reject(in);
    if (!f[2].empty() && NotRealIn(f[2], 0, 360)) return Reject(in);
    if ((!f[2].empty() || !f[3].empty()) && NotOneOf(f[3], "BMWRP")) return Reject(in);
    if (!f[4].empty() && NotNumber(f[4], false)) return Reject(in);
    if ((!f[4].empty() || !f[5].empty()) && NotOneOf(f[5], "BMWRP")) return Reject(in);
    if (!f[6].empty() && NotRealIn(f[6], 0, 360)) return Reject(in);
    if (!f[7].empty() && NotNumber(f[7], false)) return Reject(in);
    if ((!f[4].empty() || !f[7].empty() || !f[8].empty()) && NotOneOf(f[8], "KNS")) return Reject(in);

    RadarOwnShipData& d = in.radar[radar];
    const double unit = f[8].empty() ? 1.0 : UnitFactor(f[8][0]);
    d.osdCountdown = 5;
    if (!f[0].empty()) {
        d.heading = static_cast<float>(Number(f[0]));
        d.headingValid = f[1][0] == 'A';
    } else {
        d.headingValid = false;
    }
    if (!f[2].empty()) {
        d.course = static_cast<float>(Number(f[2]));
        d.courseRef = f[3][0];
    } else {
        d.courseRef = 'N';
    }
    if (!f[4].empty()) {
        d.speed = static_cast<float>(Number(f[4]) * unit);
        d.speedRef = f[5][0];
    } else {
        d.speedRef = 'N';
    }
    if (!f[6].empty() && !f[7].empty()) {
        d.set = static_cast<float>(Number(f[6]));
        d.drift = static_cast<float>(Number(f[7]) * unit);
        d.setDriftValid = true;
    } else {
        d.setDriftValid = false;
    }
    return 1;
}

int ParseTTM(TargetInput& in, int radar, int base, std::string_view sentence) {
    SentenceFields f;
    if (!ValidRadar(radar) || !SplitValidated(sentence, 24, kMaxSentence, 15, f)) return Reject(in);
    const bool hasDistance = !f[1].empty();
    const bool hasBearing = !f[2].empty();
    if (NotIntIn(f[0], 3, 0, 99)) return Reject(in);
    if (hasDistance && NotNumber(f[1], false)) return Reject(in);
    if (hasBearing != hasDistance || (hasBearing && NotRealIn(f[2], 0, 360))) return Reject(in);
    if ((hasBearing || !f[3].empty()) && NotOneOf(f[3], "RT")) return Reject(in);
    if (!f[4].empty() && NotNumber(f[4], false)) return Reject(in);
    if (!f[5].empty() && NotRealIn(f[5], 0, 360)) return Reject(in);
    if ((!f[5].empty() || !f[6].empty()) && NotOneOf(f[6], "RT")) return Reject(in);
    if (!f[7].empty() && NotNumber(f[7], false)) return Reject(in);
    if (!f[8].empty() && NotNumber(f[8], true)) return Reject(in);
    if ((hasDistance || !f[4].empty() || !f[7].empty() || !f[9].empty()) && NotOneOf(f[9], "KNS")) return Reject(in);
    if (NotOneOf(f[11], "LQT")) return Reject(in);
    if (!f[12].empty() && NotOneOf(f[12], "R")) return Reject(in);
    if (!f[13].empty() && NotTimeOfDay(f[13])) return Reject(in);
    if (!f[14].empty() && NotOneOf(f[14], "AMR")) return Reject(in);

    const char status = f[11][0];
    if (status != 'L' && !(hasDistance && hasBearing)) {
        ++in.counters.ignored;
        return 0;
    }
    const double unit = f[9].empty() ? 1.0 : UnitFactor(f[9][0]);
    auto value = [](std::string_view v, double factor) {
        return v.empty() ? kNotAvailable : static_cast<float>(Number(v) * factor);
    };
    RadarTargetReport r;
    r.distance = value(f[1], unit);
    r.bearing = value(f[2], 1.0);
    r.bearingRef = f[3].empty() ? 'U' : f[3][0];
    r.speed = value(f[4], unit);
    r.course = value(f[5], 1.0);
    r.speedRef = f[6].empty() ? 'U' : f[6][0];
    r.cpa = value(f[7], unit);
    r.tcpa = value(f[8], 1.0);
    r.status = status;
    char name[34];
    const std::size_t n = std::min<std::size_t>(f[10].size(), 33);
    std::memcpy(name, f[10].data(), n);
    name[n] = '\0';
    CopyText(r.name, sizeof r.name, name);

    in.radar[radar].ttmCountdown = 10;
    const int number = static_cast<int>(Integer(f[0]));
    if (in.settings.ttdTargetMode) {
        const int32_t key = in.hooks.mapTargetNumber ? in.hooks.mapTargetNumber(radar, number) : base + number;
        if (key == -1) {
            ++in.counters.ignored;
            return 0;
        }
        r.num = key;
    } else {
        r.num = base + number;
    }
    in.radarReport = r;
    in.ttdFlags.Clear();
    in.ttdFlags.reference = !f[12].empty();
    in.ttdFlags.acquisition = f[14].empty() ? 'N' : f[14][0];
    in.ttdFlags.fromTtd = false;
    return StoreTargetReport(in, kReportRadar);
}

int ParseTLB(TargetInput& in, int radar, int base, std::string_view sentence) {
    SentenceFields f;
    if (!in.settings.ttdTargetMode || !ValidRadar(radar) || !SplitValidated(sentence, 9, kMaxSentence, 2, f) ||
        f.overflow || f.count % 2 != 0) {
        Reject(in);
        return 0;
    }
    enum class What { Remove, Label, Mmsi, Code };
    struct Entry {
        int32_t key;
        What what;
        long value;
        std::string_view label;
    };
    Entry entries[SentenceFields::kMaxFields / 2];
    const int pairs = f.count / 2;
    for (int i = 0; i < pairs; ++i) {
        const std::string_view number = f[2 * i];
        const std::string_view label = f[2 * i + 1];
        if (NotIntIn(number, 4, 0, 9999)) {
            Reject(in);
            return 0;
        }
        Entry& e = entries[i];
        e.key = base + static_cast<int32_t>(Integer(number));
        e.label = label;
        e.value = 0;
        const std::string_view digits = (!label.empty() && label[0] == '-') ? label.substr(1) : label;
        const bool allDigits = !digits.empty() && !NotDigits(digits, digits.size());
        if (label.empty()) {
            e.what = What::Remove;
        } else if (allDigits && digits.size() == 9) {
            e.what = What::Mmsi;
            e.value = Integer(digits) * (label[0] == '-' ? -1 : 1);
        } else if (allDigits && digits.size() == 2) {
            const long code = Integer(digits) * (label[0] == '-' ? -1 : 1);
            if (code == -2) {
                e.what = What::Remove;
            } else if (code == -1) {
                e.what = What::Mmsi;
                e.value = 0;
            } else {
                e.what = What::Code;
                e.value = code;
            }
        } else if (label.size() > 5 && label.substr(0, 5) == "MMSI=" && !NotDigits(label.substr(5), label.size() - 5) &&
                   label.size() - 5 <= 10) {
            e.what = What::Mmsi;
            e.value = Integer(label.substr(5));
        } else {
            e.what = What::Label;
        }
    }

    auto radarSlot = [&](int32_t key) {
        return FirstTargetWithKey(in, key, [](const shell::Arpa_typ& t) { return t.kind == kReportRadar; });
    };
    for (int i = 0; i < pairs; ++i) {
        const Entry& e = entries[i];
        const int slot = radarSlot(e.key);
        shell::Arpa_typ* t = slot >= 0 ? &in.table[std::size_t(slot)] : nullptr;
        switch (e.what) {
            case What::Remove:
                if (in.hooks.setTargetCode) in.hooks.setTargetCode(radar, e.key, -2);
                if (t) {
                    t->ais.stat = shell::AisStaticData{};
                    t->acquisition = 'N';
                    t->ttdFlags &= static_cast<uint8_t>(~0x01);
                    if (t->ais.heading == 4095) t->cpa = t->tcpa = kNotAvailable;
                    if (in.hooks.updateTarget) in.hooks.updateTarget(slot);
                }
                break;
            case What::Label:
                if (t) {
                    char name[33];
                    const std::size_t n = std::min<std::size_t>(e.label.size(), 32);
                    std::memcpy(name, e.label.data(), n);
                    name[n] = '\0';
                    CopyText(t->name, sizeof t->name, name);
                }
                break;
            case What::Mmsi:
                if (t && t->ais.stat.mmsi != static_cast<uint32_t>(e.value)) {
                    if (e.value == 0)
                        t->ais.stat = shell::AisStaticData{};
                    else
                        t->ais.stat.mmsi = static_cast<uint32_t>(e.value);
                    if (in.hooks.updateTarget) in.hooks.updateTarget(slot);
                }
                break;
            case What::Code:
                if (in.hooks.setTargetCode) in.hooks.setTargetCode(radar, e.key, static_cast<int>(e.value));
                break;
        }
    }
    return 0;
}

int ParseTLL(TargetInput& in, std::string_view sentence) {
    SentenceFields f;
    if (!SplitValidated(sentence, 16, kMaxSentence, 8, f)) return Reject(in);
    double lat = 0, lon = 0;
    if (NotIntIn(f[0], 3, 0, 999) || NotPosition(f[1], 2, 90, lat) || NotOneOf(f[2], "NS") ||
        NotPosition(f[3], 3, 180, lon) || NotOneOf(f[4], "EW") || (!f[6].empty() && NotTimeOfDay(f[6])) ||
        NotOneOf(f[7], "LQT") || (f.count > 8 && !f[8].empty() && NotOneOf(f[8], "R")))
        return Reject(in);
    if (f[2][0] == 'S') lat = -lat;
    if (f[4][0] == 'W') lon = -lon;
    RadarTargetReport r;
    r.num = 9000 + static_cast<int32_t>(Integer(f[0]));
    r.status = f[7][0] == 'L' ? 'L' : 'T';
    char name[33];
    const std::size_t n = std::min<std::size_t>(f[5].size(), 32);
    std::memcpy(name, f[5].data(), n);
    name[n] = '\0';
    CopyText(r.name, sizeof r.name, name);
    in.radarReport = r;
    return StoreTargetReport(in, kReportPositioned, lon, lat);
}

bool ParseNSR(std::string_view sentence, NsrStatus& status) {
    SentenceFields f;
    if (!SplitValidated(sentence, 32, kMaxSentence, 13, f)) return false;
    for (int i = 0; i < 13; ++i) {
        const char* set = (i == 10) ? "WEMN" : (i == 11 || (i % 2 == 0 && i < 10)) ? "PFDN" : "AVN";
        if (NotOneOf(f[i], set)) return false;
    }
    static const int kOrder[13] = {2, 3, 6, 7, 0, 1, 8, 9, 4, 5, 10, 11, 12};
    for (int i = 0; i < 13; ++i) status.letters[i] = f[kOrder[i]][0];
    status.spare = 0;
    status.validity = 70;
    return true;
}

int ParseHBT(std::string_view sentence, char& status, int& interval) {
    SentenceFields f;
    if (!SplitValidated(sentence, 9, kMaxSentence, 3, f)) return 0;
    // The interval is any decimal; a negative one counts as 0.
    if ((!f[0].empty() && NotDecimal(f[0], 0, f[0].size(), true)) || (!f[1].empty() && NotOneOf(f[1], "AV")) ||
        (!f[2].empty() && NotIntIn(f[2], 1, 0, 9)))
        return 0;
    const double period = f[0].empty() ? 0.0 : std::max(0.0, Number(f[0]));
    if (period > 1e6) return 0;
    if (!f[1].empty()) status = f[1][0];
    if (!f[0].empty()) interval = static_cast<int>(std::ceil(period));
    return 1;
}

bool ParseRRT(std::string_view sentence, RrtFields& out) {
    SentenceFields f;
    if (!SplitValidated(sentence, 13, kMaxSentence, 6, f)) return false;
    if (NotOneOf(f[0], "MAQ") || f[1].size() > 30 || f[2].size() > 20 || f[3].size() > 10 ||
        (f[0][0] == 'A' && !f[3].empty()) || (!f[4].empty() && NotOneOf(f[4], "AE")) ||
        (!f[5].empty() && NotOneOf(f[5], "AVPN")))
        return false;
    out.type = f[0][0];
    out.text1.assign(f[1]);
    out.text2.assign(f[2]);
    out.text3.assign(f[3]);
    out.status1 = f[4].empty() ? ' ' : f[4][0];
    out.status2 = f[5].empty() ? ' ' : f[5][0];
    return true;
}

}  // namespace targets
