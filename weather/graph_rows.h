#pragma once

// The rows of the weather window's value grid beside the graph: one per
// loaded parameter the graph can show (its curves, caption, unit and check
// box), then the option rows "(Rel.Dir)" and "(Periods)"; which curves the
// ticked rows show; and the texts of the read-outs at the graph's time
// cursor and at the chart cursor. The window draws the grid; this decides.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "weather/weather_records.h"

namespace weather {

inline constexpr const char* kRelDirRow = "(Rel.Dir)";
inline constexpr const char* kPeriodsRow = "(Periods)";

bool IsOptionRow(const TWGraphParam& row);

// Rows for `params` in their order; a row ticked in `old` stays ticked (by
// class); wind, total waves and the alarm zone are always ticked; option
// rows start unticked. `unitText` names a class's display unit.
std::vector<TWGraphParam> BuildGraphRows(const std::vector<TWParam>& params, const std::vector<TWGraphParam>& old,
                                         const std::function<std::string(int32_t paramClass)>& unitText);

// Every curve a row can show, and which of them the ticked rows show; a
// wave period only while "(Periods)" is ticked.
const std::vector<std::pair<int32_t, int32_t>>& AllGraphSeries();
std::vector<std::pair<int32_t, int32_t>> VisibleGraphSeries(const std::vector<TWGraphParam>& rows);
bool PeriodsTicked(const std::vector<TWGraphParam>& rows);

// The alarm zone's state as text; none (leave the cell) for 4 and above.
std::optional<std::string> AlarmZoneText(double state);
// A direction relative to the course, e.g. "170° S" (starboard) or "170° P".
std::string RelativeDirectionText(double direction);
// `format` is the curve's one-value printf format ("%.1f"); anything else
// is refused (none). The unit follows after a space.
std::optional<std::string> FormatValue(const std::string& format, double value, const std::string& unit);

// What the read-outs ask of the graph: a curve's value under the time
// cursor (false when none) and its value format (empty when none).
struct GraphReader {
    std::function<bool(int32_t paramClass, int32_t metric, double* value)> valueUnderCursor;
    std::function<std::string(int32_t paramClass, int32_t metric)> format;
};

// Column 2 at the graph's time cursor, one entry per row; none leaves the
// cell as it is.
std::vector<std::optional<std::string>> GraphCursorTexts(const std::vector<TWGraphParam>& rows,
                                                         const GraphReader& graph, bool relativeDirections);
// Column 2 from the rows' values at the chart cursor (display units).
std::vector<std::optional<std::string>> ChartCursorTexts(const std::vector<TWGraphParam>& rows,
                                                         const GraphReader& graph);

// The graph's period: days clamped to 1..10, and the time axis' step for
// them (a full-window graph has room for finer steps).
int GraphDays(int days);
int GraphDaysStep(int days, bool fullGraph);
// "Weather Graph YYMMDD-HHMM.jpg" for a local time.
std::string GraphImageName(int year, int month, int day, int hour, int minute);

}  // namespace weather
