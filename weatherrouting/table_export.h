#pragma once

// The tables page's export: the per-waypoint table, two empty lines, then
// the selected result's column of the summary; ';' after every field,
// decimal commas except in the waypoint number, the ETA and the time rows.

#include <string>
#include <vector>

#include "weatherrouting/waypoint_table.h"

namespace SWRouting {

struct SummaryColumns {
    std::vector<std::string> titles, first, second;
    std::vector<int> marks;
};

// column: 1 or 2, the result whose summary values are written (1 when
// there is no second column). Lines end with CR LF.
std::string TableExportText(const WaypointTable& table, const SummaryColumns& summary, int column);

}  // namespace SWRouting
