#include "shell/cycles/initial_settings.h"

#include <algorithm>

#include "shell/text/ship_time.h"

namespace cycles {

namespace {

constexpr int16_t kUnsetLength = 20;  // m
constexpr int16_t kUnsetBeam = 5;     // m

int64_t StartTime(double& dateTime) {
    dateTime = StartDate(dateTime);
    double day = dateTime;
    return shell::text::DateToTimeT(day);
}

}  // namespace

void StartShipDimensions(shell::SettingsRecord& s) {
    if (s.boatLength <= 0) s.boatLength = kUnsetLength;
    if (s.boatWidth <= 0) s.boatWidth = kUnsetBeam;
    s.connBow = std::min(s.connBow, s.boatLength);
    s.gpsBow1 = std::min(s.gpsBow1, s.boatLength);
    s.gpsStbd1 = std::min(s.gpsStbd1, s.boatWidth);
}

double StartDate(double dateTime) {
    // Written so that a value that is not a number is outside as well.
    return dateTime >= kFirstStartDate && dateTime <= kLastStartDate ? dateTime : kFirstStartDate;
}

SelectionTimes StartSelectionDates(shell::SettingsRecord& s) {
    SelectionTimes t;
    t.trackFrom = StartTime(s.trkSelFrom);
    t.trackTo = StartTime(s.trkSelTo);
    t.trackAfter = StartTime(s.trkSelAfter);
    t.trackStart = t.trackAfter;
    t.objectFrom = StartTime(s.objSelFrom);
    t.objectTo = StartTime(s.objSelTo);
    t.objectAfter = StartTime(s.objSelAfter);
    return t;
}

void TakeTrackControlStandards(shell::SettingsRecord& s) {
    s.wpSpdStd = static_cast<int16_t>(s.tcSpdStd * 10);
    s.wpIndexStd = s.tcIndexStd;
    s.wpTurnStd = static_cast<int16_t>(s.tcTurnStd * 10);
    s.infoLane = 1;
}

void RaiseWaypointStandards(shell::SettingsRecord& s) {
    if (s.wpSpdStd < 1) s.wpSpdStd = kStandardSpeedFloor;
    if (s.wpIndexStd < 1) s.wpIndexStd = kStandardLaneFloor;
    if (s.wpTurnStd < 1) s.wpTurnStd = kStandardTurnFloor;
}

void GiveRouteStandards(shell::R_typ& route, const shell::SettingsRecord& s) {
    if (route.routeId != 0 && !route.loadPending) return;
    route.defaultSpeed = s.wpSpdStd;
    route.defaultLane = s.wpIndexStd;
    route.defaultTurnRadius = s.wpTurnStd;
    route.routeZoomStep = kRouteStartZoomStep;
}

}  // namespace cycles
