#include "interaction/waypoint_list.h"

#include <algorithm>
#include <cstdio>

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

}  // namespace

std::vector<WaypointRow> WaypointRows(const shell::R_typ& route) {
    std::vector<WaypointRow> rows;
    const int n = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    rows.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const shell::WP_typ& wp = route.wp[i];
        WaypointRow row;
        row.cells[kWpNumber] = std::to_string(i + 1);
        row.cells[kWpName] = wp.name.substr(0, wp.name.find('\n'));
        row.cells[kWpLatitude] = shell::text::FormatLatLon(userobjects::ToStoreUnitsRounded(wp.lat), false);
        row.cells[kWpLongitude] = shell::text::FormatLatLon(userobjects::ToStoreUnitsRounded(wp.lon), true);
        const bool leg = i + 1 < n;
        row.cells[kWpCourse] = leg ? Format("%05.1f", wp.legCourse) : "";
        row.cells[kWpDistance] = leg ? Format("%.2f", wp.legDistance) : "";
        row.cells[kWpLane] = leg ? Hundredths(wp.lane, route.defaultLane) : "";
        row.cells[kWpTurn] = i > 0 && leg ? Hundredths(wp.turnRadius, route.defaultTurnRadius) : "";
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace interaction
