#include "shell/cycles/initial_settings.h"

#include <cstddef>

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

EndOfTrackWarnings EndOfTrackWarningTimes(int tcWarning, int tcApType) {
    static constexpr int kEarly[] = {120, 180, 240, 300};       // types 0 and 1
    static constexpr int kEarlyFinal[] = {30, 40, 50, 60};
    static constexpr int kLaterTypes[] = {240, 300, 360, 180};  // types 2 and up
    const bool known = tcWarning >= 1 && tcWarning <= 4;
    const std::size_t i = known ? static_cast<std::size_t>(tcWarning - 1) : 0;
    if (tcApType >= 2) return {known ? kLaterTypes[i] : 180, 30};
    return known ? EndOfTrackWarnings{kEarly[i], kEarlyFinal[i]} : EndOfTrackWarnings{60, 30};
}

int16_t StartTimeZone(int16_t stored, int32_t biasMinutes) {
    if (int32_t{stored} * 10 == biasMinutes) return stored;
    return static_cast<int16_t>(biasMinutes / 10);
}

}  // namespace cycles
