#include "routemonitor/monitor_panel_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "routemonitor/route_math.h"
#include "shell/text/text_formats.h"

namespace routemonitor {

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[96];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The notes of the target or, when empty, of the next stop, without the
// chart-scale note.
std::string WaypointInfo(const shell::R_typ& route, const MonitorState& state) {
    const shell::WP_typ& target = WaypointAt(route, state.fromWaypoint);
    std::string text = target.name.empty() ? WaypointAt(route, state.toWaypoint).name : target.name;
    if (!text.empty() && target.chartScale > 0) {
        const std::string scale = Format("Scale 1:%d", target.chartScale);
        const std::size_t at = text.find(scale);
        if (at != std::string::npos) text.erase(at, scale.size());
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    }
    return text;
}

}  // namespace

std::string FormatPanelDistance(double nm) {
    if (nm > 100) return Format("%0.f", nm);
    if (nm > 10) return Format("%0.1f", nm);
    return Format("%0.2f", nm);
}

void FormatCrossTrack(double nm, std::string& text, std::string& unit) {
    const double x = std::fabs(nm);
    if (x < 0.5) {
        text = Format("%.f", x * 1852.0);
        unit = "m";
    } else if (x < 1.0) {
        text = Format("%.3f", x);
        unit = "NM";
    } else if (x < 10.0) {
        text = Format("%.2f", x);
        unit = "NM";
    } else {
        text = Format("%.1f", x);
        unit = "NM";
    }
}

