// Heading, speed, depth and environment sentences.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sensors/handler_support.h"
#include "sensors/input_hooks.h"
#include "sensors/line_scanner.h"
#include "sensors/integrity_veto.h"
#include "sensors/own_ship.h"
#include "sensors/position_store.h"
#include "sensors/sensor_sources.h"
#include "shell/globals.h"

namespace sensors {

namespace {

float Normalised(float v) {
    v = std::fmod(v, 360.0f);
    if (v < 0.0f) v += 360.0f;
    return v;
}

// Stores a heading for the functions that took it.
unsigned StoreHeading(float value, bool heading1, bool heading2) {
    float h = value;
    if (CurrentInputSettings().backward) {
        h += 180.0f;
        if (h >= 360.0f) h -= 360.0f;
    }
    ownShip.heading = h;
    ownShip.headingAge = 10;
    if (heading1) SetSensorTimeout(shell::kTimeoutHeading1, 10);
    if (heading2) SetSensorTimeout(shell::kTimeoutHeading2, 10);
    return kResultHeading;
}

void ClearWaterSpeedAlerts() {
    InputHooks& hooks = Hooks();
    if (!hooks.clearAlert) return;
    hooks.clearAlert(1276, 276);
    hooks.clearAlert(1529, 529);
}

void StoreWaterSpeed(float speed) {
    if (shell::sensorTimeouts[shell::kTimeoutSpeedLog] < 0) ClearWaterSpeedAlerts();
    ownShip.waterSpeed = speed;
    ownShip.waterSpeedAge = 10;
    SetSensorTimeout(shell::kTimeoutSpeedLog, 10);
}

unsigned HandleHdtThs(const SentenceContext& ctx) {
    const bool ths = ctx.code == kTHS;
    if (TrackControlAvailable() && ctx.talkerSecond != 'E') return 0;
    if (ctx.talkerSecond == 'C') return 0;
    if (RawFieldEmpty(ctx, 1)) return 0;
    const int s = ctx.slot, q = ctx.queueIndex;
    const bool h1 = AcceptedFor(kFnHeading1, s, q, ths ? 24 : 20);
    const bool h2 = ths ? AcceptedFor(kFnHeading2, s, q, 24)
                        : (AcceptedFor(kFnHeading2, s, q, 20) || AcceptedFor(kFnHeading2, s, q, 25));
    if (!h1 && !h2) return 0;
    float value = -1.0f;
    char letter[2] = {};
    ScanLine(ctx.line, "%*6s%f%1s", &value, letter);
    if (!InDegrees(value)) {
        CountRejectedValues(s);
        return 0;
    }
    if (IntegrityVeto(s, VetoQuantity::Heading)) return 0;
    unsigned result = 0;
    if (h2 && shell::sensorTimeouts[shell::kTimeoutHeading1] > 0) {
        ownShip.heading2 = value;
        SetSensorTimeout(shell::kTimeoutHeading2, 10);
    }
    const bool second = h2 && shell::sensorTimeouts[shell::kTimeoutHeading1] < 0;
    if ((h1 || second) && letter[0] == (ths ? 'A' : 'T')) {
        result |= StoreHeading(value, h1, second);
        ownShip.compassHeading = ownShip.heading;
    }
    return result;
}

unsigned HandleVtg(const SentenceContext& ctx) {
    const int s = ctx.slot, q = ctx.queueIndex;
    const bool c[2] = {AcceptedFor(kFnCogSog1, s, q, 10), AcceptedFor(kFnCogSog2, s, q, 10)};
    if (!c[0] && !c[1]) return 0;
    float course = -1.0f, magnetic = 0.0f, speed = -1.0f;
    char unit[2] = {}, mode[2] = {};
    ScanLine(ctx.line, "%*6s%f%*1s%f%*1s%f%1s%*f%*1s%1s", &course, &magnetic, &speed, unit, mode);
    if (unit[0] != 'N' || !std::strchr("ADP", mode[0]) || mode[0] == '\0' || !InDegrees(course) || !InDegrees(speed)) {
        CountRejectedValues(s);
        return 0;
    }
    if (IntegrityVeto(s, VetoQuantity::CogSog)) return 0;
    for (int src = 0; src < 2; ++src) {
        PositionSource& ps = ownShip.positionSource[src];
        if (!c[src] || ps.quality <= 0) continue;
        StoreCourseSpeed(src, course, speed, 'P', 'P');
        SetSensorTimeout(shell::kTimeoutCogSog1 + src, 10);
    }
    return 0;
}

unsigned HandleOsd(const SentenceContext& ctx) {
    const int s = ctx.slot, q = ctx.queueIndex;
    const int cogSrc = AcceptedFor(kFnCogSog1, s, q, 12) ? 0 : (AcceptedFor(kFnCogSog2, s, q, 12) ? 1 : -1);
    const bool h1 = AcceptedFor(kFnHeading1, s, q, 21);
    const bool h2 = !h1 && AcceptedFor(kFnHeading2, s, q, 21);
    const bool log = AcceptedFor(kFnSpeedLog, s, q, 41);
    if (cogSrc < 0 && !h1 && !h2 && !log) return 0;
    float heading = -1.0f, course = -1.0f, speed = -1.0f;
    char hs[2] = {}, cref[2] = {}, sref[2] = {}, units[2] = {};
    ScanLine(ctx.line, "%*6s %f %1s  %f %1s %f %1s %*f %*f %1s", &heading, hs, &course, cref, &speed, sref, units);
    if (!InDegrees(course)) {
        CountRejectedValues(s);
        return 0;
    }
    unsigned result = 0;
    if (cogSrc >= 0 && !IntegrityVeto(s, VetoQuantity::CogSog) && speed >= 0.0f && std::isfinite(speed)) {
        PositionSource& ps = ownShip.positionSource[cogSrc];
        if (ps.quality > 0) {
            StoreCourseSpeed(cogSrc, course, speed, cref[0] ? cref[0] : ' ', sref[0] ? sref[0] : ' ');
            SetSensorTimeout(shell::kTimeoutCogSog1 + cogSrc, 10);
        }
    }
    if (hs[0] == 'A' && InDegrees(heading) && !IntegrityVeto(s, VetoQuantity::Heading)) {
        if (h2) {
            ownShip.heading2 = heading;
            SetSensorTimeout(shell::kTimeoutHeading2, 10);
        }
        if (h1 || (h2 && shell::sensorTimeouts[shell::kTimeoutHeading1] < 0)) result |= StoreHeading(heading, h1, h2);
    }
    if (log && units[0] == 'N' && sref[0] == 'W' && speed >= 0.0f && std::isfinite(speed) &&
        !IntegrityVeto(s, VetoQuantity::WaterSpeed))
        StoreWaterSpeed(speed);
    return result;
}

unsigned HandleVhw(const SentenceContext& ctx) {
    const int s = ctx.slot, q = ctx.queueIndex;
    const bool h1 = AcceptedFor(kFnHeading1, s, q, 22);
    const bool h2 = AcceptedFor(kFnHeading2, s, q, 22);
    const bool log = AcceptedFor(kFnSpeedLog, s, q, 40);
    if (!h1 && !h2 && !log) return 0;
    float heading = -1.0f, speed = -1.0f;
    char unit[2] = {};
    ScanLine(ctx.line, "%*6s%f%*1s%*f%*1s%f%1s", &heading, &speed, unit);
    unsigned result = 0;
    // A speed log that leaves the heading field empty sends no heading.
    const bool hasHeading = !RawFieldEmpty(ctx, 1);
    const bool vetoHeading = IntegrityVeto(s, VetoQuantity::Heading);
    if (hasHeading && !vetoHeading) {
        if (h2 && InDegrees(heading)) {
            ownShip.heading2 = heading;
            SetSensorTimeout(shell::kTimeoutHeading2, 10);
        }
        if (h1 || (h2 && shell::sensorTimeouts[shell::kTimeoutHeading1] < 0)) {
            if (!InDegrees(heading)) {
                CountRejectedValues(s);
                return 0;
            }
            result |= StoreHeading(heading, true, false);
        }
    }
    if (log && unit[0] == 'N' && speed >= -99.0f && speed <= 99.0f && !IntegrityVeto(s, VetoQuantity::WaterSpeed))
        StoreWaterSpeed(speed);
    return result;
}

unsigned HandleVbw(const SentenceContext& ctx) {
    if (!AcceptedFor(kFnSpeedLog, ctx.slot, ctx.queueIndex, 42)) return 0;
    float wl = 0, wt = 0, gl = 0, gt = 0, swt = 0, sgt = 0;
    char ws[2] = {'V', 0}, gs[2] = {'V', 0}, sws[2] = {'V', 0}, sgs[2] = {'V', 0};
    ScanLine(ctx.line, "%*6s   %f      %f      %1s  %f      %f      %1s  %f     %1s  %f      %1s", &wl, &wt, ws, &gl,
             &gt, gs, &swt, sws, &sgt, sgs);
    auto plausible = [](float v) { return v >= -99.0f && v <= 99.0f; };
    if (ws[0] == 'A' && plausible(wl) && !IntegrityVeto(ctx.slot, VetoQuantity::WaterSpeed)) {
        if (ownShip.waterSpeedAge == 0) ClearWaterSpeedAlerts();
        ownShip.waterSpeed = wl;
        ownShip.waterSpeedAge = 10;
        SetSensorTimeout(shell::kTimeoutSpeedLog, 10);
    }
    auto ground = [&](float v, float& field, int32_t& age) {
        if (!plausible(v)) return;
        if (age == -1) {
            if (v != 0.0f) age = 0;
            return;
        }
        field = v;
        age = 10;
    };
    if (gs[0] == 'A') {
        ground(gl, ownShip.groundSpeedLong, ownShip.groundSpeedLongAge);
        ground(gt, ownShip.groundSpeedTrans, ownShip.groundSpeedTransAge);
    }
    if (sgs[0] == 'A') ground(sgt, ownShip.sternGroundSpeedTrans, ownShip.sternSpeedAge);
    return 0;
}

unsigned HandleRot(const SentenceContext& ctx) {
    const int s = ctx.slot;
    const bool fromHeading1 = OnPort(kFnHeading1, s) || shell::sensorTimeouts[shell::kTimeoutHeading1] < 1;
    const bool fromHeading2 = OnPort(kFnHeading2, s) || shell::sensorTimeouts[shell::kTimeoutHeading2] < 1;
    if (!fromHeading1 || !fromHeading2) return 0;
    float rate = 0.0f;
    char status[168] = {};
    ScanLine(ctx.line, "%*6s%f%167s", &rate, status);
    if (!(rate != 0.0f || !AcceptedFor(kFnTrackControl, s, ctx.queueIndex))) return 0;
    if (status[0] != 'A') return 0;
    if (!(rate >= -10000.0f && rate <= 10000.0f)) {
        CountRejectedValues(s);
        return 0;
    }
    ownShip.rateOfTurn = rate;
    ownShip.rateOfTurnAge = 20;
    return 0;
}

void StoreDepth(float metres) {
    ownShip.depth = metres;
    ownShip.depthAge = 30;
}

bool PlausibleDepth(float d) { return d >= 0.0f && d < 12000.0f; }

unsigned HandleDpt(const SentenceContext& ctx) {
    if (!AcceptedFor(kFnDepth, ctx.slot, ctx.queueIndex, 30)) return 0;
    float depth = -1.0f, offset = 0.0f;
    const int n = ScanLine(ctx.line, "%*6s%f%f", &depth, &offset);
    if (n < 1 || !PlausibleDepth(depth) || !(offset > -100.0f && offset < 100.0f)) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    SetSensorTimeout(shell::kTimeoutDepth, 30);
    const InputSettings settings = CurrentInputSettings();
    const float setting = static_cast<float>(settings.boatTransducer) / 10.0f;
    float correction = setting;
    if (offset < 0.0f) {
        correction = -offset;
        InputHooks& hooks = Hooks();
        if (hooks.raiseAlert && settings.boatTransducer > 0 && std::fabs(setting - correction) > 0.1f)
            hooks.raiseAlert(1552, 552, "Sounder position mismatch in Setup/Sounder");
    }
    StoreDepth(depth - correction + static_cast<float>(settings.draught) / 10.0f);
    return 0;
}

unsigned HandleDbt(const SentenceContext& ctx) {
    if (!AcceptedFor(kFnDepth, ctx.slot, ctx.queueIndex, 31)) return 0;
    float feet = 0.0f, metres = 0.0f, fathoms = 0.0f;
    ScanLine(ctx.line, "%*6s%f%*1s%f%*1s%f", &feet, &metres, &fathoms);
    float m = 0.0f;
    if (metres != 0.0f)
        m = metres;
    else if (feet != 0.0f)
        m = feet * 0.3048f;
    else if (fathoms != 0.0f)
        m = fathoms * 1.8288f;
    if (!PlausibleDepth(m)) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    SetSensorTimeout(shell::kTimeoutDepth, 30);
    const InputSettings settings = CurrentInputSettings();
    StoreDepth(m - static_cast<float>(settings.boatTransducer) / 10.0f + static_cast<float>(settings.draught) / 10.0f);
    return 0;
}

unsigned HandleMtw(const SentenceContext& ctx) {
    float t = 0.0f;
    ScanLine(ctx.line, "%*6s%f", &t);
    if (!(t > -50.0f && t < 100.0f)) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    ownShip.waterTemperature = t;
    return 0;
}

unsigned HandleMwv(const SentenceContext& ctx) {
    if (!AcceptedFor(kFnWind, ctx.slot, ctx.queueIndex)) return 0;
    float angle = -1.0f, speed = -1.0f;
    char ref[2] = {}, unit[2] = {}, status[2] = {};
    ScanLine(ctx.line, "%*6s%f%1s%f%1s%1s", &angle, ref, &speed, unit, status);
    if (std::isfinite(angle)) ownShip.windAngleRaw = angle;
    if (!InDegrees(angle) || status[0] != 'A') return 0;
    if (!(speed >= 0.0f && speed < 500.0f)) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    switch (unit[0]) {
        case 'M': ownShip.windSpeedMs = speed; break;
        case 'N': ownShip.windSpeedMs = speed * 0.5144f; break;
        case 'K': ownShip.windSpeedMs = speed * 0.2778f; break;
        default: break;
    }
    ConvertWind(ref[0] != 'T');
    SetSensorTimeout(shell::kTimeoutRelativeWind, 30);
    return 0;
}

unsigned HandleVdr(const SentenceContext& ctx) {
    float dir = -1.0f, speed = -1.0f;
    char t[2] = {}, n[2] = {};
    ScanLine(ctx.line, "%*6s%f%1s%*f%*s%f%1s", &dir, t, &speed, n);
    if (t[0] != 'T' || n[0] != 'N') return 0;
    if (!InDegrees(dir) || !(speed >= 0.0f && speed < 100.0f)) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    ownShip.currentSet = dir;
    ownShip.currentDrift = speed;
    SetSensorTimeout(shell::kTimeoutCurrentSensor, 10);
    return 0;
}

unsigned HandleRsa(const SentenceContext& ctx) {
    float a1 = 0.0f, a2 = 0.0f;
    char s1[2] = {}, s2[2] = {};
    ScanLine(ctx.line, "%*6s%f%1s%f%1s", &a1, s1, &a2, s2);
    auto ok = [](float v) { return v >= -90.0f && v <= 90.0f; };
    if (s1[0] == 'A' && ok(a1)) {
        ownShip.rudderAngle1 = a1;
        ownShip.rudderAge = 10;
    }
    if (s2[0] == 'A' && ok(a2)) ownShip.rudderAngle2 = a2;
    return 0;
}

void StoreDfBearing(float bearing) {
    const float b = Normalised(bearing);
    ownShip.dfBearing = b;
    ownShip.dfBearingInt = static_cast<int16_t>(b);
    ownShip.dfBearingAge = 10;
}

unsigned HandleBrg(const SentenceContext& ctx) {
    int bearing = 0;
    char ref[2] = {};
    if (ScanLine(ctx.line, "%*6s%*s%*s%*s%d%1s", &bearing, ref) < 1 || bearing < -3600 || bearing > 3600) return 0;
    StoreDfBearing(ref[0] == 'T' ? static_cast<float>(bearing) : static_cast<float>(bearing) + ownShip.compassHeading);
    return 0;
}

unsigned HandlePrho(const SentenceContext& ctx) {
    char text[168] = {};
    int a = 0, b = 0;
    float value = -1.0f;
    ScanLine(ctx.line, "%*5s%*f%167s%d%d%*s%*f%*f%*f%f", text, &a, &b, &value);
    if (std::strcmp(text, "DFSTD") != 0 || !(value > 0.0f && value < 360.0f)) return 0;
    StoreDfBearing(value + ownShip.compassHeading);
    return 0;
}

unsigned HandlePobln(const SentenceContext& ctx) {
    char l1[2] = {}, l2[2] = {};
    float v1 = 0.0f, v2 = 0.0f, v3 = 0.0f;
    ScanLine(ctx.line, "%*6s%1s%1s%f%*s%f%*s%f", l1, l2, &v1, &v2, &v3);
    if (l1[0] != 'E' || l2[0] != 'A' || !std::isfinite(v2) || !std::isfinite(v3)) {
        ownShip.dfBearingAge = 255;
        return 0;
    }
    if (v2 != 0.0f)
        StoreDfBearing(v2);
    else
        StoreDfBearing(ownShip.compassHeading + v3);
    if (Hooks().repaintOverlay) Hooks().repaintOverlay();
    return 0;
}

unsigned HandlePodnc(const SentenceContext& ctx) {
    float a = 0, b = 0, c = 0, d = 0;
    ScanLine(ctx.line, "%*6s%*d%*d%f   %f    %*f   %f    %f", &a, &b, &c, &d);
    const int s = ctx.slot;
    if (OnPort(kFnSpeedLog, s) && sensorSources[kFnSpeedLog].kind == 43 && a >= -99.0f && a <= 99.0f) {
        if (ownShip.waterSpeedAge == 0) ClearWaterSpeedAlerts();
        ownShip.waterSpeed = a;
        ownShip.waterSpeedAge = 10;
        SetSensorTimeout(shell::kTimeoutSpeedLog, 10);
    }
    if (OnPort(kFnDepth, s) && sensorSources[kFnDepth].kind == 32 && PlausibleDepth(b)) {
        SetSensorTimeout(shell::kTimeoutDepth, 30);
        StoreDepth(b);
        if (OnPort(kFnWind, s) && InDegrees(c) && d >= 0.0f && d < 500.0f) {
            SetSensorTimeout(shell::kTimeoutRelativeWind, 30);
            ownShip.trueWindDirection = c;
            ownShip.trueWindSpeed = d;
        }
    }
    return 0;
}

}  // namespace

void InstallMotionHandlers() {
    AddSentenceHandler(kHDT, HandleHdtThs);
    AddSentenceHandler(kTHS, HandleHdtThs);
    AddSentenceHandler(kVTG, HandleVtg);
    AddSentenceHandler(kOSD, HandleOsd);
    AddSentenceHandler(kVHW, HandleVhw);
    AddSentenceHandler(kVBW, HandleVbw);
    AddSentenceHandler(kROT, HandleRot);
    AddSentenceHandler(kDPT, HandleDpt);
    AddSentenceHandler(kDBT, HandleDbt);
    AddSentenceHandler(kMTW, HandleMtw);
    AddSentenceHandler(kMWV, HandleMwv);
    AddSentenceHandler(kVDR, HandleVdr);
    AddSentenceHandler(kRSA, HandleRsa);
    AddSentenceHandler(kBRG, HandleBrg);
    AddSentenceHandler(kPRHO, HandlePrho);
    AddSentenceHandler(kPOBLN, HandlePobln);
    AddSentenceHandler(kPODNC, HandlePodnc);
}

}  // namespace sensors
