#pragma once

// The "Setup" tab's logic as plain values: the draught within its limits and
// what it does to the safety contour, the chart sets that exclude each
// other, the alarm volume and keyboard buzzer, and the monitor's aspect.

#include <optional>
#include <string>
#include <vector>

namespace mainwindow::shipsettings {

struct DraughtLimits {
    int minimumDm = 0, maximumDm = 500;
    int minimumSafetyDepth = 0;  // metres
};
struct DraughtResult {
    int draughtDm = 0;
    int contourFloor = 0;               // the safety contour up-down's lower limit, metres
    std::optional<int> raisedContour;   // the safety contour and depth, when the draught raised them
};
// A new draught position: clamped, never refused; a contour shallower than
// the ship is raised (never lowered) unless it follows the chart.
DraughtResult ChangeDraught(int position, const DraughtLimits& limits, int safetyContour, bool contourFollowsChart);
// " %.1f m" of decimetres.
std::string DraughtText(int draughtDm);

// The chart-set list: "World" and "Professional+" exclude each other; names
// are compared without a trailing bracketed part. Returns the index to uncheck.
std::optional<int> ExcludedChartSet(const std::vector<std::string>& names, const std::vector<bool>& checked,
                                    int clicked);

// The alarm volume of a track bar position 0..4, and the keyboard buzzer level.
struct AlarmVolume {
    int volume = 0;
    int buzzer = 0;
};
AlarmVolume AlarmVolumeAt(int position, int minValue, int maxValue);
// "A02,5,%d" while an unacknowledged alert sounds, else "A02,6,%d".
std::string BuzzerText(int buzzer, bool alarmSounding);

}  // namespace mainwindow::shipsettings
