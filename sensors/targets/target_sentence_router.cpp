#include "sensors/targets/target_sentence_router.h"

#include <cmath>

#include "sensors/targets/ais_decoder.h"
#include "sensors/targets/field_rules.h"
#include "sensors/targets/sentence_fields.h"
#include "shell/sensor_slots.h"

namespace targets {

namespace {

constexpr int kAisTimeoutSeconds = 180;
constexpr int kNavtexInputSeconds = 3600;
constexpr int kAisAlarmDisplayTime = 2000;
constexpr int kIntegrityAlertKey = 2038;
constexpr int kIntegrityAlertCode = 1038;

int IntOf(std::string_view f) { return static_cast<int>(std::floor(rules::Number(f))); }

// The alert instance is a null field for an alert's single instance: our own
// ALF writes it so, and an alert system echoes it back that way.
bool BadInstance(std::string_view f) { return !f.empty() && rules::NotNumber(f, false); }

}  // namespace

bool TargetSentenceRouter::Accepted(int function, int slot, int queue) const {
    return sources.accepted && sources.accepted(function, slot, queue);
}

void TargetSentenceRouter::Timeout(int id, int seconds) const {
    if (sources.setSensorTimeout) sources.setSensorTimeout(id, seconds);
}

int TargetSentenceRouter::RadarKind(int radar) const {
    return sources.kind ? sources.kind(kFunctionRadarTargets1 + radar) : 0;
}

bool TargetSentenceRouter::SelectRadar(int slot, int queue, int& radar, int& base) const {
    if (Accepted(kFunctionRadarTargets1, slot, queue)) {
        radar = 0;
        base = 1000;
    } else if (Accepted(kFunctionRadarTargets2, slot, queue)) {
        radar = 1;
        base = 3000;
    } else if (slot == kSlotTcpInput5) {
        radar = 0;
        base = 2000;
    } else if (slot == kSlotTcpInput6) {
        radar = 1;
        base = 4000;
    } else {
        return false;
    }
    return true;
}

bool TargetSentenceRouter::ObjectTransferAccepted(int slot) const {
    if (settings.objectTransferAnyInput) return true;
    return settings.objectTransferSlot >= 0 && slot == settings.objectTransferSlot;
}

unsigned TargetSentenceRouter::Handle(int code, int slot, int queue, std::string_view sentence) {
    if (slot < 0 || slot >= kInputSlots) return 0;
    switch (code) {
        case kCodeTTM: return HandleTTM(slot, queue, sentence);
        case kCodeTTD: return HandleTTD(slot, queue, sentence);
        case kCodeTLB: return HandleTLB(slot, queue, sentence);
        case kCodeTLL: return HandleTLL(slot, queue, sentence);
        case kCodeOSD: return HandleOSD(slot, queue, sentence);
        case kCodeVDM: return HandleVDM(slot, queue, sentence, kAisVdm);
        case kCodeVDO: return HandleVDM(slot, queue, sentence, kAisVdo);
        case kCodeALR: return HandleALR(slot, queue, sentence);
        case kCodeABK: return HandleABK(slot, queue, sentence);
        case kCodeALF:
        case kCodeALC:
        case kCodeARC:
        case kCodeACN:
        case kCodeACK:
        case kCodeHBT:
        case kCodeNSR: return HandleAlertSentence(code, slot, queue, sentence);
        case kCodeWPL:
        case kCodeRTE: return HandleRoute(code, slot, queue, sentence);
        case kCodeNRM:
        case kCodeNRX: return HandleNavtex(code, slot, queue, sentence);
        case kCodeObjectTransfer: return HandleObjectTransfer(slot, sentence);
        case kCodeRSD: return HandleRSD(slot, queue, sentence);
        case kCodeBearingLine: return HandleBearingLine(slot, sentence);
        default: return 0;
    }
}

unsigned TargetSentenceRouter::HandleTTM(int slot, int queue, std::string_view sentence) {
    int radar = 0, base = 0;
    if (!SelectRadar(slot, queue, radar, base)) return 0;
    if (RadarKind(radar) == kRadarKindTtm) Timeout(shell::kTimeoutRadarTargets1 + radar, 10);
    return static_cast<unsigned>(ParseTTM(in, radar, base, sentence));
}

unsigned TargetSentenceRouter::HandleTTD(int slot, int queue, std::string_view sentence) {
    int radar = 0, base = 0;
    if (!SelectRadar(slot, queue, radar, base) || RadarKind(radar) != kRadarKindTtd) return 0;
    Timeout(shell::kTimeoutRadarTargets1 + radar, 10);
    if (!in.own.positionValid) return 0;
    return static_cast<unsigned>(ParseTTD(in, ttdCollectors[radar], radar, base, sentence));
}

unsigned TargetSentenceRouter::HandleTLB(int slot, int queue, std::string_view sentence) {
    int radar = 0, base = 0;
    if (!SelectRadar(slot, queue, radar, base) || RadarKind(radar) != kRadarKindTtd) return 0;
    return static_cast<unsigned>(ParseTLB(in, radar, base, sentence));
}

unsigned TargetSentenceRouter::HandleTLL(int slot, int queue, std::string_view sentence) {
    int radar = 0, base = 0;
    if (!SelectRadar(slot, queue, radar, base)) return 0;
    return static_cast<unsigned>(ParseTLL(in, sentence));
}

unsigned TargetSentenceRouter::HandleOSD(int slot, int queue, std::string_view sentence) {
    int radar = 0, base = 0;
    if (!SelectRadar(slot, queue, radar, base)) return 0;
    Timeout(shell::kTimeoutRadarTargets1 + radar, 10);
    ParseOSD(in, radar, sentence);
    return 0;
}

unsigned TargetSentenceRouter::HandleVDM(int slot, int queue, std::string_view sentence, int source) {
    if (!settings.aisMultiportInput && !Accepted(kFunctionAis, slot, queue)) return 0;
    Timeout(shell::kTimeoutAis, kAisTimeoutSeconds);
    AisFragment fragment;
    if (!ParseAisFragment(sentence, fragment)) {
        ++in.counters.aisBadFraming;
        return 0;
    }
    fragment.stream = queue;
    AisAssembler& assembler = aisAssemblers[std::size_t(slot)];
    const uint64_t droppedBefore = assembler.droppedParts;
    const uint64_t overlongBefore = assembler.overlong;
    std::string_view payload;
    int fill = 0;
    const AisAssembler::Result result = assembler.Add(fragment, payload, fill);
    in.counters.aisPartsDropped += assembler.droppedParts - droppedBefore;
    in.counters.aisOverlong += assembler.overlong - overlongBefore;
    if (result != AisAssembler::Result::Complete) return 0;
    if (source == kAisVdo && ownAisSlot < 0) ownAisSlot = slot;
    const int stored = DecodeAisMessage(in, payload, fill, source, fragment.channel);
    // A VDO's own position is own-ship data, not a target change.
    return source == kAisVdm ? static_cast<unsigned>(stored) : 0u;
}

unsigned TargetSentenceRouter::HandleALR(int slot, int queue, std::string_view sentence) {
    if (!settings.aisAlarmWatch || !Accepted(kFunctionAis, slot, queue)) return 0;
    Timeout(shell::kTimeoutAis, kAisTimeoutSeconds);
    if (slot >= 12) return 0;
    SentenceFields f;
    if (!SplitValidated(sentence, 9, 90, 5, f) || rules::NotIntIn(f[1], 3, 0, 999)) {
        ++in.counters.rejectedSentences;
        return 0;
    }
    const char condition = f[2].empty() ? 'V' : f[2][0];
    const char state = f[3].empty() ? 'V' : f[3][0];
    if (condition == 'A' && state == 'V' && !f[4].empty() && aisAlarmShown < 0) {
        aisAlarmShown = static_cast<int>(rules::Integer(f[1]));
        aisAlarmDisplayTime = kAisAlarmDisplayTime;
        if (hooks.showAisAlarm) hooks.showAisAlarm(aisAlarmShown, f[4]);
    }
    return 0;
}

unsigned TargetSentenceRouter::HandleABK(int slot, int queue, std::string_view sentence) {
    if (!Accepted(kFunctionAis, slot, queue)) return 0;
    Timeout(shell::kTimeoutAis, kAisTimeoutSeconds);
    SentenceFields f;
    if (!SplitValidated(sentence, 9, 90, 5, f) || rules::NotIntIn(f[0], 9, 0, 999999999) ||
        rules::NotIntIn(f[4], 1, 0, 9)) {
        ++in.counters.rejectedSentences;
        return 0;
    }
    const long type = rules::Integer(f[4]);
    if ((type == 1 || type == 2) && hooks.aisMessageFailed)
        hooks.aisMessageFailed(static_cast<int>(rules::Integer(f[0])));
    return 0;
}

unsigned TargetSentenceRouter::HandleAlertSentence(int code, int slot, int queue, std::string_view sentence) {
    SentenceFields f;
    f.Split(sentence);
    const bool fromTrackControl = Accepted(kFunctionTrackControl, slot, queue);
    const bool fromAlertSystem = settings.alertSystemSlot >= 0 && slot == settings.alertSystemSlot;
    const bool fromIns = settings.insSlot >= 0 && slot == settings.insSlot;

    switch (code) {
        case kCodeALF:
            if (!alerts || !fromTrackControl) return 0;
            if (f.count < 13 || rules::NotIntIn(f[0], 1, 1, 9) || rules::NotIntIn(f[1], 1, 1, 9) ||
                rules::NotNumber(f[8], false) || BadInstance(f[9])) {
                ++in.counters.rejectedSentences;
                return 0;
            }
            {
                AlfFields a;
                a.sentences = IntOf(f[0]);
                a.number = IntOf(f[1]);
                a.sequence = f[2].empty() ? 0 : IntOf(f[2]);
                a.time = f[3];
                a.category = f[4];
                a.priority = f[5];
                a.state = f[6];
                a.manufacturer = f[7];
                a.alertId = IntOf(f[8]);
                a.instance = IntOf(f[9]);
                a.revision = IntOf(f[10]);
                a.escalation = IntOf(f[11]);
                a.text = f[12];
                alerts->OnAlf(a);
            }
            Timeout(shell::kTimeoutAutopilotAlerts, 35);
            return 0;
        case kCodeALC:
            if (!alerts || !fromTrackControl) return 0;
            alerts->ParseAlc(SentenceBody(sentence));
            Timeout(shell::kTimeoutAutopilotAlerts, 35);
            return 0;
        case kCodeARC:
            if (!alerts || !fromTrackControl) return 0;
            if (f.count < 5 || rules::NotNumber(f[2], false) || BadInstance(f[3]) || f[4].size() != 1) {
                ++in.counters.rejectedSentences;
                return 0;
            }
            alerts->OnArc(f[0], f[1], IntOf(f[2]), IntOf(f[3]), f[4][0]);
            return 0;
        case kCodeACN:
            if (!alerts || !fromAlertSystem) return 0;
            if (f.count < 6 || f.address.size() < 3 || rules::NotNumber(f[2], false) || BadInstance(f[3]) ||
                f[4].size() != 1) {
                ++in.counters.rejectedSentences;
                return 0;
            }
            alerts->OnAcn(f.address.substr(1, 2), f[1], IntOf(f[2]), IntOf(f[3]), f[4][0],
                          f[5].empty() ? ' ' : f[5][0]);
            return 0;
        case kCodeACK:
            if (!alerts || !fromAlertSystem || settings.alarmComType != 1) return 0;
            if (!f[0].empty() && !rules::NotIntIn(f[0], 9, 0, 999999999))
                alerts->OnAck(static_cast<int>(rules::Integer(f[0])));
            else if (settings.alarmReceiveAckSilence)
                alerts->OnAck(-1);
            else
                Timeout(shell::kTimeoutAlertSystemStatus, 59);
            return 0;
        case kCodeHBT:
            if (fromIns) {
                char status = ' ';
                int interval = 0;
                if (ParseHBT(sentence, status, interval) && status == 'A') {
                    if (heartbeatCountdown < 1 && nsr.validity > 0 && alerts)
                        alerts->ClearAlert(kIntegrityAlertKey, kIntegrityAlertCode);
                    heartbeatCountdown = interval + 10;
                }
            } else if (fromAlertSystem && alerts) {
                if (f.count < 3 || rules::NotNumber(f[0], false)) {
                    ++in.counters.rejectedSentences;
                    return 0;
                }
                alerts->OnHbt(rules::Number(f[0]), f[1].empty() ? ' ' : f[1][0], f[2].empty() ? 0 : IntOf(f[2]));
            }
            return 0;
        case kCodeNSR:
            if (fromIns) {
                const int before = nsr.validity;
                if (ParseNSR(sentence, nsr)) {
                    if (before < 1 && nsr.validity > 0 && alerts)
                        alerts->ClearAlert(kIntegrityAlertKey, kIntegrityAlertCode);
                } else {
                    ++in.counters.rejectedSentences;
                }
            }
            return 0;
        default: return 0;
    }
}

unsigned TargetSentenceRouter::HandleRoute(int code, int slot, int queue, std::string_view sentence) {
    if (settings.routeInputLocked || !Accepted(kFunctionRouteInput, slot, queue)) return 0;
    Timeout(shell::kTimeoutRouteInput, 10);
    bool ok = false;
    if (code == kCodeWPL)
        ok = route && HandleWPL(sentence, *route);
    else
        ok = HandleRTE(sentence, receivedRoute);
    if (!ok) ++in.counters.routeRejected;
    return 0;
}

unsigned TargetSentenceRouter::HandleNavtex(int code, int slot, int queue, std::string_view sentence) {
    if (!Accepted(kFunctionNavtex, slot, queue)) return 0;
    if (code == kCodeNRM) {
        if (!navtexMasks) return 0;
        if (!ParseNRM(sentence, *navtexMasks)) {
            ++in.counters.navtexRejected;
            return 0;
        }
        navtexSlot = slot;
        navtexCountdown = kNavtexInputSeconds;
        navtexNewMessage = true;
        return 0;
    }
    if (!settings.showNavtex || !navtexNewest || navtexRing.size() < 300) return 0;
    const uint64_t rejectedBefore = navtex.rejected;
    const double now = hooks.now ? hooks.now() : 0.0;
    navtex.HandleNRX(sentence, slot, now, navtexRing, *navtexNewest);
    in.counters.navtexRejected += navtex.rejected - rejectedBefore;
    if (navtex.newMessage) {
        navtex.newMessage = false;
        navtexNewMessage = true;
    }
    return 0;
}

unsigned TargetSentenceRouter::HandleObjectTransfer(int slot, std::string_view sentence) {
    if (!ObjectTransferAccepted(slot)) {
        ++in.counters.wrongSource;
        return 0;
    }
    const bool fromObjectInput = settings.objectTransferSlot >= 0 && slot == settings.objectTransferSlot;
    if (hooks.objectTransfer) hooks.objectTransfer(SentenceBody(sentence), fromObjectInput);
    return 0;
}

bool ParseRSD(std::string_view sentence, RsdFields& out) {
    SentenceFields f;
    if (!SplitValidated(sentence, 12, 90, 13, f)) return false;
    static const int kNumbers[] = {2, 3, 8, 9, 10};
    for (int i : kNumbers)
        if (!f[i].empty() && rules::NotNumber(f[i], true)) return false;
    auto value = [&](int i) { return f[i].empty() ? 0.0 : rules::Number(f[i]); };
    out.vrm1 = value(2);
    out.ebl1 = value(3);
    out.cursorRange = value(8);
    out.cursorBearing = value(9);
    out.rangeScale = value(10);
    out.rotation = f[12].empty() ? ' ' : f[12][0];
    return true;
}

bool ParsePOLOP(std::string_view sentence, float compassHeading, int timeZoneSeconds, bool daylight, BearingLine& out) {
    SentenceFields f;
    if (!SplitValidated(sentence, 8, 120, 13, f)) return false;
    if (rules::NotIntIn(f[0], 9, 0, 999999999) || f[2].size() > 1 || rules::NotNumber(f[8], true) || f[9].size() != 1 ||
        f[12].size() > 1)
        return false;
    BearingLine line;
    line.number = static_cast<int>(rules::Integer(f[0]));
    line.flag = f[2].empty() ? ' ' : f[2][0];
    const char timeLetter = f[12].empty() ? ' ' : f[12][0];
    if (timeLetter != 'V') {
        if (rules::NotTimeOfDay(f[11])) return false;
        double t = 0.0;
        if (timeLetter == 'U') t = -timeZoneSeconds / 86400.0 + (daylight ? 1.0 / 24.0 : 0.0);
        t += rules::Integer(f[11].substr(0, 2)) / 24.0 + rules::Integer(f[11].substr(2, 2)) / 1440.0 +
             rules::Number(f[11].substr(4)) / 86400.0;
        t -= std::floor(t);
        line.time = t;
    }
    double bearing = rules::Number(f[8]);
    const char reference = f[9][0];
    if (reference == 'R')
        bearing += compassHeading;
    else if (reference != 'T')
        return false;
    bearing = std::fmod(bearing, 360.0);
    if (bearing < 0) bearing += 360.0;
    line.bearing = bearing;
    out = line;
    return true;
}

unsigned TargetSentenceRouter::HandleRSD(int slot, int queue, std::string_view sentence) {
    const bool cursor1 = Accepted(kFunctionRadarCursor1, slot, queue) || slot == kSlotTcpInput5;
    const bool cursor2 = Accepted(kFunctionRadarCursor2, slot, queue) || slot == kSlotTcpInput6;
    if (!cursor1 && !cursor2) return 0;
    if (cursor1) Timeout(9, 10);
    if (cursor2) Timeout(10, 10);
    RsdFields rsd;
    if (!ParseRSD(sentence, rsd)) {
        ++in.counters.rejectedSentences;
        return 0;
    }
    const int shown = settings.radarCursor2 ? 1 : 0;
    if ((shown == 0 && !cursor1) || (shown == 1 && !cursor2)) return 0;
    double range = rsd.cursorRange, bearing = rsd.cursorBearing;
    if (range == 0 && bearing == 0) {
        range = rsd.vrm1;
        bearing = rsd.ebl1;
    }
    float hundredths = static_cast<float>(std::trunc(range * 100.0));
    if (hooks.radarTargetsShown && !hooks.radarTargetsShown(shown)) hundredths = 0;
    if (settings.forceRsdRelativeCursor || (!settings.trueMotionRadar && rsd.rotation == 'H')) {
        bearing = in.own.compassHeading + bearing + 0.0001;
        if (bearing > 360.0) bearing -= 360.0;
    }
    if (hooks.radarCursor)
        hooks.radarCursor(shown, hundredths, static_cast<float>(bearing), rsd.rangeScale, rsd.rotation);
    return 0;
}

unsigned TargetSentenceRouter::HandleBearingLine(int slot, std::string_view sentence) {
    BearingLine line;
    if (!ParsePOLOP(sentence, in.own.compassHeading, settings.timeZoneSeconds, settings.daylight, line)) {
        ++in.counters.rejectedSentences;
        return 0;
    }
    if (line.flag == '?') {
        bearingFlagSlot = slot;
        return 0;
    }
    if (hooks.bearingLine) hooks.bearingLine(line);
    return 0;
}

void TargetSentenceRouter::SecondTick() {
    for (RadarOwnShipData& r : in.radar) {
        if (r.osdCountdown > 0) --r.osdCountdown;
        if (r.ttdCountdown > 0) --r.ttdCountdown;
        if (r.ttmCountdown > 0) --r.ttmCountdown;
    }
    if (heartbeatCountdown > 0) --heartbeatCountdown;
    if (nsr.validity > 0) --nsr.validity;
    if (navtexCountdown > 0 && --navtexCountdown == 0) navtexSlot = -1;
}

}  // namespace targets
