// Position, time and datum sentences: GGA, GNS, GLL, RMC, ZDA, DTM.

#include <cstdio>
#include <cstdlib>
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

bool RawFieldEmpty(const SentenceContext& ctx, int n) {
    const char* p = ctx.rawLine;
    for (int commas = 0; commas < n; ++p) {
        if (*p == '\0') return true;
        if (*p == ',') ++commas;
    }
    return *p == '\0' || *p == ',' || *p == '*';
}

void StoreCourseSpeed(int source, float cog, float sog, char flag1, char flag2) {
    PositionSource& ps = ownShip.positionSource[source];
    ps.cog = cog;
    ps.sog = sog;
    ps.cogSogFlag1 = flag1;
    ps.cogSogFlag2 = flag2;
    // Only the position source in use sets the own course and speed: while
    // the ship is dead-reckoned they are the reckoning's, written once a
    // second, and a sensor's must not overwrite them in between.
    if (source == ownShip.primaryPositionSource) {
        ownShip.cog = cog;
        ownShip.sog = sog;
    }
}

int QualityOfMode(char mode) {
    switch (mode) {
        case 'A': return 1;
        case 'D': return 2;
        case 'P': return 3;
        case 'R': return 4;
        case 'F': return 5;
        default: return 0;
    }
}

