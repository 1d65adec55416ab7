#include "sensors/autopilot_input.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sensors/input_hooks.h"
#include "sensors/line_scanner.h"
#include "sensors/own_ship.h"
#include "sensors/position_store.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "shell/globals.h"
#include "shell/settings_block.h"

namespace sensors {

RouteMonitorLink routeMonitorLink;
PeerContourPoint peerContour[kPeerContourPoints];
double peerHeading = 0.0;
double peerLatitude = 0.0;
double peerLongitude = 0.0;

AutopilotHooks& ApHooks() {
    static AutopilotHooks* hooks = new AutopilotHooks();
    return *hooks;
}

const char* AutopilotModeText(char mode) {
    switch (mode) {
        case 'C': return "Heading ctrl";
        case 'D': return "Course ctrl";
        case 'E': return "External";
        case 'H': return "Manual";
        case 'O': return "Override";
        case 'R': return "ROT control";
        case 'T': return "Track control";
        default: return "";
    }
}

namespace {

double Norm360(double v) {
    v = std::fmod(v, 360.0);
    if (v < 0) v += 360.0;
    return v;
}

void SetMode(char mode, const std::string& text, int colourState = -1) {
    ownShip.autopilotMode = mode;
    if (colourState < 0) colourState = mode == 'T' ? 1 : 0;
    if (ApHooks().showMode) ApHooks().showMode(mode, text, colourState);
}
void TrackButton(bool on) {
    if (ApHooks().setTrackButton) ApHooks().setTrackButton(on);
}
void HeadingButton(bool on) {
    if (ApHooks().setHeadingButton) ApHooks().setHeadingButton(on);
}
bool WindowVisible() { return ApHooks().autopilotWindowVisible && ApHooks().autopilotWindowVisible(); }
void ShowWindow(bool on) {
    if (ApHooks().showAutopilotWindow) ApHooks().showAutopilotWindow(on);
}
void HeadingModeCommand() {
    if (Hooks().sendHeadingModeCommand) Hooks().sendHeadingModeCommand();
}

bool OnTrackControlInput(const SentenceContext& c) {
    return TrackControlAvailable() && OnPort(kFnTrackControl, c.slot);
}
bool OnSecondAutopilot(const SentenceContext& c) { return AcceptedFor(kFnAutopilot, c.slot, c.queueIndex, 46); }

unsigned PanzsStatus(const SentenceContext& c) {
    char status[2] = {}, mode[2] = {}, status2[2] = {}, auth[168] = {};
    int distance = 0;
    ScanLine(c.line, "%*8s%1s%1s%*s%*s%*s%1s%*s%167s%d", status, mode, status2, auth, &distance);
    const InputSettings settings = CurrentInputSettings();
    const int type = settings.tcApType;
    const bool trackInput = OnTrackControlInput(c);
    if (TrackControlAvailable() && shell::sensorTimeouts[shell::kTimeoutAutopilot] == -1 && mode[0] == 'T') HeadingModeCommand();
    if (status[0] != 'V' && status[0] != 'A') return 0;
    const bool authorised = type != 2 || std::strcmp(settings.autopilotAuthorisation, auth) == 0;
    RouteMonitorLink& rm = routeMonitorLink;
    if (trackInput) {
        if (type == 2 && !std::strchr("HCDTOE", mode[0])) return 0;
        const char before = ownShip.autopilotMode;
        SetSensorTimeout(shell::kTimeoutAutopilot, 20);
        if (status[0] == 'A') {
            if (authorised) {
                if (mode[0] != ownShip.autopilotMode && inputFlags.startupCompleted) {
                    SetMode(mode[0], AutopilotModeText(mode[0]));
                    if (WindowVisible() && mode[0] != 'E') ShowWindow(false);
                    HeadingButton(!std::strchr("CDHE", mode[0]));
                    TrackButton(mode[0] != 'T' && mode[0] != 'D' && mode[0] != 'H');
                }
            } else if (ownShip.autopilotMode != 'X') {
                TrackButton(false);
                if (ownShip.autopilotMode == 'T') HeadingModeCommand();
                SetMode('X', "AP not IECed2", 2);
            }
        } else if (ownShip.autopilotMode != 'V') {
            SetMode('V', "Not ready", 0);
            TrackButton(false);
            HeadingButton(false);
            ShowWindow(false);
        }
        if (type == 2) {
            const char now = ownShip.autopilotMode;
            if (before == 'T' && now != 'T' && rm.routeChangeHold < 1) {
                if (Hooks().clearAlert) Hooks().clearAlert(1562, 562);
                if ((now == 'V' || now == 'X') && Hooks().raiseAlert) Hooks().raiseAlert(1560, 560, "");
                if (now != 'H' && now != 'O' && rm.trackStopGuard < 0) rm.trackStopDelay = 3;
            }
            // The wheel-over setting itself, so route monitoring and the
            // route display use what the autopilot reports.
            int16_t& setting = shell::SettingsBlock.wolDist;
            int wol = setting;
            if (now == 'T') {
                wol = distance > 0 && distance > rm.wolReference && !rm.inTurn
                          ? static_cast<int>(std::floor((distance - rm.wolReference) * 0.054 + 0.5))
                          : -1;
            } else if (ApHooks().wheelOverControl) {
                wol = ApHooks().wheelOverControl();
            }
            if (wol != setting) {
                setting = static_cast<int16_t>(wol);
                rm.routeDisplayUpdate = 2;
            }
            if (now == 'T' && status2[0] == 'A' && rm.trackModeConfirm == 1) ++rm.trackModeConfirm;
        }
        if (ownShip.autopilotMode == 'E' && !WindowVisible()) ShowWindow(true);
    } else if (OnSecondAutopilot(c)) {
        ownShip.secondAutopilotAge = 20;
        if (status[0] == 'V')
            ownShip.secondAutopilotMode = 'V';
        else if (type == 2 && !authorised)
            ownShip.secondAutopilotMode = 'X';
        else if (inputFlags.startupCompleted)
            ownShip.secondAutopilotMode = mode[0];
    }
    return 0;
}

unsigned PanzsValues(const SentenceContext& c) {
    if (OnTrackControlInput(c)) {
        if (ownShip.autopilotMode == 'T') {
            ScanLine(c.line, "%*8s%*f%*s%*f%*s%f", &ownShip.apHeadingValue);
        } else {
            float a = 0, b = 0;
            if (ScanLine(c.line, "%*8s%*f%*s%*f%*s%f%f", &a, &b) == 2 && std::isfinite(a + b))
                ownShip.apHeadingValue = static_cast<float>(Norm360(a + b));
        }
        return 0;
    }
    if (!OnSecondAutopilot(c)) return 0;
    if (ownShip.secondAutopilotMode == 'T') {
        ScanLine(c.line, "%*8s%*f%*s%*f%*s%f", &ownShip.ap2Heading);
        return 0;
    }
    float turn = 0, value = 0, c1 = 0, c2 = 0;
    char s1[2] = {}, s2[2] = {};
    ScanLine(c.line, "%*8s%f%1s%f%1s%f%f", &turn, s1, &value, s2, &c1, &c2);
    if (!std::isfinite(turn + value + c1 + c2)) return 0;
    ownShip.ap2Turn = s1[0] == 'A' ? turn : -1.0f;
    ownShip.ap2Value = s2[0] == 'A' ? value : -1.0f;
    ownShip.ap2Heading = static_cast<float>(Norm360(c1 + c2));
    AutopilotHooks& h = ApHooks();
    if (h.curvedEblFollowsAutopilot && h.curvedEblFollowsAutopilot() && h.setCurvedEbl)
        h.setCurvedEbl(ownShip.ap2Heading, ownShip.ap2Turn >= 0.0f ? ownShip.ap2Turn : -1.0);
    return 0;
}

unsigned HandlePanzs(const SentenceContext& c) {
    if (c.lineLength < 8) return 0;
    if (c.line[6] == 'T' && c.line[7] == 'A') return PanzsStatus(c);
    if (c.line[6] == 'R' && c.line[7] == 'R') return PanzsValues(c);
    return 0;
}

unsigned HandlePanzr(const SentenceContext& c) {
    if (c.lineLength < 8 || c.line[6] != 'S' || c.line[7] != 'A') return 0;
    float a1 = 0, a2 = 0, e1 = 0, e2 = 0;
    char s1[2] = {}, s2[2] = {};
    ScanLine(c.line, "%*8s%f%1s%f%1s%f%f", &a1, s1, &a2, s2, &e1, &e2);
    auto ok = [](float v) { return v >= -90.0f && v <= 90.0f; };
    if (s1[0] == 'A' && ok(a1)) ownShip.rudderAngle1 = a1;
    if (s2[0] == 'A' && ok(a2)) ownShip.rudderAngle2 = a2;
    if (std::isfinite(e1)) ownShip.rudderExtra1 = e1;
    if (std::isfinite(e2)) ownShip.rudderExtra2 = e2;
    return 0;
}

unsigned HandleCtsOrRate(const SentenceContext& c) {
    if (!OnTrackControlInput(c)) return 0;
    float v = 0;
    if (ScanLine(c.line, "%*6s%f", &v) != 1 || !(v >= -1000.0f && v <= 1000.0f)) return 0;
    if (c.code == kIICTS) {
        ownShip.apHeadingValue = v;
        if (!WindowVisible()) ownShip.apCourseToSteer = v;
    } else {
        ownShip.apRateValue = v;
        if (!WindowVisible()) ownShip.apRate = v;
    }
    return 0;
}

unsigned HandlePessd(const SentenceContext& c) {
    if (AcceptedFor(kFnAutopilot, c.slot, c.queueIndex, 45)) {
        float turn = 0;
        ScanLine(c.line, "%*6s%*f%*s%f", &turn);
        AutopilotHooks& h = ApHooks();
        if (turn >= 0.1f && turn <= 9.99f && h.curvedEblFollowsAutopilot && h.curvedEblFollowsAutopilot() &&
            h.setCurvedEbl)
            h.setCurvedEbl(-1.0, turn);
        return 0;
    }
    if (!OnTrackControlInput(c) || CurrentInputSettings().tcApType != 1) return 0;
    char l[5][2] = {};
    ScanLine(c.line, "%*6s%*f%*s%*f%*s%*f%*s%*f%*s%1s    %1s    %1s    %1s    %1s", l[0], l[1], l[2], l[3], l[4]);
    char letters[6] = {l[0][0], l[1][0], l[2][0], l[3][0], l[4][0], 0};
    SetSensorTimeout(shell::kTimeoutAutopilot, 20);
    RouteMonitorLink& rm = routeMonitorLink;
    const bool track = letters[1] == 'R' && letters[4] == 'T';
    if (letters[0] == 'H') {
        SetMode('H', "HAND", 0);
    } else if (letters[1] == 'L') {
        if (rm.turnCountdown != 0)
            SetMode('C', "'GO TO TRACK'", 0);
        else if (letters[2] == 'G')
            SetMode('C', "HEADING", 0);
        else if (letters[2] == 'R')
            SetMode('C', "RADIUS", 0);
        else if (letters[2] == 'A')
            SetMode('C', "RATE", 0);
        else
            SetMode('V', letters, 0);
    } else if (letters[1] == 'R') {
        if (rm.turnCountdown > 0) rm.turnCountdown = 10;
        if (letters[4] == 'C')
            SetMode('C', "Mode change", 0);
        else
            SetMode('T', rm.inTurn ? "TRACK TURN" : "TRACK HEADING", track ? 1 : 0);
    }
    const bool ready = (std::strcmp(letters, "ALGIC") == 0 || std::strcmp(letters, "ALRIC") == 0) && rm.trackAllowed &&
                       rm.routeChangeHold == 0 && rm.turnCountdown == 0;
    TrackButton(ready);
    HeadingButton(letters[0] == 'A' && letters[1] == 'R' && letters[4] == 'T' && !rm.trackFlag);
    return 0;
}

unsigned HandlePessa(const SentenceContext& c) {
    if (!AcceptedFor(kFnAutopilot, c.slot, c.queueIndex, 45)) return 0;
    float v = 0;
    if (ScanLine(c.line, "%*6s%*f%*f%f", &v) != 1 || !std::isfinite(v)) return 0;
    AutopilotHooks& h = ApHooks();
    if (h.curvedEblFollowsAutopilot && h.curvedEblFollowsAutopilot() && h.setCurvedEbl)
        h.setCurvedEbl(Norm360(v), -1.0);
    return 0;
}

unsigned HandlePrtnt(const SentenceContext& c) {
    if (CurrentInputSettings().tcApType != 3 || !OnPort(kFnTrackControl, c.slot)) return 0;
    char status[2] = {}, mode[168] = {};
    ScanLine(c.line, "%*8s%1s%167s", status, mode);
    if (status[0] != 'S') return 0;
    SetSensorTimeout(shell::kTimeoutAutopilot, 20);
    if (mode[0] == ownShip.autopilotMode || !inputFlags.startupCompleted) return 0;
    RouteMonitorLink& rm = routeMonitorLink;
    if (ownShip.autopilotMode == 'T') {
        rm.turnCountdown = 0;
        rm.routeChangeHold = 1;
        if (Hooks().clearAlert) Hooks().clearAlert(1562, 562);
        if (rm.trackStopGuard < 0) {
            auto present = [](int id) { return Hooks().getSensorStatus && Hooks().getSensorStatus(id) != 0; };
            const bool allPresent = (present(0) || present(1)) && (present(4) || present(5)) && present(6);
            if (!allPresent && Hooks().raiseAlert) Hooks().raiseAlert(1560, 560, "");
        }
    }
    static const struct {
        char mode;
        const char* text;
    } kTexts[] = {{'A', "Auto"}, {'D', "NoDrift"}, {'F', "FU"},    {'N', "Nav"},
                  {'P', "NFU"},  {'S', "Standby"}, {'T', "Track"}, {'W', "Wind"}};
    const char* text = "";
    for (const auto& t : kTexts)
        if (t.mode == mode[0]) text = t.text;
    SetMode(mode[0], text);
    if (mode[0] == 'S') {
        TrackButton(false);
        HeadingButton(false);
    }
    if (mode[0] == 'T') TrackButton(false);
    HeadingButton(mode[0] == 'T');
    return 0;
}

unsigned HandleReferencePositions(const SentenceContext& c) {
    SetSensorTimeout(shell::kTimeoutRadarOwnData2, 60);
    if (c.line[3] == 'C') {  // $DNCN
        int block = 0;
        SourcePosition p[5];
        char ns[5][2] = {}, ew[5][2] = {};
        ScanLine(c.line,
                 "%*5s%d%2ld%lf%1s%3ld%lf%1s%2ld%lf%1s%3ld%lf%1s%2ld%lf%1s%3ld%lf%1s%2ld%lf%1s%3ld%lf%1s%2ld%lf%1s%3ld%"
                 "lf%1s",
                 &block, &p[0].latDegrees, &p[0].latMinutes, ns[0], &p[0].lonDegrees, &p[0].lonMinutes, ew[0],
                 &p[1].latDegrees, &p[1].latMinutes, ns[1], &p[1].lonDegrees, &p[1].lonMinutes, ew[1], &p[2].latDegrees,
                 &p[2].latMinutes, ns[2], &p[2].lonDegrees, &p[2].lonMinutes, ew[2], &p[3].latDegrees, &p[3].latMinutes,
                 ns[3], &p[3].lonDegrees, &p[3].lonMinutes, ew[3], &p[4].latDegrees, &p[4].latMinutes, ns[4],
                 &p[4].lonDegrees, &p[4].lonMinutes, ew[4]);
        if (block < 1 || block > 24) return 0;
        for (int i = 0; i < 5; ++i) {
            p[i].south = ns[i][0] == 'S' ? 'S' : ' ';
            p[i].west = ew[i][0] == 'W' ? 'W' : ' ';
            sourcePositions[1] = p[i];
            double lon = 0, lat = 0;
            if (CheckSourcePosition(1, &lon, &lat) && ApHooks().referencePoint)
                ApHooks().referencePoint(block, i, lon, lat);
        }
        return 0;
    }
    SourcePosition p;
    char ns[2] = {}, ew[2] = {};
    ScanLine(c.line, "%*6s%*d%2ld%lf%1s%3ld%lf%1s", &p.latDegrees, &p.latMinutes, ns, &p.lonDegrees, &p.lonMinutes, ew);
    p.south = ns[0] == 'S' ? 'S' : ' ';
    p.west = ew[0] == 'W' ? 'W' : ' ';
    int point = -1;
    const char sixth = c.lineLength > 5 ? c.line[5] : 0;
    if (c.line[3] == 'P') point = sixth == 'R' ? 120 : (sixth == 'T' ? 121 : -1);
    if (c.line[3] == 'P' && c.line[4] == 'E') point = sixth == 'T' ? 122 : (sixth == 'R' ? 123 : -1);
    if (point < 0) return 0;
    sourcePositions[2] = p;
    double lon = 0, lat = 0;
    if (CheckSourcePosition(2, &lon, &lat) && ApHooks().referencePoint) ApHooks().referencePoint(0, point, lon, lat);
    return 0;
}

unsigned HandlePrtns(const SentenceContext& c) {
    const bool fresh = CurrentInputSettings().newPeerFormat;
    const char* l = c.line;
    // The record letter follows the identifier (and one more field in the new format).
    char f1[168] = {}, f2[168] = {};
    ScanLine(l, "%*6s%167s%167s", f1, f2);
    const char record = fresh ? f2[0] : f1[0];
    if ((!fresh && record == 'P') || (fresh && record == 'V')) {
        float lat = 0, lon = 0, head = 0;
        const int n = fresh ? ScanLine(l, "%*6s%*s%*s%f %f %f", &lat, &lon, &head)
                            : ScanLine(l, "%*6s%*s%f %f %f", &lat, &lon, &head);
        if (n == 3 && lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180 && std::isfinite(head)) {
            peerLatitude = lat;
            peerLongitude = lon;
            peerHeading = head;
        }
        return 0;
    }
    if (record == 'C') {
        SetSensorTimeout(shell::kTimeoutRadarOwnData1, 120);
        int block = 0, v[18] = {};
        const char* fmt = fresh ? "%*6s%*s%*s%d%*d%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d"
                                : "%*6s%*s%d%*d%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d";
        ScanLine(l, fmt, &block, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
                 &v[12], &v[13], &v[14], &v[15], &v[16], &v[17]);
        if (block < 1 || block > 13) return 0;
        for (int i = 0; i < 9; ++i) {
            PeerContourPoint& pt = peerContour[9 * (block - 1) + i];
            const int x = v[2 * i], y = v[2 * i + 1];
            if (x >= 1 && x <= 100000 && y >= 1 && y <= 100000) {
                double b =
                    std::atan2(static_cast<double>(x), static_cast<double>(y)) * 180.0 / 3.14159265358979 + peerHeading;
                while (b >= 360.0) b -= 360.0;
                pt.bearing = static_cast<float>(b);
                pt.distance = static_cast<float>(std::hypot(x, y) / 1852.0);
            } else {
                pt = PeerContourPoint{};
            }
        }
        return 0;
    }
    if (record == 'L' || (fresh && record == 'A')) {
        SetSensorTimeout(shell::kTimeoutRadarOwnData1, 120);
        if (ApHooks().peerLineRecord) ApHooks().peerLineRecord(l, record == 'L', c.slot);
        return 0;
    }
    const bool target = fresh ? (f2[0] == 'B') : (f1[0] == 'T' && f2[0] == 'T');
    if (target && inputFlags.positionValid) {
        int number = 0;
        float a = -1, b = 0, cc = 0, d = 0;
        char name[168] = {};
        const int n = fresh ? ScanLine(l, "%*6s%*s%*s%*s %d %f %f %f %f %167s", &number, &a, &b, &cc, &d, name)
                            : ScanLine(l, "%*6s%*s%*s%d %f %f %f %f %167s", &number, &a, &b, &cc, &d, name);
        if (n >= 5 && a >= 0.0f && a <= 360.0f && number >= 0 && number < 1000 && ApHooks().peerTarget)
            return ApHooks().peerTarget(number + 9000, a, b, cc, d, name);
    }
    return 0;
}

unsigned HandlePgist(const SentenceContext& c) {
    if (!AcceptedFor(kFnIntegrityMonitor, c.slot, c.queueIndex, 54)) return 0;
    char l[4][2] = {{' ', 0}, {' ', 0}, {' ', 0}, {' ', 0}};
    ScanLine(c.line, "%*6s%*6s%*6s%*f%*1s%*f%*1s%1s%1s%1s%1s", l[0], l[1], l[2], l[3]);
    char letters[4] = {l[0][0], l[1][0], l[2][0], l[3][0]};
    std::memcpy(ownShip.integrityMonitor.statusLetters, letters, 4);
    if (CurrentInputSettings().enableIntegrityMonitor && ApHooks().integrityStatus) ApHooks().integrityStatus(letters);
    return 0;
}

}  // namespace

void InstallAutopilotHandlers() {
    AddSentenceHandler(kPANZS, HandlePanzs);
    AddSentenceHandler(kPANZR, HandlePanzr);
    AddSentenceHandler(kIICTS, HandleCtsOrRate);
    AddSentenceHandler(kPADRT, HandleCtsOrRate);
    AddSentenceHandler(kPESSD, HandlePessd);
    AddSentenceHandler(kPESSA, HandlePessa);
    AddSentenceHandler(kPRTNT, HandlePrtnt);
    AddSentenceHandler(kDNxx, HandleReferencePositions);
    AddSentenceHandler(kPRTNS, HandlePrtns);
    AddSentenceHandler(kPGIST, HandlePgist);
}

}  // namespace sensors
