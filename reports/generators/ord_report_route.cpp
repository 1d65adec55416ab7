// OrdReportRoute: lays out the route report of Temp/Route/route.rpd as
// screen pages, on the printer or as PDF.

#include "reports/generators/generator_run.h"
#include "reports/generators/route_report_document.h"
#include "reports/route_report_data.h"

int main(int argc, char** argv) {
    return reports::generators::GeneratorMain(
        argc, argv, "OrdReportRoute", "Route",
        [](const std::filesystem::path& input, reports::generators::ReportDocument& document, std::string& error) {
            reports::TReportRouteData data;
            const std::filesystem::path file = input / "route.rpd";
            if (!reports::ReadRouteReportData(file, data)) {
                error = "Cannot read the route data file '" + file.string() + "'";
                return false;
            }
            document = reports::generators::RouteReportDocument(data);
            return true;
        });
}
