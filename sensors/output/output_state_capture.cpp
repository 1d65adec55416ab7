#include "sensors/output/output_state_capture.h"

#include <algorithm>
#include <cstring>

#include "platform/geodesy/geodesy.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "shell/route_types.h"

namespace sensors::output {

namespace {
int32_t Countdown(const int32_t* countdowns, int slots, int slot) {
    return countdowns != nullptr && slot < slots ? countdowns[slot] : -1;
}
}  // namespace

void CaptureOwnShip(const sensors::OwnShipState& own, const int32_t* countdowns, int slots, OwnShipOutput& out) {
    out.cog = own.cog;
    out.sog = own.sog;
    out.heading = own.heading;
    out.headingCountdown = own.headingAge;
    out.rateOfTurn = own.rateOfTurn;
    out.statusBits = static_cast<int32_t>(own.conningStatusWord);
    out.waterSpeed = own.waterSpeed;
    out.groundSpeedLong = own.groundSpeedLong;
    out.groundSpeedBow = own.groundSpeedTrans;
    out.groundSpeedStern = own.sternGroundSpeedTrans;
    out.depth = own.depth;
    out.trueWindDirection = own.trueWindDirection;
    out.trueWindSpeed = own.trueWindSpeed;
    out.relativeWindAngle = own.relativeWindAngle;
    out.relativeWindSpeed = own.relativeWindSpeed;
    out.rudderAngle = own.rudderAngle1;
    std::memcpy(out.positionText, own.positionText, sizeof out.positionText);
    out.positionText[sizeof out.positionText - 1] = '\0';
    out.lon = own.ownPosition.lon;
    out.lat = own.ownPosition.lat;
    out.latitudeDeg = own.ownPositionValid ? nrm2deg(own.ownPosition.lat) : 90.0;
    out.fixQuality = own.fixQuality;
    const int source = std::clamp(own.primaryPositionSource, 0, 1);
    out.satellites = own.positionSource[source].satellites;
    out.utcHours = own.utcTime.hours;
    out.utcMinutes = own.utcTime.minutes;
    out.utcSeconds = own.utcTime.seconds;
    out.sensorYear = own.utcTime.year;
    out.sensorMonth = own.utcTime.month;
    out.sensorDay = own.utcTime.day;
    out.sensorDateCountdown = Countdown(countdowns, slots, shell::kTimeoutTimeDate);
    out.position1Countdown = Countdown(countdowns, slots, shell::kTimeoutPosition1);
    out.position2Countdown = Countdown(countdowns, slots, shell::kTimeoutPosition2);
    out.cogSog1Countdown = Countdown(countdowns, slots, shell::kTimeoutCogSog1);
    out.cogSog2Countdown = Countdown(countdowns, slots, shell::kTimeoutCogSog2);
}

void CaptureRoute(const shell::R_typ& route, RouteOutput& out) {
    out.routeId = route.routeId;
    out.count = std::clamp(route.count, 0, kRouteWaypointSlots);
    out.state = route.mode;
    out.defaultSpeed = route.defaultSpeed;
    out.defaultLane = route.defaultLane;
    out.defaultTurnRadius = route.defaultTurnRadius;
    for (int i = 0; i < out.count; ++i) {
        const shell::WP_typ& w = route.wp[i];
        RouteWaypointOutput& o = out.wp[i];
        o.lon = w.lon;
        o.lat = w.lat;
        o.legCourse = w.legCourse;
        o.legLength = w.legDistance;
        o.speed = w.speed;
        o.lane = w.lane;
        o.turnRadius = w.turnRadius;
    }
}

}  // namespace sensors::output
