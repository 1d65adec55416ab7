#pragma once

// The route report's layout: the waypoint table of "route.rpd" with each
// remark under its waypoint, and the totals.

#include "reports/generators/report_document.h"
#include "reports/route_report_data.h"

namespace reports::generators {

ReportDocument RouteReportDocument(const TReportRouteData& data);

}  // namespace reports::generators
