#pragma once

// Settings the start brings into range before the windows show them: the
// ship's dimensions with the antenna and conning positions on board, the
// dates of the data transfer and of the track and object selections, and
// the waypoint standards every route takes when it carries none of its own.
// A value brought into range is an ordinary setting from then on and is
// written back with the next save.

#include <cstdint>

#include "shell/route_types.h"
#include "shell/settings_block.h"

namespace cycles {

// Date-times the start accepts for a stored date: 1980-01-01 .. 2042-05-14.
// Outside (a date never set reads 0) the date becomes the first of them.
constexpr double kFirstStartDate = 29221.0;
constexpr double kLastStartDate = 52000.0;

// What a waypoint standard below 1 becomes.
constexpr int16_t kStandardSpeedFloor = 100;  // 0.1 kn
constexpr int16_t kStandardLaneFloor = 10;    // 0.01 NM
constexpr int16_t kStandardTurnFloor = 20;    // 0.01 NM

// The zoom step a route starts with (1 : 22,000).
constexpr int16_t kRouteStartZoomStep = 6;

// A ship length or beam never set (or not a length at all) becomes 20 m by
// 5 m; the conning position and antenna 1 are kept on board: neither aft of
// the stern nor further to starboard than the beam.
void StartShipDimensions(shell::SettingsRecord& settings);

// The stored date-time, or the first accepted one when it lies outside.
double StartDate(double dateTime);

// The selection dates as the track and object selections read them: the C
// time of the start of each date (local time). The day after which tracks
// are shown is kept twice: the day start and the track start of a span.
struct SelectionTimes {
    int64_t trackFrom = 0, trackTo = 0, trackAfter = 0, trackStart = 0;
    int64_t objectFrom = 0, objectTo = 0, objectAfter = 0;
};
// Brings the six selection dates into range, in the settings, and gives
// their times.
SelectionTimes StartSelectionDates(shell::SettingsRecord& settings);

// With the autopilot function the waypoint standards are the track
// control's ([Setup] tc_spd_std, tc_index_std, tc_turn_std) and the legs'
// information is shown.
void TakeTrackControlStandards(shell::SettingsRecord& settings);

// Each waypoint standard below 1 raised to its floor.
void RaiseWaypointStandards(shell::SettingsRecord& settings);

// A route the start finds without a route of its own loaded takes the
// standards as its defaults and the start zoom step. A loaded route keeps
// the defaults it was stored with.
void GiveRouteStandards(shell::R_typ& route, const shell::SettingsRecord& settings);

// When route monitoring warns of the track's end, in seconds before it, by
// [Setup] tc_warning (1..4, else the shortest) and the autopilot type
// tc_ap_type (types 2 and up warn earlier and finally at 30 s).
struct EndOfTrackWarnings {
    int firstSeconds = 60;
    int finalSeconds = 30;
};
EndOfTrackWarnings EndOfTrackWarningTimes(int tcWarning, int tcApType);

// The ship's zone (10-minute steps) as the computer's clock has it: a stored
// zone that disagrees with the system's bias (minutes, UTC = local + bias)
// becomes the bias in 10-minute steps, truncated toward 0.
int16_t StartTimeZone(int16_t stored, int32_t biasMinutes);

}  // namespace cycles
