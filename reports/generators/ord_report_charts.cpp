// OrdReportCharts: lays out the ENC update status report of
// Temp/Charts/config.chd (and route.chd along a route) as screen pages, on
// the printer or as PDF.

#include "platform/chartkernel/kernel_factory.h"
#include "reports/charts_report_data.h"
#include "reports/generators/charts_report_document.h"
#include "reports/generators/generator_run.h"

int main(int argc, char** argv) {
    return reports::generators::GeneratorMain(
        argc, argv, "OrdReportCharts", "Charts",
        [](const std::filesystem::path& input, reports::generators::ReportDocument& document, std::string& error) {
            reports::TReportChartsData data;
            if (!reports::ReadChartsReportFiles(input, data)) {
                error = "Cannot read the charts report config file '" + (input / "config.chd").string() + "'";
                return false;
            }
            // The generator runs in the program folder, whose chart area the
            // kernel's own rule names.
            document = reports::generators::ChartsReportDocument(data, chartkernel::ChartArea());
            return true;
        });
}
