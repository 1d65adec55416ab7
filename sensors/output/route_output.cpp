// Route, steering and the remaining periodic sentences of the composer.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/geodesy/geodesy.h"
#include "sensors/output/nmea_output_composer.h"

namespace sensors::output {

namespace {
constexpr int kAutopilotFunction = 29;
constexpr int kNavtexPortFunction = 26;
constexpr int kCameraFunction = 27;
constexpr int kReceivedRouteId = 0xFFFF;
constexpr int kTransferWaypoints = 10;
constexpr int kRadarRouteEntries = 6;
}  // namespace

void NmeaOutputComposer::FormatCrossTrack(const OutputState& s) {
    if (s.monitor.toWaypoint > 0) {
        const double xte = s.monitor.crossTrackError;
        std::snprintf(crossTrack_, sizeof crossTrack_, "%5.3f,%s", std::fabs(xte), xte >= 0 ? "R" : "L");
    } else {
        std::snprintf(crossTrack_, sizeof crossTrack_, "0.000,R");
    }
}

// ---- 7: route sentences for monitoring ----

void NmeaOutputComposer::RouteMonitoring(const OutputState& s) {
    const RouteOutput& route = s.route;
    const RouteMonitorOutput& mon = s.monitor;
    const OutputSettings& cfg = s.settings;
    if (route.routeId == 0 || route.state != 1 || mon.routeChanged || mon.settleCountdown != 0) return;
    if (!(mon.monitoring || (cfg.tcApType == 3 && mon.headingModeCountdown > 0))) return;

    const int to = mon.toWaypoint;
    const int origin = to - 1;
    FormatCrossTrack(s);

    // RMB.
    if (route.Has(to)) {
        const DegreesMinutes lat = SplitDegrees(nrm2deg(route.wp[to].lat));
        const DegreesMinutes lon = SplitDegrees(nrm2deg(route.wp[to].lon));
        const float bearing = s.autopilot.panelShown ? s.autopilot.panelCourse : mon.courseToSteer;
        batch_.Clear();
        batch_.Add("$EIRMB,%1s,%s,%d,%d,%02d%06.3f,%c,%03d%06.3f,%c,%.2f,%.1f,%.1f,%s,A", status_, crossTrack_, to,
                   to + 1, lat.degrees, lat.minutes, lat.negative ? 'S' : 'N', lon.degrees, lon.minutes,
                   lon.negative ? 'W' : 'E', mon.distanceToGo, bearing, route.SpeedKn(origin),
                   mon.arrived || mon.passed ? "A" : "V");
        WriteToXmitPorts(s, kXmitRmb);
    }

    // The track button follows the autopilot's mode once the hold-off ran out.
    const int holdOff = requests_.trackButtonHoldOff.load();
    if (holdOff == 0) {
        const char m = s.autopilot.modeLetter;
        const bool modeAllows = m != '\0' && std::strchr("VTHED-", m) == nullptr;
        const bool enable = (cfg.tcApType == 0 || cfg.tcApType == 2) && modeAllows && !mon.turnFlag;
        requests_.trackButtonState.store(enable ? 1 : 0);
    } else if (holdOff == 1 || holdOff == 2) {
        int expected = holdOff;
        requests_.trackButtonHoldOff.compare_exchange_strong(expected, holdOff - 1);
    }

    // APB.
    char arrival[4] = {mon.arrived ? 'A' : 'V', ',', mon.passed ? 'A' : 'V', '\0'};
    float legCourse = route.Has(origin) ? route.wp[origin].legCourse : 0.0f;
    if (legCourse > 359.9f) legCourse = 0.0f;
    batch_.Clear();
    batch_.Add("$EIAPB,%1s,A,%s,N,%s,%05.1f,T,%d,%05.1f,T,,", status_, crossTrack_, arrival, legCourse, to + 1,
               mon.courseToSteer);
    WriteToXmitPorts(s, kXmitApb);

    AutopilotSteering(s);
}

void NmeaOutputComposer::AutopilotSteering(const OutputState& s) {
    const OutputSettings& cfg = s.settings;
    if (!cfg.trackControlAvailable || links_.ports == nullptr) return;
    OutputPort* port = links_.ports->OpenPortByNumber(cfg.SensorPort(kAutopilotFunction));
    if (port == nullptr) return;
    const RouteOutput& route = s.route;
    const RouteMonitorOutput& mon = s.monitor;
    const OwnShipOutput& own = s.ownShip;
    const int to = mon.toWaypoint;
    const double radius = route.TurnRadiusNm(to - 1);
    // No radius, no defined rate: send 0 rather than an infinite rate.
    const double rateOfTurn = radius > 0 ? own.sog * 57.2957795 / radius / 60.0 : 0.0;

    switch (cfg.tcApType) {
        case 0: {
            WriteBatch(port);  // the APB batch
            batch_.Clear();
            batch_.Add("$PANZXTD,%s,%s,N", status_, crossTrack_);
            WriteBatch(port);
            if (mon.turnFlag)
                SendAutopilotCommand(4, ' ', static_cast<float>(rateOfTurn), cfg, route, to, links_.autopilot);
            if (own.sensorLossCounter < 2 && own.fixQuality > 0) {
                batch_.Clear();
                batch_.Add("$EIGGA,%02d%02d%02d,%s,%d,%d", own.utcHours, own.utcMinutes, own.utcSeconds,
                           own.positionText, own.fixQuality, own.satellites);
                WriteBatch(port);
            }
            break;
        }
        case 2:
            SendAutopilotCommand(6, ' ', 0.0f, cfg, route, to, links_.autopilot);
            SendAutopilotCommand(7, 'A', static_cast<float>(mon.crossTrackError), cfg, route, to, links_.autopilot);
            break;
        case 1: {
            if (mon.trackModeCountdown <= 0) break;
            batch_.Clear();
            batch_.Add("$PESSA,,%05.1f,,,,,,,,,", mon.courseToSteer);
            WriteBatch(port);
            const char second = s.autopilot.lastPessdMode == 'R' && mon.headingModeCountdown == 0 ? 'T' : 'C';
            const char third = mon.turnFlag ? '4' : '0';
            batch_.Clear();
            if (cfg.emriSendPessdSog && own.fixQuality > 0)
                batch_.Add("$PESSD,,,%.2f,N,,,%.2f,N,,R,%c,I,%c,2000,,%c000", radius, own.sog, 'G', second, third);
            else
                batch_.Add("$PESSD,,,%.2f,N,,,,,,R,%c,I,%c,2000,,%c000", radius, 'G', second, third);
            WriteBatch(port);
            const double xteMetres = mon.crossTrackError * 1852.0;
            const int nextLeg = mon.turnFlag ? to - 1 : to;
            char xte[32];
            std::snprintf(xte, sizeof xte, "%.1f,%s", std::fabs(xteMetres), xteMetres < 0 ? "L" : "R");
            batch_.Clear();
            batch_.Add("$PESSX,%s,%05.1f,", xte, route.Has(nextLeg) ? route.wp[nextLeg].legCourse : 0.0f);
            WriteBatch(port);
            break;
        }
        default: break;
    }
}

// ---- 8: route transfer ----

void NmeaOutputComposer::RouteTransfer(const OutputState& s, bool routeOutputDue) {
    const RouteOutput& route = s.route;
    if (!routeOutputDue || s.monitor.turnFlag) return;
    // Nothing to transfer without a route; the route-cleared output covers that.
    if (route.routeId == 0 || route.count <= 0) return;
    requests_.routeOutputCountdown.store(60);
    const int first = s.monitor.toWaypoint - 1 < 0 ? 0 : s.monitor.toWaypoint - 1;

    batch_.Clear();
    char rte[160];
    int rteLength = std::snprintf(rte, sizeof rte, "$EIRTE,1,1,w,Rt,");
    for (int i = first; i < first + kTransferWaypoints && route.Has(i); ++i) {
        const double latDeg = nrm2deg(route.wp[i].lat);
        const double lonDeg = nrm2deg(route.wp[i].lon);
        const DegreesMinutes lat = SplitDegrees(latDeg);
        const DegreesMinutes lon = SplitDegrees(lonDeg);
        batch_.Add("$EIWPL,%02d%06.3f,%1c,%03d%06.3f,%1c,%d", lat.degrees, lat.minutes, latDeg > 0 ? 'N' : 'S',
                   lon.degrees, lon.minutes, lonDeg > 0 ? 'E' : 'W', i + 1);
        rteLength += std::snprintf(rte + rteLength, sizeof rte - static_cast<std::size_t>(rteLength), "%d,", i + 1);
    }
    batch_.AddText(rte);
    WriteToXmitPorts(s, kXmitRoute);

    if (route.selectedRouteId == kReceivedRouteId) return;
    for (int entry = 1; entry <= kRadarRouteEntries; ++entry) {
        const int i = first + entry - 1;
        batch_.Clear();
        if (route.Has(i)) {
            const DegreesMinutes lat = SplitDegrees(nrm2deg(route.wp[i].lat));
            const DegreesMinutes lon = SplitDegrees(nrm2deg(route.wp[i].lon));
            const bool last = i == route.count - 1 || entry == kRadarRouteEntries;
            double lane;
            if (s.settings.radarXteFix)
                lane = route.LaneNm(i);
            else
                lane = i > 0 ? route.LaneNm(i - 1) : route.defaultLane * 0.01;
            batch_.Add("$PAESW,%02d%06.3f,%1c,%03d%06.3f,%1c,%d,%d,%.2f,%.2f,%1c", lat.degrees, lat.minutes,
                       lat.negative ? 'S' : 'N', lon.degrees, lon.minutes, lon.negative ? 'W' : 'E', i + 1, entry,
                       route.TurnRadiusNm(i), lane, last ? 'L' : 'A');
        } else {
            batch_.Add("$PAESW,,,,,,%d,,,V", entry);
        }
        RouteSentenceOut(s);
    }
}

// ---- 9: route summary of a received route ----

void NmeaOutputComposer::RouteSummary(const OutputState& s, bool routeOutputDue) {
    const RouteOutput& route = s.route;
    if (route.selectedRouteId != kReceivedRouteId) return;
    if (!routeOutputDue && route.state != 3) return;
    batch_.Clear();
    batch_.Add("$PAESC,%s,%.1f,%.2f,%.2f,%.1f,L", s.ownShip.positionText, route.Has(0) ? route.wp[0].legCourse : 0.0f,
               route.TurnRadiusNm(1), route.Has(0) ? route.wp[0].legLength : 0.0f,
               route.Has(1) ? route.wp[1].legCourse : 0.0f);
    RouteSentenceOut(s);
}

// ---- 10: route cleared ----

void NmeaOutputComposer::RouteCleared(const OutputState& s) {
    if (requests_.routeOutputCountdown.load() < 0 || s.monitor.turnFlag || s.route.routeId != 0) return;
    requests_.routeOutputCountdown.store(-1);
    batch_.Clear();
    batch_.AddText("$EIRTE,1,1,w,,");
    WriteToXmitPorts(s, kXmitRoute);
    for (int entry = 1; entry <= kRadarRouteEntries; ++entry) {
        batch_.Clear();
        batch_.Add("$PAESW,,,,,,%d,,,V", entry);
        RouteSentenceOut(s);
    }
    batch_.Clear();
    batch_.AddText("$PAESC,,,,,,,,,N");
    RouteSentenceOut(s);
}

// ---- 11: NAVTEX receiver ----

void NmeaOutputComposer::NavtexReceiver(const OutputState& s) {
    const int portNumber = s.settings.SensorPort(kNavtexPortFunction);
    if (portNumber < 1 || portNumber > kSerialPortCount) return;
    batch_.Clear();
    if (requests_.navtexQuery.exchange(false)) batch_.AddText("$EICRQ,NRM");
    if (s.settings.ntSendZdaRmc && s.navtexReceiverPort >= 0 && s.navtexReceiverPort < kSerialPortCount) {
        const OwnShipOutput& own = s.ownShip;
        batch_.Add("$EIZDA,%02d%02d%02d.00,%02d,%02d,%d,%d", own.utcHours, own.utcMinutes, own.utcSeconds,
                   s.clock.localDay, s.clock.localMonth0 + 1, 2000 + s.clock.localYear2, s.settings.timeZone / 6);
        BuildRmc(s, true);
        if (rmcLength_ > 0) batch_.AppendFramed(rmc_, rmcLength_);
    }
    if (links_.ports) WriteBatch(links_.ports->OpenPortByNumber(portNumber));
}

// ---- 12: camera ----

void NmeaOutputComposer::CameraTracking(const OutputState& s) {
    if (s.settings.SensorKind(kCameraFunction) != '#' || !s.cameraTracking || links_.ports == nullptr) return;
    OutputPort* port = links_.ports->OpenPortByNumber(s.settings.SensorPort(kCameraFunction));
    if (port == nullptr) return;
    double distance = 0, bearing = 0;
    const GeoPoint own{s.ownShip.lon, s.ownShip.lat};
    const GeoPoint target{s.cameraLon, s.cameraLat};
    RL_InvPosComputation(own, target, &distance, &bearing);
    double relative = rad2deg(bearing) - s.ownShip.heading;
    while (relative < 0) relative += 360.0;
    while (relative >= 360.0) relative -= 360.0;
    batch_.Clear();
    batch_.Add("$EITTM,00,%.2f,%.1f,R,,,,,,,FLIR,T,,,", distance, relative);
    WriteBatch(port);
}

}  // namespace sensors::output
