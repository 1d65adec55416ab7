#pragma once

// The ENC update status report's layout: the vessel, the database and the
// options, the route when the report is along it, and a line per cell with
// its edition and the updates it holds: the cells of the S-63 product's ENC
// root, or without a product folder the cells the chart database (a folder
// of `chartArea`) holds, with the file each is kept in.

#include <filesystem>

#include "reports/charts_report_data.h"
#include "reports/generators/report_document.h"

namespace reports::generators {

ReportDocument ChartsReportDocument(const TReportChartsData& data, const std::filesystem::path& chartArea);

}  // namespace reports::generators
