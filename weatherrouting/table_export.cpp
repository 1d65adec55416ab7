#include "weatherrouting/table_export.h"

#include <algorithm>

#include "weatherrouting/request_id.h"

namespace SWRouting {

namespace {

std::string DecimalCommas(std::string s) {
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

}  // namespace

std::string TableExportText(const WaypointTable& table, const SummaryColumns& summary, int column) {
    std::string text;
    for (int row = 0; row < table.rows; ++row) {
        for (int c = 0; c < table.columns; ++c) text += (c < 2 ? table.Cell(row, c) : DecimalCommas(table.Cell(row, c))) + ";";
        text += "\r\n";
    }
    text += "\r\n\r\n";
    const bool useSecond = column == 2 && !summary.second.empty();
    for (size_t i = 0; i < summary.titles.size(); ++i) {
        const std::string& value = useSecond ? summary.second[i] : (i < summary.first.size() ? summary.first[i] : "");
        std::string line = summary.titles[i] + ";" + DecimalCommas(value) + ";";
        const std::string title = LowerText(summary.titles[i]);
        if (title.find("departure") != std::string::npos || title.find("arrival") != std::string::npos ||
            title.find("target eta") != std::string::npos) {
            std::replace(line.begin(), line.end(), ',', '.');
            line += ";";
        }
        text += line + "\r\n";
    }
    return text;
}

}  // namespace SWRouting
