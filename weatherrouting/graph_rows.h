#pragma once

// The graph page's parameter rows: one per weather layer the graph can
// draw, with its series, then the "(Rel.Dir)" and "(Periods)" switches.

#include <optional>
#include <string>
#include <vector>

#include "weatherrouting/weather_records.h"

namespace SWRouting {

// Rows for the layers; a layer ticked in `previous` stays ticked, "Wind"
// and "Total Waves" start ticked.
std::vector<TWGraphParam> BuildParamRows(const std::vector<TWParam>& layers, const std::vector<TWGraphParam>& previous,
                                         bool relativeDirections, bool showPeriods);

// The graph's time axis: days shown (1 to 15), the axis step and the date
// label format, by the width of the graph in pixels.
struct GraphDays {
    int days = 1;
    int step = 1;
    std::string labelFormat;
};
GraphDays GraphDaysFor(int days, int graphWidth);
// The days that show a span of data: whole days up, 1 to 15.
int DaysForSpan(double spanDays);

// The unit the graph shows an attribute in, by the default unit of its class.
std::string GraphUnitName(int attributeCode);

// What the graph holds under its cursor for one parameter row: each
// value only when it could be read.
struct CursorReadings {
    std::optional<double> main, period, direction;
};
// The value cell of a parameter row: the value in the row's unit, the
// wave period when the periods show, the direction when relative
// directions are on (mode 0 0..360, 1 -180..180, 2 starboard/port); empty
// when the value is missing or no forecast. `format` is the main series'
// value format ("%.1f").
std::string CursorCellText(const TWGraphParam& row, const std::string& format, const CursorReadings& readings,
                           bool periodsShown, bool relativeDirections, int directionMode);

}  // namespace SWRouting
