#include "reports/generators/route_report_document.h"

namespace reports::generators {

ReportDocument RouteReportDocument(const TReportRouteData& data) {
    ReportDocument d;
    d.title = data.title.empty() ? "Waypoint list" : data.title;
    if (!data.created.empty()) d.subtitle.push_back(data.created);
    d.columns = {{"WP", 80, true},        {"Lat.", 270, false},   {"Lon.", 290, false}, {"Dist. NM", 160, true},
                 {"Course", 170, true},   {"Speed kn", 170, true}, {"Lane NM", 150, true}, {"Turn NM", 150, true},
                 {"Delay", 120, true},    {"Leg time", 240, false}};
    for (const TReportRouteWP& w : data.waypoints) {
        d.rows.push_back({w.number, w.latitude, w.longitude, w.distance, w.course, w.speed, w.lane, w.turnRadius,
                          w.delay, w.legTime});
        if (!w.remark.empty()) d.rows.push_back({w.remark});
    }
    d.closing = {"Total distance: " + data.totalDistance + " NM", "Total time: " + data.totalTime};
    return d;
}

}  // namespace reports::generators
