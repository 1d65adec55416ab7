#pragma once

// Dates of chart object attributes as the manual update editor writes them:
// an OLE date whose millisecond part carries flags instead of time (every
// date 2 + 4; a periodic date, PERSTA and PEREND, also 32, with 16 for
// "Ignore month" and 8 for "Ignore day"), and the S-57 texts the chart
// database keeps: "CCYYMMDD", and for a periodic date, whose year never
// counts, the truncated forms "--MMDD", "--MM" (day ignored) and "---DD"
// (month ignored).

#include <string>
#include <string_view>

namespace manualupdate {

struct AttributeDate {
    int year = 0, month = 0, day = 0;
    bool periodic = false;
    bool ignoreMonth = false;
    bool ignoreDay = false;
};

// PERSTA and PEREND (exact acronyms).
bool IsPeriodicDateAttribute(std::string_view acronym);

// The flagged OLE date of a day; the flags of a non-periodic date are the two fixed ones only.
double FlaggedDate(const AttributeDate& date);
// Day and flags of a flagged date; false when the value is no date.
bool ReadFlaggedDate(double value, AttributeDate* out);

// The S-57 text of a date; empty when it cannot be written (no valid day,
// or a periodic date that ignores both month and day).
std::string S57DateText(const AttributeDate& date);
// Reads "CCYYMMDD", and when `periodic` also the truncated forms; the
// year of a periodic date is left 0. False for anything else.
bool ParseS57Date(std::string_view text, bool periodic, AttributeDate* out);

}  // namespace manualupdate
