#pragma once

// The cursor, bearing and range readouts beside the chart, as texts: the
// cursor's position, bearing and range from the own ship with its ETA or
// CPA, the bearing tool's bearing and range, and the route readout. The
// window writes them to its labels.

#include <cstdint>
#include <optional>
#include <string>

#include "shell/route_types.h"

namespace routemonitor {

enum class ReadoutMode { OwnShipToCursor = 1, BearingTool = 2, Route = 3 };

struct BearingRangeText {
    std::string bearing;  // "%05.1f°"
    std::string range;
    std::string unit;     // "NM", "m" or "km"
    double distance = 0, bearingDeg = 0;
};

// Bearing and range from one point to another; relative to the heading when
// asked, the range in metres (kilometres from 2400 m) when asked.
BearingRangeText FormatBearingAndRange(const shell::ChartPoint& from, const shell::ChartPoint& to, bool relative,
                                       float heading, bool metres = false);

// The longitude label moves 7 pixels right the first time the longitude turns
// west and back the first time it turns east again.
class CursorLongitudeShift {
public:
    // The label's shift change in pixels (+7, -7 or 0).
    int Update(int32_t lonChartUnits);
    bool Shifted() const { return shifted_; }

private:
    bool shifted_ = false;
};

// The ETA panel of the cursor readout: "ETA: %02d:%02d" from now (origin not
// fixed), or "%.1f  h." / "%d min." (origin fixed); nothing below 1.0 kn.
std::optional<std::string> CursorEtaText(double distance, double sog, bool originFixed, int64_t now);

struct CpaTexts {
    std::string cpa, tcpa;
};
// CPA and TCPA of the own ship against the cursor point; nothing below 1.0 kn.
std::optional<CpaTexts> CursorCpaTexts(const shell::ChartPoint& own, float cog, float sog, const shell::ChartPoint& cursor);
std::string FormatCpa(double cpa);
std::string FormatTcpa(double minutes);

// What the readout panel beside the chart shows for one cursor position.
struct ReadoutInputs {
    bool ownKnown = false;  // a valid own position
    shell::ChartPoint own;
    float cog = 0, sog = 0, heading = 0;
    shell::ChartPoint cursor;
    bool relative = false;  // the cursor bearing relative to the heading
    bool metres = false;    // the cursor range in metres
    // The bearing tool (EBL and VRM): from its fixed origin, else from the own ship.
    bool bearingTool = false, originFixed = false, eblRelative = false, eblMetres = false;
    shell::ChartPoint anchor;
    int64_t now = 0;  // seconds since 1970
};
struct ReadoutTexts {
    std::string latitude, longitude;  // the cursor
    std::string bearing, range, unit; // own ship to cursor; empty without an own position
    std::string eta, cpa, tcpa;       // empty at 1.0 kn or less
    bool bearingTool = false;
    std::string eblBearing, vrmRange, vrmUnit;
};
ReadoutTexts CursorReadoutTexts(const ReadoutInputs& in);

// The entered cross bearing ("edCross", 4 characters): above 360 it is cleared and counts as 0.
struct CrossBearing {
    int bearing = 0;
    double value = 0;
    bool clearBox = false;
};
CrossBearing ReadCrossBearing(const std::string& text);

}  // namespace routemonitor
