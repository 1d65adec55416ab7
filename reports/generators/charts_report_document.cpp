#include "reports/generators/charts_report_document.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

namespace reports::generators {

namespace {

struct CellStatus {
    std::string edition;
    int updates = 0;
    std::string folder;
};

bool IsNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The cells below the ENC root: base cells "*.000" and their update files
// ".001" on in the same folder.
std::map<std::string, CellStatus> CellsOf(const std::filesystem::path& root) {
    std::map<std::string, CellStatus> cells;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored)) continue;
        const std::filesystem::path file = it->path();
        const std::string extension = file.extension().string();
        if (extension.size() != 4 || !IsNumber(extension.substr(1))) continue;
        const std::string cell = file.stem().string();
        if (cell == "CATALOG") continue;  // the exchange set's catalogue, no cell
        CellStatus& status = cells[cell];
        const int number = std::stoi(extension.substr(1));
        if (number == 0) {
            const std::string parent = file.parent_path().filename().string();
            status.edition = IsNumber(parent) ? parent : "";
            status.folder = std::filesystem::relative(file.parent_path(), root, ignored).string();
        } else {
            status.updates = std::max(status.updates, number);
        }
    }
    return cells;
}

}  // namespace

ReportDocument ChartsReportDocument(const TReportChartsData& data) {
    ReportDocument d;
    const char* what = data.includeNonOfficial ? "chart" : "ENC";
    d.title = std::string(data.alongRoute ? "Route filtered " : "Full ") + what + " update status report";
    d.subtitle.push_back("Vessel: " + data.vesselName + "   " + data.vesselMmsi);
    d.subtitle.push_back("Database: " + data.chartDatabase + (data.serial.empty() ? "" : "   Serial: " + data.serial));
    d.subtitle.push_back(std::string(data.includeNonOfficial ? "Official and non-official cells" : "Official cells") +
                         ", " + (data.allScales ? "all scales" : "best coverage"));
    if (data.alongRoute) {
        d.subtitle.push_back("Route: " + data.routeTitle + " (" + std::to_string(data.routePoints.size()) +
                             " waypoints, widest lane " + std::to_string(data.widestLane).substr(0, 4) + " NM)");
        d.subtitle.push_back("From: " + data.departure + "   To: " + data.destination);
    }
    d.columns = {{"Cell", 300, false}, {"Edition", 200, true}, {"Updates", 200, true}, {"Folder", 1100, false}};
    if (data.encRoot.empty()) {
        d.rows.push_back({"No ENC product folder is installed for this database."});
    } else {
        for (const auto& [cell, status] : CellsOf(data.encRoot))
            if (!status.folder.empty())  // updates without their base cell are left out
                d.rows.push_back({cell, status.edition, std::to_string(status.updates), status.folder});
        if (d.rows.empty()) d.rows.push_back({"The ENC product folder holds no cells."});
    }
    d.closing.push_back(data.encRoot.empty() ? std::string() : std::to_string(d.rows.size()) + " cells");
    return d;
}

}  // namespace reports::generators
