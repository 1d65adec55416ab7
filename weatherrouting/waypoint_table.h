#pragma once

// The per-waypoint table of the selected result as plain content: titles,
// texts and marks (1: above an alarm limit), and for each column the text
// whose width, plus a margin, sizes it.

#include <string>
#include <vector>

namespace SWRouting {

struct WaypointTable {
    int rows = 0;  // waypoints + 1 (the title row)
    int columns = 0;
    std::vector<std::string> titles;
    std::vector<int> titleMarks;
    std::vector<std::vector<std::string>> cells;  // [row - 1][column]
    std::vector<std::vector<int>> marks;
    std::vector<std::string> widthTexts;
    std::vector<int> widthMargins;

    const std::string& Cell(int row, int column) const { return row == 0 ? titles[column] : cells[row - 1][column]; }
    int Mark(int row, int column) const { return row == 0 ? titleMarks[column] : marks[row - 1][column]; }
};

// A direction relative to a leg in the mode's form (0: 0..360°, 1: -180..180°,
// 2: 0..180° S or P); turned by 180 first for swell and wind waves.
std::string RelativeDirectionText(double direction, double courseDeg, int mode, bool turn);

}  // namespace SWRouting
