#pragma once

// The ENC update status report's layout: the vessel, the database and the
// options, the route when the report is along it, and a line per cell of the
// S-63 product's ENC root with its edition and the updates it holds.

#include <filesystem>

#include "reports/charts_report_data.h"
#include "reports/generators/report_document.h"

namespace reports::generators {

ReportDocument ChartsReportDocument(const TReportChartsData& data);

}  // namespace reports::generators
