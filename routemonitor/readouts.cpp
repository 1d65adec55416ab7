#include "routemonitor/readouts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/geodesy/geodesy.h"
#include "routemonitor/route_math.h"
#include "shell/geometry/segment_geometry.h"
#include "shell/text/shared_text.h"
#include "shell/text/text_formats.h"

namespace routemonitor {

namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[64];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

BearingRangeText FormatBearingAndRange(const shell::ChartPoint& from, const shell::ChartPoint& to, bool relative,
                                       float heading, bool metres) {
    BearingRangeText t;
    const DistBearing db = Toward(from, to);
    t.distance = db.distance;
    double b = db.bearing;
    if (relative) {
        b -= heading;
        if (b < 0) b += 360.0;
    }
    t.bearingDeg = b;
    t.bearing = Format("%05.1f\xB0", b);
    bool km = false;
    const bool metric = shell::text::FormatRange(metres, &km, db.distance);
    t.range = shell::text::sharedTextBuffer;
    t.unit = metric ? (km ? "km" : "m") : "NM";
    return t;
}

int CursorLongitudeShift::Update(int32_t lonChartUnits) {
    const long value = static_cast<long>(nrm2deg(lonChartUnits) * 600000.0);
    if (value < 0 && !shifted_) {
        shifted_ = true;
        return 7;
    }
    if (value > 0 && shifted_) {
        shifted_ = false;
        return -7;
    }
    return 0;
}

std::optional<std::string> CursorEtaText(double distance, double sog, bool originFixed, int64_t now) {
    if (!(sog > 1.0)) return std::nullopt;
    const double t = distance / sog;
    if (!originFixed) {
        const std::time_t at = static_cast<std::time_t>(now + static_cast<int64_t>(t * 3600.0));
        std::tm tm{};
        if (!gmtime_r(&at, &tm)) return std::string("---");
        return Format("ETA: %02d:%02d", tm.tm_hour, tm.tm_min);
    }
    if (t >= 1.0) return Format("%.1f  h.", t);
    return Format("%d min.", static_cast<int>(t * 60.0));
}

std::string FormatCpa(double cpa) {
    if (cpa == 0) return "-.-- NM";
    if (cpa >= 1000) return ">1000 NM";
    return Format("%.2f NM", cpa);
}

std::string FormatTcpa(double minutes) {
    if (minutes == 0) return "-.- min";
    if (std::fabs(minutes) < 120) return Format("%.1f min", minutes);
    if (std::fabs(minutes) < 30000) return Format("%.1f h.", minutes / 60.0);
    return minutes > 0 ? ">500 h." : "<-500 h.";
}

std::optional<CpaTexts> CursorCpaTexts(const shell::ChartPoint& own, float cog, float sog, const shell::ChartPoint& cursor) {
    if (!(sog > 1.0f)) return std::nullopt;
    float tcpa = 0, cpa = 0;
    CpaTexts t;
    if (!shell::geometry::ComputeCpa(own, cog, sog, cursor, 0.0f, 0.0f, &tcpa, &cpa)) {
        t.cpa = FormatCpa(0);
        t.tcpa = FormatTcpa(0);
        return t;
    }
    t.cpa = FormatCpa(cpa);
    t.tcpa = FormatTcpa(tcpa);
    return t;
}

ReadoutTexts CursorReadoutTexts(const ReadoutInputs& in) {
    ReadoutTexts t;
    // Degrees x 600,000 with the fraction dropped.
    t.latitude = shell::text::FormatLatLon(static_cast<int32_t>(nrm2deg(in.cursor.lat) * 600000.0), false);
    t.longitude = shell::text::FormatLatLon(static_cast<int32_t>(nrm2deg(in.cursor.lon) * 600000.0), true);
    if (in.ownKnown) {
        const BearingRangeText own = FormatBearingAndRange(in.own, in.cursor, in.relative, in.heading, in.metres);
        t.bearing = own.bearing;
        t.range = own.range;
        t.unit = own.unit;
        if (const auto eta = CursorEtaText(own.distance, in.sog, in.bearingTool && in.originFixed, in.now)) t.eta = *eta;
        if (const auto cpa = CursorCpaTexts(in.own, in.cog, in.sog, in.cursor)) {
            t.cpa = cpa->cpa;
            t.tcpa = cpa->tcpa;
        }
    }
    if (in.bearingTool && (in.originFixed || in.ownKnown)) {
        const BearingRangeText tool =
            FormatBearingAndRange(in.originFixed ? in.anchor : in.own, in.cursor, in.eblRelative, in.heading, in.eblMetres);
        t.bearingTool = true;
        t.eblBearing = tool.bearing;
        t.vrmRange = tool.range;
        t.vrmUnit = tool.unit;
    }
    return t;
}

CrossBearing ReadCrossBearing(const std::string& text) {
    CrossBearing c;
    const std::string box = text.substr(0, 4);
    c.bearing = std::atoi(box.c_str());
    c.value = std::atof(box.c_str());
    if (c.bearing > 360) {
        c.clearBox = true;
        c.bearing = 0;
        c.value = 0;
    }
    return c;
}

}  // namespace routemonitor
