#pragma once

// The date-dependent display: a chart object whose dates (DATSTA/DATEND, and
// PERSTA/PEREND for a recurring period) lie wholly outside the view's two
// display times is not drawn. The window is taken in whole days, as the
// dates of the cells are.

#include "platform/chartkernel/chart_feature.h"

namespace chartkernel {

// The object carries any of the four date attributes.
bool HasDateAttributes(const Feature& f);

// Whether the object is in force on some day from the one display time to
// the other (OLE dates, either order). An object without dates, or with
// dates that do not read, always is.
bool ShownInDateWindow(const Feature& f, double firstTime, double secondTime);

// The window in whole days (OLE day numbers), for the caches' keys.
struct DayWindow {
    int32_t first = 0, last = 0;
    bool operator==(const DayWindow&) const = default;
};
DayWindow DayWindowOf(double firstTime, double secondTime);

}  // namespace chartkernel
