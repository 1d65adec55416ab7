#include "display/chart_settings_periods.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "display/map_config.h"

namespace display {

namespace {

struct Period {
    int count;      // the figure of the item text
    int unit;       // 0 day, 1 week, 2 month, 3 year
    int days;
};
constexpr Period kAhead[] = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {5, 0, 5}, {1, 1, 7}, {2, 1, 14}, {1, 2, 30}};
constexpr Period kBack[] = {{1, 0, 1},  {1, 1, 7},  {2, 1, 14},  {3, 1, 21},  {1, 2, 30},
                            {2, 2, 60}, {3, 2, 90}, {6, 2, 180}, {1, 3, 365}};

std::string Item(const Period& p, const PeriodWords& w, const std::string& direction) {
    const std::string* const singular[] = {&w.day, &w.week, &w.month, &w.year};
    const std::string* const plural[] = {&w.days, &w.weeks, &w.months, &w.year};
    const std::string& unit = p.count == 1 ? *singular[p.unit] : *plural[p.unit];
    return std::to_string(p.count) + " " + unit + " " + direction;
}

}  // namespace

PeriodWords PeriodWordsFrom(const std::function<std::string(const char* key)>& text) {
    PeriodWords w;
    if (!text) return w;
    const std::pair<const char*, std::string*> keys[] = {
        {"27t1", &w.today}, {"27t2", &w.ahead},  {"27t3", &w.routeRange}, {"27t4", &w.customRange},
        {"27t5", &w.day},   {"27t6", &w.days},   {"27t7", &w.week},       {"27t8", &w.weeks},
        {"27t9", &w.month}, {"27t10", &w.months}, {"27t11", &w.year},     {"30t1", &w.off},
        {"30t2", &w.back},
    };
    for (const auto& [key, word] : keys)
        if (std::string t = text(key); !t.empty()) *word = std::move(t);
    return w;
}

std::array<std::string, kPeriodItems> DateDependentItems(const PeriodWords& words) {
    std::array<std::string, kPeriodItems> items;
    items[0] = words.today;
    for (int i = 0; i < 8; ++i) items[static_cast<std::size_t>(i + 1)] = Item(kAhead[i], words, words.ahead);
    items[kRoutePeriodItem] = words.routeRange;
    items[kCustomPeriodItem] = words.customRange;
    return items;
}

std::array<std::string, kPeriodItems> UpdateReviewItems(const PeriodWords& words) {
    std::array<std::string, kPeriodItems> items;
    items[0] = words.off;
    for (int i = 0; i < 9; ++i) items[static_cast<std::size_t>(i + 1)] = Item(kBack[i], words, words.back);
    items[kCustomPeriodItem] = words.customRange;
    return items;
}

std::optional<DayRange> DateDependentPeriod(int item, double today, std::optional<DayRange> routeSpan) {
    today = std::floor(today);
    if (item == kCustomPeriodItem || item < 0 || item > kCustomPeriodItem) return std::nullopt;
    if (item == kRoutePeriodItem) {
        if (routeSpan) return DayRange{std::floor(routeSpan->start), std::floor(routeSpan->stop)};
        return DayRange{today, today};
    }
    return DayRange{today, today + (item == 0 ? 0 : kAhead[item - 1].days)};
}

std::optional<DayRange> UpdateReviewPeriod(int item, double today) {
    today = std::floor(today);
    if (item <= 0 || item >= kCustomPeriodItem) return std::nullopt;
    return DayRange{today - kBack[item - 1].days, today};
}

PeriodUpdate UpdateDateDependentRange(TMapConfig& config, double now, std::optional<DayRange> routeSpan) {
    PeriodUpdate result;
    const auto store = [&config, &result](int id, double value) {
        if (config.GetDouble(id) == value) return false;
        config.SetDouble(id, value);
        result.changed = true;
        return true;
    };
    if (const auto p = DateDependentPeriod(config.GetInt(cfg::kDateDepIndex), now, routeSpan)) {
        const bool a = store(cfg::kDateDepDateStart, p->start);
        const bool b = store(cfg::kDateDepDateStop, p->stop);
        result.dateDependentChanged = a || b;
    }
    if (const auto p = UpdateReviewPeriod(config.GetInt(cfg::kUpdRevIndex), now)) {
        store(cfg::kUpdRevDateStart, p->start);
        store(cfg::kUpdRevDateStop, p->stop);
    }
    return result;
}

bool ExtendViewingDateRange(TMapConfig& config, double now, std::optional<DayRange> routeSpan) {
    const int item = config.GetInt(cfg::kDateDepIndex);
    if (item != kRoutePeriodItem && item != kCustomPeriodItem) return false;
    DayRange range{config.GetDouble(cfg::kDateDepDateStart), config.GetDouble(cfg::kDateDepDateStop)};
    if (item == kRoutePeriodItem) {
        config.SetInt(cfg::kDateDepIndex, kCustomPeriodItem);
        if (routeSpan) range = {std::floor(routeSpan->start), std::floor(routeSpan->stop)};
    }
    const double today = std::floor(now);
    if (today < range.start)
        range.start = today;
    else if (today > range.stop)
        range.stop = today;
    config.SetDouble(cfg::kDateDepDateStart, range.start);
    config.SetDouble(cfg::kDateDepDateStop, range.stop);
    return true;
}

}  // namespace display
