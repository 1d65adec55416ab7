#include "platform/weatherservice/grib_valid_time.h"

#include <eccodes.h>

#include <cstdlib>

#include "platform/win/ole_date.h"

namespace weatherservice {

namespace {

constexpr long kSecondsPerDay = 86'400;
// No forecast the display shows reaches further than this from its
// reference time.
constexpr long kLongestStepSeconds = 366 * kSecondsPerDay;

bool Get(codes_handle* h, const char* key, long* value) { return codes_get_long(h, key, value) == 0; }

// Seconds in one step unit of edition 2 (code table 4.4); 0 for the units a
// forecast is not stepped in (months to centuries, missing).
long Edition2UnitSeconds(long unit) {
    switch (unit) {
        case 0: return 60;
        case 1: return 3'600;
        case 2: return kSecondsPerDay;
        case 10: return 3 * 3'600;
        case 11: return 6 * 3'600;
        case 12: return 12 * 3'600;
        case 13: return 1;
        default: return 0;
    }
}

// The same for edition 1 (code table 4), whose 13 and 14 are quarter and
// half hours and 254 the second.
long Edition1UnitSeconds(long unit) {
    switch (unit) {
        case 0: return 60;
        case 1: return 3'600;
        case 2: return kSecondsPerDay;
        case 10: return 3 * 3'600;
        case 11: return 6 * 3'600;
        case 12: return 12 * 3'600;
        case 13: return 15 * 60;
        case 14: return 30 * 60;
        case 254: return 1;
        default: return 0;
    }
}

bool ToOleDate(long year, long month, long day, long hour, long minute, long second, double* out) {
    // Bounded before the narrowing: the date check itself takes ints.
    if (year < 1900 || year > 2400 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    return win::EncodeDateTime(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                               static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), 0, out);
}

bool AddStep(long step, long unitSeconds, double* time) {
    if (unitSeconds == 0 || std::labs(step) > kLongestStepSeconds / unitSeconds) return false;
    *time += static_cast<double>(step * unitSeconds) / kSecondsPerDay;
    return true;
}

bool Edition2(codes_handle* h, double* out) {
    long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Products over an interval (accumulations, averages) are valid at its end.
    if (codes_is_defined(h, "yearOfEndOfOverallTimeInterval")) {
        return Get(h, "yearOfEndOfOverallTimeInterval", &year) && Get(h, "monthOfEndOfOverallTimeInterval", &month) &&
               Get(h, "dayOfEndOfOverallTimeInterval", &day) && Get(h, "hourOfEndOfOverallTimeInterval", &hour) &&
               Get(h, "minuteOfEndOfOverallTimeInterval", &minute) &&
               Get(h, "secondOfEndOfOverallTimeInterval", &second) &&
               ToOleDate(year, month, day, hour, minute, second, out);
    }
    long unit = 0, step = 0;
    if (!Get(h, "year", &year) || !Get(h, "month", &month) || !Get(h, "day", &day) || !Get(h, "hour", &hour) ||
        !Get(h, "minute", &minute) || !Get(h, "second", &second) ||
        !ToOleDate(year, month, day, hour, minute, second, out))
        return false;
    // A template without a step (analyses of some centres) is valid at its reference time.
    if (!codes_is_defined(h, "forecastTime")) return true;
    return Get(h, "indicatorOfUnitOfTimeRange", &unit) && Get(h, "forecastTime", &step) &&
           AddStep(step, Edition2UnitSeconds(unit), out);
}

bool Edition1(codes_handle* h, double* out) {
    long century = 0, yearOfCentury = 0, month = 0, day = 0, hour = 0, minute = 0;
    long unit = 0, p1 = 0, p2 = 0, indicator = 0;
    if (!Get(h, "centuryOfReferenceTimeOfData", &century) || !Get(h, "yearOfCentury", &yearOfCentury) ||
        !Get(h, "month", &month) || !Get(h, "day", &day) || !Get(h, "hour", &hour) || !Get(h, "minute", &minute) ||
        !Get(h, "unitOfTimeRange", &unit) || !Get(h, "P1", &p1) || !Get(h, "P2", &p2) ||
        !Get(h, "timeRangeIndicator", &indicator))
        return false;
    // The year 2000 is century 20, year 100.
    if (century < 1 || century > 25 || yearOfCentury < 0 || yearOfCentury > 100) return false;
    if (!ToOleDate((century - 1) * 100 + yearOfCentury, month, day, hour, minute, 0, out)) return false;
    long step = 0;
    switch (indicator) {
        case 0:  // forecast valid at reference + P1
        case 1:  // analysis at the reference time (P1 is 0)
            step = p1;
            break;
        case 2:  // a range from P1 to P2: valid at its end
        case 3:
        case 4:
        case 5: step = p2; break;
        case 10:  // P1 and P2 together are one two-octet step
            step = p1 * 256 + p2;
            break;
        default: return false;
    }
    return AddStep(step, Edition1UnitSeconds(unit), out);
}

}  // namespace

bool GribValidTime(grib_handle* message, double* out) {
    long edition = 0;
    if (!message || !out || !Get(message, "editionNumber", &edition)) return false;
    if (edition == 2) return Edition2(message, out);
    if (edition == 1) return Edition1(message, out);
    return false;
}

}  // namespace weatherservice
