#include "platform/chartkernel/render/date_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/chartkernel/variant.h"

namespace chartkernel {

namespace {

using namespace std::chrono;

constexpr sys_days kOleDayZero = sys_days{year{1899} / December / 30};

bool Digits(const std::string& text, size_t from, size_t count) {
    if (text.size() < from + count) return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The first and last day a date text covers: "CCYYMMDD" that day,
// "CCYYMM" its month, "CCYY" its year.
bool DaysOf(const std::string& text, double* first, double* last) {
    if (!OleDateFromS57(text, first)) return false;
    const year_month_day start{kOleDayZero + days{static_cast<int64_t>(*first)}};
    sys_days next;
    if (text.size() == 8)
        next = sys_days{start} + days{1};
    else if (text.size() == 6)
        next = sys_days{start + months{1}};
    else
        next = sys_days{start + years{1}};
    *last = static_cast<double>((next - kOleDayZero).count() - 1);
    return true;
}

// "--MMDD", a day of every year, as month * 100 + day.
bool YearlyDayOf(const std::string& text, int* monthDay) {
    if (text.size() != 6 || text[0] != '-' || text[1] != '-' || !Digits(text, 2, 4)) return false;
    const int month = std::stoi(text.substr(2, 2)), day = std::stoi(text.substr(4, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    *monthDay = month * 100 + day;
    return true;
}

int MonthDayOf(double oleDay) {
    const year_month_day d{kOleDayZero + days{static_cast<int64_t>(oleDay)}};
    return static_cast<int>(static_cast<unsigned>(d.month())) * 100 + static_cast<int>(static_cast<unsigned>(d.day()));
}

const std::string* TextOf(const Feature& f, uint16_t code) {
    const AttributeValue* v = f.Find(code);
    return v ? &v->text : nullptr;
}

}  // namespace

bool HasDateAttributes(const Feature& f) {
    // One pass over the attributes (ordered by code) up to the last of the four.
    static_assert(attr::DATEND < attr::PERSTA && attr::DATSTA < attr::PERSTA && attr::PEREND < attr::PERSTA);
    for (const FeatureAttribute& a : f.attributes) {
        if (a.code > attr::PERSTA) break;
        if (a.code == attr::DATEND || a.code == attr::DATSTA || a.code == attr::PEREND || a.code == attr::PERSTA)
            return true;
    }
    return false;
}

DayWindow DayWindowOf(double firstTime, double secondTime) {
    return DayWindow{static_cast<int32_t>(std::floor(std::min(firstTime, secondTime))),
                     static_cast<int32_t>(std::floor(std::max(firstTime, secondTime)))};
}

bool ShownInDateWindow(const Feature& f, double firstTime, double secondTime) {
    const DayWindow window = DayWindowOf(firstTime, secondTime);
    const double lo = window.first, hi = window.last;
    double first = 0, last = 0;
    // Not yet in force, or no longer.
    for (uint16_t code : {attr::DATSTA, attr::PERSTA})
        if (const std::string* t = TextOf(f, code); t && DaysOf(*t, &first, &last) && first > hi) return false;
    for (uint16_t code : {attr::DATEND, attr::PEREND})
        if (const std::string* t = TextOf(f, code); t && DaysOf(*t, &first, &last) && last < lo) return false;
    // A season of every year: some day of the window falls in it.
    const std::string* start = TextOf(f, attr::PERSTA);
    const std::string* end = TextOf(f, attr::PEREND);
    int from = 0, to = 0;
    if (!start || !end || !YearlyDayOf(*start, &from) || !YearlyDayOf(*end, &to)) return true;
    if (hi - lo >= 366) return true;
    for (double day = lo; day <= hi; ++day) {
        const int md = MonthDayOf(day);
        if (from <= to ? md >= from && md <= to : md >= from || md <= to) return true;
    }
    return false;
}

}  // namespace chartkernel
