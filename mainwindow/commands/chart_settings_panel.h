#pragma once

// The chart settings panel as plain values: which display-configuration value
// each control changes, the date-dependent and update date ranges picked on
// it, and the typed contour depths. Today kept inside the range is
// display::ExtendViewingDateRange.

#include <optional>
#include <string>
#include <string_view>

namespace mainwindow::chartsettings {

// The configuration value a control of the panel changes; nothing for another name.
std::optional<int> ValueOfControl(std::string_view control);

constexpr int kShallowContour = 25, kDeepContour = 26;
constexpr int kDateDependentMode = 27, kDateDependentStart = 28, kDateDependentStop = 29;
constexpr int kUpdateMode = 30, kUpdateStart = 31, kUpdateStop = 32;
constexpr int kFourShades = 33;
constexpr int kRouteDateRange = 9, kCustomDateRange = 10;

// A date range in days; a picked start after the stop (or stop before start) moves the other end.
struct DateRange {
    double start = 0, stop = 0;
};
void PickStart(DateRange& range, double day);
void PickStop(DateRange& range, double day);

// A typed contour depth, whole metres, negative counts as 0.
std::optional<int> ParseContour(const std::string& text);

}  // namespace mainwindow::chartsettings
