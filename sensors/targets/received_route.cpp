#include "sensors/targets/received_route.h"

#include "platform/geodesy/geodesy.h"
#include "sensors/targets/field_rules.h"
#include "sensors/targets/sentence_fields.h"

namespace targets {

namespace {

// The number at the start of a field ("012" 12, "7A" 7); 0 when none.
int32_t LeadingNumber(std::string_view f) {
    int32_t value = 0;
    std::size_t i = 0;
    for (; i < f.size() && i < 9 && f[i] >= '0' && f[i] <= '9'; ++i) value = value * 10 + (f[i] - '0');
    return value;
}

// "ddmm.mm" (or "dddmm.mm") in degrees; false when malformed or the minutes
// are 60 or more.
bool Degrees(std::string_view f, std::size_t degreeDigits, double& degrees) {
    using namespace rules;
    if (f.size() < degreeDigits + 2 || NotNumber(f, false) || f.find('.') < degreeDigits + 2) return false;
    const double minutes = Number(f.substr(degreeDigits));
    if (minutes >= 60.0) return false;
    degrees = static_cast<double>(Integer(f.substr(0, degreeDigits))) + minutes / 60.0;
    return true;
}

}  // namespace

bool HandleWPL(std::string_view sentence, shell::R_typ& route) {
    SentenceFields f;
    if (!SplitValidated(sentence, 10, 80, 5, f)) return false;
    double lat = 0, lon = 0;
    if (!Degrees(f[0], 2, lat) || (f[1] != "N" && f[1] != "S") || !Degrees(f[2], 3, lon) ||
        (f[3] != "E" && f[3] != "W"))
        return false;
    const int32_t number = LeadingNumber(f[4]);
    if (number < 1 || number > kMaxReceivedWaypoint) return false;
    // The equator and latitudes beyond 85 degrees are not taken.
    if (!(lat > 0.0 && lat <= 85.0) || lon > 180.0) return false;
    if (f[1] == "S") lat = -lat;
    if (f[3] == "W") lon = -lon;
    shell::WP_typ& wp = route.wp[number];
    wp.lon = deg2nrm(lon);
    wp.lat = deg2nrm(lat);
    return true;
}

bool HandleRTE(std::string_view sentence, ReceivedRouteState& state) {
    SentenceFields f;
    if (!SplitValidated(sentence, 10, 80, 4, f)) {
        ++state.rejected;
        return false;
    }
    for (int32_t& n : state.list) n = 0;
    for (int i = 0; i < kReceivedRouteEntries && 4 + i < f.count; ++i) {
        const std::string_view name = f[4 + i];
        if (name.empty() || name[0] < '0' || name[0] > '9') break;
        state.list[i] = LeadingNumber(name);
    }
    state.delay = kReceivedRouteDelaySeconds;
    return true;
}

bool ReceivedRouteTick(ReceivedRouteState& state, int32_t routeState, shell::R_typ& route, const RouteDefaults& defaults,
                       const shell::geometry::TurnContext& turns, bool& routeChanged) {
    if (state.delay <= 0) return false;
    if (routeState > 0) {
        state.delay = 0;
        return false;
    }
    if (--state.delay > 0) return false;
    AssembleReceivedRoute(state, route, defaults, turns, routeChanged);
    return true;
}

void AssembleReceivedRoute(const ReceivedRouteState& state, shell::R_typ& route, const RouteDefaults& defaults,
                           const shell::geometry::TurnContext& turns, bool& routeChanged) {
    route.count = 0;
    route.criticalPointCount = 0;
    shell::WP_typ copies[kReceivedRouteEntries];
    int entries = 0;
    for (; entries < kReceivedRouteEntries; ++entries) {
        const int32_t n = state.list[entries];
        if (n < 1 || n > kMaxReceivedWaypoint) break;
        copies[entries] = route.wp[n];
    }
    for (int i = 0; i < entries; ++i) {
        ++route.count;
        route.wp[i] = copies[i];
        if (i > 0) {
            double distance = 0, course = 0;
            shell::geometry::RhumbDistBearing(&distance, &course, shell::ChartPoint{route.wp[i].lon, route.wp[i].lat},
                             shell::ChartPoint{route.wp[i - 1].lon, route.wp[i - 1].lat});
            route.wp[i - 1].legDistance = static_cast<float>(distance);
            route.wp[i - 1].legCourse = static_cast<float>(course);
        }
        shell::WP_typ& wp = route.wp[i];
        wp.speed = 0;
        wp.lane = 0;
        wp.turnRadius = 0;
        wp.delay = 0;
        wp.noTurn = 1;
    }
    // The turns are computed with the defaults the route will carry.
    route.defaultTurnRadius = defaults.turnRadius;
    route.defaultLane = defaults.lane;
    route.defaultSpeed = defaults.speed;
    for (int i = 0; i < kReceivedRouteEntries; ++i) shell::geometry::ComputeWheelOver(&route, i, turns);
    shell::geometry::RouteFlagOpenWaypoint(&route);
    for (int i = 0; i < kReceivedRouteEntries; ++i) shell::geometry::ComputeLegLength(&route, i);
    route.routeId = shell::geometry::kExternalRouteId;
    routeChanged = true;
}

}  // namespace targets