namespace {

bool ValidHemispheres(char ns, char ew) { return (ns == 'N' || ns == 'S') && (ew == 'E' || ew == 'W'); }

void RestartPositionCountdowns(bool p1, bool p2) {
    if (p1) SetSensorTimeout(shell::kTimeoutPosition1, 10);
    if (p2) SetSensorTimeout(shell::kTimeoutPosition2, 10);
}

// GGA (kind 1) and GNS (kind 0).
unsigned HandleGgaGns(const SentenceContext& ctx) {
    const bool gns = ctx.code == kGNS;
    const int kind = gns ? 0 : 1;
    const bool p1 = AcceptedFor(kFnPosition1, ctx.slot, ctx.queueIndex, kind);
    const bool p2 = AcceptedFor(kFnPosition2, ctx.slot, ctx.queueIndex, kind);
    if (!p1 && !p2) return 0;

    CurrentFix f;
    char ns[2] = {}, ew[2] = {}, modeText[168] = {}, nav[2] = {' ', 0};
    int satellites = 0;
    float hdop = 0.0f;
    if (gns) {
        ScanLine(ctx.line, "%*6s%2d%2d%f%2ld%f%1s%3ld%f%1s%167s%d%f%*s%*s%*s%*s%1s", &f.hours, &f.minutes, &f.seconds,
                 &f.latDegrees, &f.latMinutes, ns, &f.lonDegrees, &f.lonMinutes, ew, modeText, &satellites, &hdop, nav);
    } else {
        ScanLine(ctx.line, "%*6s%2d%2d%f%2ld%f%1s%3ld%f%1s%167s%d%f", &f.hours, &f.minutes, &f.seconds, &f.latDegrees,
                 &f.latMinutes, ns, &f.lonDegrees, &f.lonMinutes, ew, modeText, &satellites, &hdop);
    }
    f.northSouth = ns[0];
    f.eastWest = ew[0];
    if (!ValidHemispheres(f.northSouth, f.eastWest) || (f.latMinutes == 0.0f && f.lonMinutes == 0.0f)) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    int quality = 0;
    if (!gns) {
        const long q = std::strtol(modeText, nullptr, 10);
        quality = q >= 1 && q <= 5 ? static_cast<int>(q) : 0;
        if (quality < 1 || quality > 5) {
            CountRejectedValues(ctx.slot);
            return 0;
        }
    }
    if (p1 && modeText[0] == '0' && shell::sensorTimeouts[shell::kTimeoutPosition2] >= 0) return 0;
    if (IntegrityVeto(ctx.slot, VetoQuantity::Position)) return 0;
    if (gns) {
        if (modeText[0] == 'N')
            quality = modeText[1] == 'D' ? 2 : 0;
        else
            quality = QualityOfMode(modeText[0]);
    }
    const double dayFraction = ClampedDayFraction(f);
    currentFix = f;
    const int r = StoreOwnshipPosition(ctx.slot, kind, dayFraction, quality, ctx.queueIndex);
    if (r == -2) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    if (r >= 0) {
        const char status = gns && std::strchr("SCUV", nav[0]) && nav[0] ? nav[0] : ' ';
        for (int src = 0; src < 2; ++src) {
            if (!(src == 0 ? p1 : p2)) continue;
            PositionSource& ps = ownShip.positionSource[src];
            ps.quality = static_cast<int8_t>(quality);
            ps.satellites = static_cast<uint8_t>(satellites < 0 ? 0 : (satellites > 255 ? 255 : satellites));
            ps.hdop = hdop;
            ps.talkerIndex = static_cast<int16_t>(ctx.talkerIndex);
            ps.navStatus = status;
        }
    }
    if (quality != 0) {
        RestartPositionCountdowns(p1, p2);
        if (r >= 0) return static_cast<unsigned>(r);
    }
    return 0;
}

unsigned HandleGll(const SentenceContext& ctx) {
    const bool p1 = AcceptedFor(kFnPosition1, ctx.slot, ctx.queueIndex, 2);
    const bool p2 = AcceptedFor(kFnPosition2, ctx.slot, ctx.queueIndex, 2);
    const bool monitor = CurrentInputSettings().enableIntegrityMonitor && ownShip.integrityMonitor.enabled &&
                         AcceptedFor(kFnIntegrityMonitor, ctx.slot, ctx.queueIndex, 54);
    if (!p1 && !p2 && !monitor) return 0;
    CurrentFix f;
    char ns[2] = {}, ew[2] = {}, status[2] = {}, mode[2] = {'A', 0};
    ScanLine(ctx.line, "%*6s%2ld%f%1s%3ld%f%1s%2d%2d%f%1s%1s", &f.latDegrees, &f.latMinutes, ns, &f.lonDegrees,
             &f.lonMinutes, ew, &f.hours, &f.minutes, &f.seconds, status, mode);
    f.northSouth = ns[0];
    f.eastWest = ew[0];
    if (!ValidHemispheres(f.northSouth, f.eastWest) || f.latMinutes == 0.0f || f.lonMinutes == 0.0f ||
        (mode[0] != 'A' && mode[0] != 'D')) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    if ((p1 || p2) && IntegrityVeto(ctx.slot, VetoQuantity::Position)) return 0;
    const double dayFraction = ClampedDayFraction(f);
    const int quality = status[0] == 'A' ? (mode[0] == 'D' ? 2 : 1) : 0;
    currentFix = f;
    const int r = StoreOwnshipPosition(ctx.slot, 2, dayFraction, quality, ctx.queueIndex);
    if (r == -2) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    if (r >= 0) {
        for (int src = 0; src < 2; ++src) {
            if (!(src == 0 ? p1 : p2)) continue;
            PositionSource& ps = ownShip.positionSource[src];
            ps.quality = static_cast<int8_t>(quality);
            ps.talkerIndex = static_cast<int16_t>(ctx.talkerIndex);
            ps.navStatus = ' ';
        }
        if (monitor) ownShip.integrityMonitor.positionStatus = static_cast<uint8_t>(quality);
    }
    if (quality != 0) {
        RestartPositionCountdowns(p1, p2);
        if (r >= 0) return static_cast<unsigned>(r);
    }
    return 0;
}

unsigned HandleRmc(const SentenceContext& ctx) {
    const int s = ctx.slot, q = ctx.queueIndex;
    const bool p1 = AcceptedFor(kFnPosition1, s, q, 3);
    const bool p2kind5 = AcceptedFor(kFnPosition2, s, q, 5);
    const bool p2 = AcceptedFor(kFnPosition2, s, q, 3) || p2kind5;
    const bool c1 = AcceptedFor(kFnCogSog1, s, q, 11);
    const bool c2 = AcceptedFor(kFnCogSog2, s, q, 11) || AcceptedFor(kFnCogSog2, s, q, 14);
    if (!p1 && !p2 && !c1 && !c2) return 0;

    CurrentFix f;
    char status[2] = {}, ns[2] = {}, ew[2] = {}, mode[2] = {'A', 0}, nav[2] = {' ', 0};
    float sog = -1.0f, cog = -1.0f;
    int day = 0, month = 0, year = 0;
    ScanLine(ctx.line, "%*6s%2d%2d%f%1s%2ld%f%1s%3ld%f%1s%f%f%2d%2d%2d%*s%*s%1s%1s", &f.hours, &f.minutes, &f.seconds,
             status, &f.latDegrees, &f.latMinutes, ns, &f.lonDegrees, &f.lonMinutes, ew, &sog, &cog, &day, &month,
             &year, mode, nav);
    if (status[0] == 'V') return 0;
    const int quality = QualityOfMode(mode[0]);
    f.northSouth = ns[0];
    f.eastWest = ew[0];
    if (!ValidHemispheres(f.northSouth, f.eastWest) || f.latMinutes == 0.0f || f.lonMinutes == 0.0f ||
        !InDegrees(sog) || !InDegrees(cog)) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    // The date is taken only from a sentence that passed its checks, so a
    // rejected sentence can never move the clock.
    if (day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 0 && year <= 99) {
        ownShip.utcTime.day = day;
        ownShip.utcTime.month = month;
        ownShip.utcTime.year = year + 2000;
    }
    unsigned result = 0;
    if (p1 || p2) {
        const double dayFraction = ClampedDayFraction(f);
        if (IntegrityVeto(s, VetoQuantity::Position)) return 0;
        currentFix = f;
        const int r = StoreOwnshipPosition(s, p2kind5 ? 5 : 3, dayFraction, quality, q);
        if (r == -2) {
            CountRejectedValues(ctx.slot);
            return 0;
        }
        if (r >= 0) {
            result |= static_cast<unsigned>(r);
            const bool take[2] = {p1, p2};
            for (int src = 0; src < 2; ++src) {
                if (!take[src]) continue;
                PositionSource& ps = ownShip.positionSource[src];
                ps.quality = static_cast<int8_t>(quality);
                ps.talkerIndex = static_cast<int16_t>(ctx.talkerIndex);
                ps.navStatus = nav[0] ? nav[0] : ' ';
            }
            if (quality > 0) RestartPositionCountdowns(p1, p2);
        }
    }
    if (quality != 0 && (c1 || c2) && !IntegrityVeto(s, VetoQuantity::CogSog)) {
        const bool take[2] = {c1 && AcceptedFor(kFnCogSog1, s, q, 11), AcceptedFor(kFnCogSog2, s, q, 11)};
        for (int src = 0; src < 2; ++src) {
            PositionSource& ps = ownShip.positionSource[src];
            if (!take[src] || ps.quality <= 0) continue;
            StoreCourseSpeed(src, cog, sog, 'P', 'P');
            SetSensorTimeout(shell::kTimeoutCogSog1 + src, 10);
        }
    }
    return result;
}

unsigned HandleZda(const SentenceContext& ctx) {
    const bool taken = AcceptedFor(kFnPosition1, ctx.slot, ctx.queueIndex) ||
                       (AcceptedFor(kFnPosition2, ctx.slot, ctx.queueIndex) && shell::sensorTimeouts[shell::kTimeoutPosition1] < 0);
    if (!taken) return 0;
    int h = -1, m = -1, day = 0, month = 0, year = 0;
    float sec = -1.0f;
    const int n = ScanLine(ctx.line, "%*6s%2d%2d%f%d%d%d", &h, &m, &sec, &day, &month, &year);
    // Only a whole, plausible time and date restarts the time source.
    if (n < 6 || h < 0 || h > 23 || m < 0 || m > 59 || !(sec >= 0.0f && sec < 61.0f) || day < 1 || day > 31 ||
        month < 1 || month > 12 || year < 1970 || year > 2099) {
        CountRejectedValues(ctx.slot);
        return 0;
    }
    SetSensorTimeout(shell::kTimeoutTimeDate, 10);
    SensorUtcTime& t = ownShip.utcTime;
    t.hours = h;
    t.minutes = m;
    t.seconds = sec >= 60.0f ? 59 : static_cast<int>(sec);
    t.day = day;
    t.month = month;
    t.year = year;
    return 0;
}

unsigned HandleDtm(const SentenceContext& ctx) {
    char datum[168] = {};
    ScanLine(ctx.line, "%*6s%167s", datum);
    const bool taken[2] = {AcceptedFor(kFnPosition1, ctx.slot, ctx.queueIndex),
                           AcceptedFor(kFnPosition2, ctx.slot, ctx.queueIndex)};
    if (!taken[0] && !taken[1]) return 0;
    const bool wgs84 = std::strncmp(datum, "W84", 3) == 0;
    InputHooks& hooks = Hooks();
    for (int src = 0; src < 2; ++src) {
        if (!taken[src]) continue;
        const int key = 1265 + src, code = 265 + src;
        if (wgs84) {
            if (!ownShip.datumWgs84[src]) {
                ownShip.datumWgs84[src] = true;
                if (hooks.clearAlert) hooks.clearAlert(key, code);
            }
        } else if (ownShip.datumWgs84[src] && shell::sensorTimeouts[shell::kTimeoutPosition1 + src] > 0) {
            ownShip.datumWgs84[src] = false;
            if (hooks.raiseAlert) hooks.raiseAlert(key, code, "");
        }
    }
    return 0;
}

}  // namespace

void InstallPositionHandlers() {
    AddSentenceHandler(kGGA, HandleGgaGns);
    AddSentenceHandler(kGNS, HandleGgaGns);
    AddSentenceHandler(kGLL, HandleGll);
    AddSentenceHandler(kRMC, HandleRmc);
    AddSentenceHandler(kZDA, HandleZda);
    AddSentenceHandler(kDTM, HandleDtm);
}

}  // namespace sensors
