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

// Where a parameter row's curve legends go in its legend cell (edges in
// pixels, right and bottom exclusive). The main curve takes the cell less a
// 15-pixel strip on the left, where the direction's legend stands; with the
// periods shown, a wave row's main curve takes the upper half and its
// period the lower half. Rain and snow sit a little lower.
struct LegendBox {
    int series = 0;  // index into the row's series
    int left = 0, top = 0, right = 0, bottom = 0;
};
std::vector<LegendBox> LegendBoxes(const TWGraphParam& row, bool periodsShown, int left, int top, int right,
                                   int bottom);

// The widths of the legend panel and the value column: wider for each
// ticked "(Periods)" (20 pixels) and "(Rel.Dir)" (25 pixels) switch.
struct ParamGridWidths {
    int panel = 237;
    int valueColumn = 88;
};
ParamGridWidths ParamWidths(const std::vector<TWGraphParam>& rows);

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
