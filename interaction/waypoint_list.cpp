#include "interaction/waypoint_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "shell/geometry/route_bounds.h"
#include "shell/text/text_formats.h"
#include "userobjects/store_geo.h"

namespace interaction {

namespace {

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Hundredths of a nautical mile; 0 falls back to the route's default, shown in brackets.
std::string Hundredths(int value, int routeDefault) {
    if (value > 0) return Format("%.2f", value / 100.0);
    if (routeDefault > 0) return Format("(%.2f)", routeDefault / 100.0);
    return "-";
}

std::string Tenths(int value, int routeDefault) {
    if (value > 0) return Format("%.1f", value / 10.0);
    if (routeDefault > 0) return Format("(%.1f)", routeDefault / 10.0);
    return "-";
}

// An OLE date-time as "dd/mm hh:mm".
std::string DayClock(double dateTime) {
    if (!(dateTime > 0) || dateTime > 2958465.0) return "";
    const double days = std::floor(dateTime);
    long minutes = std::lround((dateTime - days) * 1440.0);
    long day = static_cast<long>(days);
    if (minutes >= 1440) {
        minutes -= 1440;
        ++day;
    }
    // Days since 1899-12-30 to a civil date.
    const long z = day - 25569 + 719468;  // days since 0000-03-01
    const long era = z / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    char text[64];
    std::snprintf(text, sizeof text, "%02ld/%02ld %02ld:%02ld", d, m, minutes / 60, minutes % 60);
    return text;
}

}  // namespace

std::vector<WaypointRow> WaypointRows(const shell::R_typ& route, double departure) {
    std::vector<WaypointRow> rows;
    const int n = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    rows.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) rows.push_back(WaypointRowOf(route, i, departure));
    return rows;
}

WaypointRow WaypointRowOf(const shell::R_typ& route, int i, double departure) {
    const int n = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    WaypointRow row;
    if (i < 0 || i >= n) return row;
    {
        const shell::WP_typ& wp = route.wp[i];
        row.cells[kWpNumber] = std::to_string(i + 1);
        row.cells[kWpName] = wp.name.substr(0, wp.name.find('\n'));
        row.cells[kWpLatitude] = shell::text::FormatLatLon(userobjects::ToStoreUnitsRounded(wp.lat), false);
        row.cells[kWpLongitude] = shell::text::FormatLatLon(userobjects::ToStoreUnitsRounded(wp.lon), true);
        const bool leg = i + 1 < n;
        row.cells[kWpCourse] = leg ? Format("%05.1f", wp.legCourse) : "";
        row.cells[kWpDistance] = leg ? Format("%.2f", wp.legDistance) : "";
        row.cells[kWpLane] = leg ? Hundredths(wp.lane, route.defaultLane) : "";
        row.cells[kWpTurn] = i > 0 && leg ? Hundredths(wp.turnRadius, route.defaultTurnRadius) : "";
        // Tenths of a degree a minute, from the leg's speed and the turn's
        // radius as they stand now; 10000 and more is not defined.
        const int32_t rate = shell::geometry::RateOfTurnTenths(route, wp);
        row.cells[kWpRot] = i > 0 && leg && rate > 0 && rate < 10000 ? Format("%.1f", rate / 10.0) : "";
        row.cells[kWpSpeed] = leg ? Tenths(wp.speed, route.defaultSpeed) : "";
        const bool timed = n > 1 && route.wp[n - 1].etaSeconds > 0;
        row.cells[kWpEta] = timed && departure > 0 ? DayClock(departure + wp.etaSeconds / 86400.0) : "";
    }
    return row;
}

}  // namespace interaction
