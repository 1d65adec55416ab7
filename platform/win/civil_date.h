#pragma once

// Calendar dates as day numbers: days from 1 January 1970 of a proleptic
// Gregorian date and back (H. Hinnant's algorithms), exact for every date
// the program meets.

#include <cstdint>

namespace win {

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);
void CivilFromDays(int64_t days, int* year, int* month, int* day);

}  // namespace win
