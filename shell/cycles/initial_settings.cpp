#include "shell/cycles/initial_settings.h"

#include "shell/text/ship_time.h"

namespace cycles {

namespace {

constexpr int16_t kUnsetLength = 20;  // m
constexpr int16_t kUnsetBeam = 5;     // m

// The settings record is packed: its fields are taken and given by value,
// never bound to a reference.
int64_t TimeOf(double dateTime) { return shell::text::DateToTimeT(dateTime); }
int16_t AtMost(int16_t value, int16_t limit) { return value < limit ? value : limit; }

}  // namespace

void StartShipDimensions(shell::SettingsRecord& s) {
    if (s.boatLength <= 0) s.boatLength = kUnsetLength;
    if (s.boatWidth <= 0) s.boatWidth = kUnsetBeam;
    s.connBow = AtMost(s.connBow, s.boatLength);
    s.gpsBow1 = AtMost(s.gpsBow1, s.boatLength);
    s.gpsStbd1 = AtMost(s.gpsStbd1, s.boatWidth);
}

double StartDate(double dateTime) {
    // Written so that a value that is not a number is outside as well.
    return dateTime >= kFirstStartDate && dateTime <= kLastStartDate ? dateTime : kFirstStartDate;
}

SelectionTimes StartSelectionDates(shell::SettingsRecord& s) {
    s.trkSelFrom = StartDate(s.trkSelFrom);
    s.trkSelTo = StartDate(s.trkSelTo);
    s.trkSelAfter = StartDate(s.trkSelAfter);
    s.objSelFrom = StartDate(s.objSelFrom);
    s.objSelTo = StartDate(s.objSelTo);
    s.objSelAfter = StartDate(s.objSelAfter);
    SelectionTimes t;
    t.trackFrom = TimeOf(s.trkSelFrom);
    t.trackTo = TimeOf(s.trkSelTo);
    t.trackAfter = TimeOf(s.trkSelAfter);
    t.trackStart = t.trackAfter;
    t.objectFrom = TimeOf(s.objSelFrom);
    t.objectTo = TimeOf(s.objSelTo);
    t.objectAfter = TimeOf(s.objSelAfter);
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
