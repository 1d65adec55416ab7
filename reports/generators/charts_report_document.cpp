#include "reports/generators/charts_report_document.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

#include "platform/chartkernel/chart_catalogue.h"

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

// The cells the chart database holds, as the kernel's catalogue lists
// them: where no product folder was installed (cells loaded from S-57
// media) this is what the ship has.
void DatabaseRows(const std::filesystem::path& chartArea, const std::string& database, ReportDocument& d) {
    d.columns.back().header = "Kept in";
    std::vector<chartkernel::CatalogueEntry> cells;
    std::string why;
    if (chartkernel::FAILED(chartkernel::ReadDatabaseCatalogue(chartArea, database, &cells, &why))) {
        d.rows.push_back({"The chart database '" + database + "' cannot be read: " + why});
        return;
    }
    for (const chartkernel::CatalogueEntry& cell : cells) {
        const chartkernel::DataSetInfo& c = cell.info;
        // Where the cell lies in the chart area: the media it was loaded
        // from are gone by now, and a temporary copy means nothing.
        const std::filesystem::path kept =
            chartArea.filename() / database / (cell.storeFile.empty() ? std::string("catalogue.db") : cell.storeFile);
        d.rows.push_back({c.cellName, std::to_string(c.edition), std::to_string(c.update), kept.string()});
    }
    if (d.rows.empty()) d.rows.push_back({"The chart database '" + database + "' holds no cells."});
}

}  // namespace

ReportDocument ChartsReportDocument(const TReportChartsData& data, const std::filesystem::path& chartArea) {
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
        DatabaseRows(chartArea, data.chartDatabase, d);
    } else {
        for (const auto& [cell, status] : CellsOf(data.encRoot))
            if (!status.folder.empty())  // updates without their base cell are left out
                d.rows.push_back({cell, status.edition, std::to_string(status.updates), status.folder});
        if (d.rows.empty()) d.rows.push_back({"The ENC product folder holds no cells."});
    }
    // A row of one cell is a notice, not a cell.
    const std::size_t cells =
        std::count_if(d.rows.begin(), d.rows.end(), [](const auto& row) { return row.size() > 1; });
    d.closing.push_back(cells == 0 ? std::string() : std::to_string(cells) + (cells == 1 ? " cell" : " cells"));
    return d;
}

}  // namespace reports::generators
