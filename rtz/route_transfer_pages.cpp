#include "rtz/route_transfer_pages.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "rtz/rtz450_receiver.h"
#include "rtz/rtz_text.h"

using nmea::nmea_error_counts;

namespace rtz {

void RouteTransferRoute::DeleteFile() const {
    if (fileName.empty()) return;
    std::error_code ec;
    std::filesystem::remove(fileName, ec);
}

namespace {

std::string StatusText(const RouteTransferRoute& r) {
    std::string text;
    if (r.fileStatus == ' ' && r.routeStatus == ' ')
        text = " No response";
    else if (r.fileStatus == 'E')
        text = " File transfer error, acceptance N/A";
    else if (r.fileStatus != 'A')
        text = " Unknown";
    else if (r.routeStatus == 'A')
        text = " Received and accepted";
    else if (r.routeStatus == 'V')
        text = " Received but rejected";
    else if (r.routeStatus == 'P')
        text = " Received, acceptance pending";
    else
        text = " Received, acceptance unknown";
    if (r.attempts > 0) text += " (attempt " + std::to_string(r.attempts + 1) + ")";
    return text;
}

std::string ActiveText(const RouteTransferRoute& r) {
    if (!r.monitored) return " No";
    if (r.nextWaypoint < 0) return " Yes (WP '" + r.nextWaypointId + "')";
    return " Yes (WP " + std::to_string(r.nextWaypoint) + ")";
}

}  // namespace

std::vector<RouteGridRow> RouteGridRows(const std::deque<RouteTransferRoute>& list) {
    std::vector<RouteGridRow> rows;
    for (size_t i = 0; i < list.size(); ++i) {
        const RouteTransferRoute& r = list[i];
        RouteGridRow row;
        row.cells[0] = " " + DecodeAttributeText(r.name);
        row.entry = r.sent ? static_cast<int>(i) : -1;
        if (!r.received || r.reported) {
            row.cells[1] = " " + r.version;
            row.cells[2] = ActiveText(r);
            row.cells[3] = StatusText(r);
            // A received route can be acted on once announced and accepted.
            if (r.received && r.fileStatus == 'A' && r.routeStatus == 'A') row.entry = static_cast<int>(i);
        } else {
            row.cells[3] = "Waiting for transfer report";
        }
        rows.push_back(row);
    }
    if (rows.empty()) rows.emplace_back();
    return rows;
}

int SelectedRowAfterRefill(int selectedBefore, int rowsBefore, int rowsNow) {
    if (rowsNow <= 0) return -1;
    if (selectedBefore < 0) return 0;
    const int moved = selectedBefore + (rowsNow > rowsBefore ? rowsNow - rowsBefore : 0);
    return moved < rowsNow ? moved : rowsNow - 1;
}

std::array<uint32_t, 12> StatusCounts(const RTZ450Receiver* rx) {
    std::array<uint32_t, 12> v{};
    if (!rx) return v;
    const nmea_error_counts& c = rx->sentence_receiver.Statistics();
    auto n = [](int32_t x) { return static_cast<uint32_t>(x); };
    v = {n(c.udp_buffer_overflow) + rx->dropped_packets,
         n(c.udp_checksum_error) + rx->checksum_errors,
         n(c.udp_header_error) + rx->header_errors,
         rx->image_block_errors + rx->dropped_files,  // an image that gave no file is a bad image too
         n(c.tag_checksum_error),
         n(c.tag_syntax_error),
         n(c.tag_framing_error),
         n(c.tag_format_error),
         n(c.tag_content_error),
         n(c.nmea_syntax_error),
         n(c.nmea_checksum_error),
         n(c.out_buffer_overflow)};
    return v;
}

}  // namespace rtz
