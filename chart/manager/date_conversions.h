#pragma once
// Date-time conversions between the program's date-time and the OLE date.
// Both count days since 30 December 1899 with the time of day as fraction;
// before that day the whole part is the day and the fraction still counts
// forwards from its midnight (-1.25 is 29 December 1899, 06:00). Dates the
// system cannot hold (before the year 100, after 9999, not finite) come
// back unchanged.
//
// The manual-update code keeps up to five flags in the milliseconds of a
// date (values 32, 16, 8, 4 and 2; the rest of the field is 0).

// The date-time with its milliseconds dropped.

namespace chart::manager {

double DateTimeToOleDate(double dateTime);
// The date-time without milliseconds, the flags added as milliseconds.
double ConvertDateTimeFields(double dateTime, bool flag32, bool flag16, bool flag8, bool flag4, bool flag2);
// The date alone (midnight of its day).
double VariantTimeToDate(double oleDate);
// The date alone, and the flags 16 and 8 of the milliseconds (either out may
// be null).
double SplitVariantTime(double oleDate, bool* flag16, bool* flag8);

}  // namespace chart::manager
