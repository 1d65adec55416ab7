#pragma once

// The time a GRIB message's field is valid at, worked out from the plain
// octets of its reference time and forecast step.
//
// ecCodes' own validityDate and validityTime keys are never asked for: on a
// damaged step unit or step they loop for minutes or divide by zero inside
// the library. Here every part is read as a plain number and checked before
// it is used, so a damaged message is only unusable.

struct grib_handle;

namespace weatherservice {

// The validity time as an OLE date, or false when the message states no
// time the display can place: a reference date that is no date, a step unit
// other than seconds to days, a step over a year, a time-range indicator
// that names no single time, or (edition 2) an interval end that is no date.
// For edition 2 products over an interval the time is the interval's end;
// for edition 1 averages and accumulations it is the end of the range.
bool GribValidTime(grib_handle* message, double* out);

}  // namespace weatherservice
