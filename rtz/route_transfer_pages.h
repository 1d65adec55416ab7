#pragma once

// What the route transfer window shows: the rows of its two route grids and
// the status page's counters, computed from the lists and the receiver.

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "rtz/route_transfer_route.h"

namespace rtz {

class RTZ450Receiver;

// One grid row: the four cells and the entry it acts on (-1: none).
struct RouteGridRow {
    std::array<std::string, 4> cells;
    int entry = -1;
};

inline const std::array<const char*, 4> kRouteGridHeaders = {" Route name", " Version", " Active", " Transfer status"};
inline const std::array<int, 3> kRouteGridWidths = {300, 160, 100};  // the fourth takes the rest

// The rows of a list, newest first; one empty row when the list is empty.
std::vector<RouteGridRow> RouteGridRows(const std::deque<RouteTransferRoute>& list);

// The row selected after the grid was refilled: the entry selected before
// stays selected as new entries come in at the top.
int SelectedRowAfterRefill(int selectedBefore, int rowsBefore, int rowsNow);

// The twelve status-page values in the order of its labels: packets lost,
// checksum errors, header errors, image block errors, tag checksum, tag
// syntax, tag framing, tag block formatting and tag content errors, NMEA
// syntax and checksum errors, lines dropped. All 0 without a receiver.
std::array<uint32_t, 12> StatusCounts(const RTZ450Receiver* receiver);

}  // namespace rtz
