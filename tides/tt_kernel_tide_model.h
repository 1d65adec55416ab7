#pragma once

// The chart-kernel tide window's logic: the tide or tidal stream at one
// tide or stream object of the chart databases, from the chart manager's
// tide calculators. It keeps the shown date and time base, the current
// height with the next high and low water (or the stream's rate,
// direction and type), the read-out at the mouse, and the day's curve for
// the diagram. The window (tides/windows) draws it. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/tide_calculators.h"
#include "tides/tt_time_base.h"

namespace tides {

// One point of the day's curve: hours of the day, height (m) or rate (kn),
// and for a stream its direction and whether it floods.
struct TTKernelCurvePoint {
    double hours = 0.0;
    double value = 0.0;
    double direction = 0.0;
    bool flood = false;
};

class TTKernelTideModel {
public:
    // The calculators the chart manager holds; either may be null.
    TTKernelTideModel(chartkernel::ICMCLTidalHLW* heights, chartkernel::ICMCLStreamCalculator* streams);

    // Takes the object when it is a tide or stream object with a time
    // zone; false (and nothing changed) otherwise. `viewNow` is the main
    // view's current date-time (UTC); while hidden the shown date follows it.
    bool Show(chartkernel::IGeoObject* object, TDateTime viewNow, bool visible);
    // The values at the present (each second, and on every change).
    bool Update(TDateTime viewNow);
    void SetGmt(bool gmt, TDateTime viewNow);
    void StepDay(int days, TDateTime viewNow);
    void SetShownDate(int year, int month, int day, TDateTime viewNow);
    // A read-out at the mouse: hours of the shown day.
    void ReadOut(double hours);
    // After a read-out: the values of the present again (the mouse left
    // the diagram); the diagram, the waters and the date stay.
    void ShowValueAtCursor();

    // The day's curve of the shown date, every 10 minutes (in the time base).
    std::vector<TTKernelCurvePoint> DayCurve() const;

    bool IsTide() const { return tide_; }
    bool gmt() const { return gmt_; }
    bool zoneLocked() const { return zoneHours_ == 0.0; }  // a station on GMT: no local time
    std::string Caption(const std::string& localSuffix = "(Local)") const;
    int shownYear = 0, shownMonth = 0, shownDay = 0;
    double shownHours = 0.0;
    bool showingCurrent = true;

    // Panel texts ("---" for what cannot be computed).
    std::string curTime, curTide, maxTide, minTide;
    std::string curTime2, speed, direction, floodEbb;
    bool floodEbbVisible = false;
    // The stream curve: rates as they are (the flood/ebb button up), or
    // flood above and ebb below the zero line (down).
    bool signedStream = false;

private:
    bool SetDay(int y, int m, int d, double hours) const;
    // The rate, direction and flood or ebb texts of a stream value.
    void SetStreamTexts(double rate, double dir, uint8_t type);
    TDateTime Present(TDateTime viewNow) const;
    void UpdateHighLow();

    chartkernel::ComPtr<chartkernel::ICMCLTidalHLW> heights_;
    chartkernel::ComPtr<chartkernel::ICMCLStreamCalculator> streams_;
    chartkernel::ComPtr<chartkernel::IGeoObject> object_;
    bool tide_ = true;
    bool gmt_ = true;
    double zoneHours_ = 0.0;
    std::string title_;
    TDateTime lastNow_ = 0;
};

}  // namespace tides
