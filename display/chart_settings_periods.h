#pragma once

// The two period lists of the chart-settings panel: the date-dependent
// display (today up to a month ahead, the routes' span, or a custom range)
// and the update review (a day up to a year back, or a custom range), their
// item texts from the language words, and turning the chosen periods into
// the dates the catalogue stores, so the periods move with the calendar.

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace display {

class TMapConfig;

constexpr int kPeriodItems = 11;
constexpr int kRoutePeriodItem = 9, kCustomPeriodItem = 10;

// The words of the lists, as the language file gives them ("27t1".."27t11",
// "30t1", "30t2"); the defaults are the built-in texts.
struct PeriodWords {
    std::string today = "today", ahead = "ahead", routeRange = "route date range", customRange = "custom date range";
    std::string day = "day", days = "days", week = "week", weeks = "weeks", month = "month", months = "months";
    std::string year = "year", off = "off", back = "back";
};

// The words of the language file's "ChartSettings" section; a key the file
// lacks (empty text) keeps the built-in word.
PeriodWords PeriodWordsFrom(const std::function<std::string(const char* key)>& text);

std::array<std::string, kPeriodItems> DateDependentItems(const PeriodWords& words);
std::array<std::string, kPeriodItems> UpdateReviewItems(const PeriodWords& words);

struct DayRange {
    double start = 0, stop = 0;  // days since 30 December 1899, whole days
};

// The dates of a date-dependent item on a day; the route item takes the
// routes' span (whole days) when there is one, else today; nothing for the
// custom item (its dates are the mariner's).
std::optional<DayRange> DateDependentPeriod(int item, double today, std::optional<DayRange> routeSpan);
// The dates of an update-review item; nothing for "off" and the custom item.
std::optional<DayRange> UpdateReviewPeriod(int item, double today);

struct PeriodUpdate {
    bool changed = false;
    bool dateDependentChanged = false;  // the shown route is to be checked again
};
// Stores the dates of the two chosen periods in the catalogue where they
// moved (settings 28, 29 and 31, 32).
PeriodUpdate UpdateDateDependentRange(TMapConfig& config, double now, std::optional<DayRange> routeSpan);

// "Display not real time" clicked: a date-dependent range that today lies
// outside of is stretched to today, the route range first becoming a custom
// range with the routes' span (the stored range without one). False when
// no range is chosen.
bool ExtendViewingDateRange(TMapConfig& config, double now, std::optional<DayRange> routeSpan);

}  // namespace display