MonitorPanelTexts BuildPanelTexts(const shell::R_typ& route, MonitorState& state, const MonitorResults& results,
                                  const OwnShipInput& own, const MonitorSettings& settings,
                                  const PanelOptions& options) {
    MonitorPanelTexts t;
    const int last = std::clamp(route.count, 1, shell::kRouteMaxWaypoints) - 1;
    const int target = std::max(state.fromWaypoint, 1);
    const int stop = std::min(state.toWaypoint, shell::kRouteMaxWaypoints - 1);
    const bool finalStop = stop == last;
    t.wpEta = finalStop ? options.finalWaypointText : Format("wp %d", stop + 1);
    // The speed to go only where the next stop has a required arrival time.
    const char* kind = options.speedToGoDisplay && results.speedToGo >= 0 ? "STG" : "ETA";
    t.etaLabel = finalStop ? Format("FINAL WP %s", kind) : Format("WP %d %s", stop + 1, kind);

    if (state.toWaypoint != state.toWaypointShown && state.toWaypoint > 0) {
        state.toWaypointShown = state.toWaypoint;
        t.waypointInfoChanged = true;
        t.waypointInfo = WaypointInfo(route, state);
        state.waypointInfoShown = !t.waypointInfo.empty();
        if (t.waypointInfo.empty())
            t.waypointInfo = route.routeId == 0xFFFF ? options.temporaryRouteText : std::string(route.name);
    }

    t.distanceToGo = FormatPanelDistance(results.distanceToGo);
    const bool wol = options.trackControlAvailable || options.trackCourseAsCts || state.inTurn;
    t.ctsCaption = Format(wol ? "To WOL %d " : "To WOP %d ", target + 1);
    t.toCaption = Format("To %d", target + 1);
    t.cts = Format("%05.1f\xB0", static_cast<double>(results.shownCourseToSteer));
    t.ctsShort = Format("%03.0f", static_cast<double>(results.shownCourseToSteer));
    const bool lastLeg = results.nextLegCourse < 0;
    const double next = results.nextLegCourse;
    t.nextCourse = lastLeg ? "---" : Format("%05.1f \xB0", next);
    t.nextCourseLarge = lastLeg ? "---" : Format("%03.0f\xB0", next);
    t.nextCourseShort = lastLeg ? "---" : Format("%03.0f", next);
    t.rateOfTurn = Format("%d", static_cast<int>(WaypointAt(route, target).rateOfTurn * 0.1 + 0.5));
    t.distanceToWol = FormatPanelDistance(results.distanceToWheelOver);
    const shell::WP_typ& wp = WaypointAt(route, target);
    t.distanceBeyondWol = FormatPanelDistance(results.distanceToWheelOver + wp.turnArc + wp.legLength);

    const bool noSpeed = own.sog <= 0 && options.etaActualSpeed;
    if (noSpeed) {
        t.timeToGo = shell::text::kUnknownTimeToGo;
        t.timeToGoClock = "..............";
    } else {
        t.timeToGo = shell::text::FormatTimeToGo(results.distanceToWheelOver, own.sog, false);
        t.timeToGoClock = shell::text::FormatTimeToGoClock(results.distanceToWheelOver, own.sog);
    }
    if (results.speedToGo >= 0 || (options.etaActualSpeed && settings.requiredArrivalWaypoint >= 0 &&
                                   settings.requiredArrivalWaypoint == state.toWaypoint)) {
        t.etaIsSpeedToGo = true;
        if (results.speedToGo >= 0) {
            const std::time_t at = static_cast<std::time_t>(settings.requiredArrivalTime);
            std::tm tm{};
            gmtime_r(&at, &tm);
            t.eta = Format("%02d:%02d   %.1f kt", tm.tm_hour, tm.tm_min, results.speedToGo);
        } else {
            t.eta = "---";
        }
    } else if (noSpeed) {
        t.eta = shell::text::kUnknownTimeToGo;
    } else if (results.eta > 0) {
        const std::time_t at = static_cast<std::time_t>(results.eta);
        std::tm tm{};
        gmtime_r(&at, &tm);
        t.eta = Format("%02d.  %02d:%02d", tm.tm_mday, tm.tm_hour, tm.tm_min);
    } else {
        t.eta = "---";
    }
    FormatCrossTrack(results.crossTrack, t.crossTrack, t.crossTrackUnit);
    const double dev = results.courseDeviation;
    t.deviation = std::fabs(dev) < 10 ? Format("%.1f \xB0", dev) : Format("%.f \xB0", dev);
    t.deviationDegrees = results.courseDeviation;
    const int lane = LaneHundredths(route, target - 1);
    t.crossTrackBar =
        lane == 0 ? 1.0f : static_cast<float>(std::clamp(results.crossTrack * 100.0 / lane, -1.0, 1.0));
    return t;
}

}  // namespace routemonitor

namespace routemonitor {

MonitorPanelTexts NoPositionPanelTexts(const shell::R_typ& route, const MonitorState& state,
                                       const PanelOptions& options) {
    MonitorPanelTexts t;
    t.noPosition = true;
    const int last = std::clamp(route.count, 1, shell::kRouteMaxWaypoints) - 1;
    const int target = std::max(state.fromWaypoint, 1);
    const int stop = std::min(state.toWaypoint, shell::kRouteMaxWaypoints - 1);
    t.wpEta = stop == last ? options.finalWaypointText : Format("wp %d", stop + 1);
    t.etaLabel = stop == last ? std::string("FINAL WP ETA") : Format("WP %d ETA", stop + 1);
    const bool wol = options.trackControlAvailable || options.trackCourseAsCts || state.inTurn;
    t.ctsCaption = Format(wol ? "To WOL %d " : "To WOP %d ", target + 1);
    t.toCaption = Format("To %d", target + 1);
    for (std::string* figure : {&t.distanceToGo, &t.cts, &t.ctsShort, &t.nextCourse, &t.nextCourseLarge,
                                &t.nextCourseShort, &t.rateOfTurn, &t.distanceToWol,
                                &t.distanceBeyondWol, &t.timeToGo, &t.timeToGoClock, &t.eta, &t.crossTrack,
                                &t.deviation})
        *figure = "---";
    return t;
}

}  // namespace routemonitor
