#include "mainwindow/commands/ship_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mainwindow::shipsettings {

namespace {

// "World [2]" -> "World": a "[" at the third character or later and the character before it go.
std::string Plain(const std::string& name) {
    const std::size_t at = name.find('[');
    if (at == std::string::npos || at < 2) return name;
    return name.substr(0, at - 1);
}

}  // namespace

DraughtResult ChangeDraught(int position, const DraughtLimits& limits, int safetyContour, bool contourFollowsChart) {
    DraughtResult r;
    int d = position;
    if (d > limits.maximumDm) d = limits.maximumDm;
    if (d < limits.minimumDm) d = limits.minimumDm;
    if (d > 500) d = 500;
    r.draughtDm = d;
    const int metres = static_cast<int>(std::ceil(d / 10.0));
    r.contourFloor = std::max(metres, limits.minimumSafetyDepth);
    if (!contourFollowsChart && safetyContour * 10 < d) r.raisedContour = r.contourFloor;
    return r;
}

std::string DraughtText(int draughtDm) {
    char text[24];
    std::snprintf(text, sizeof text, " %.1f m", draughtDm / 10.0);
    return text;
}

std::optional<int> ExcludedChartSet(const std::vector<std::string>& names, const std::vector<bool>& checked,
                                    int clicked) {
    int world = -1, professional = -1;
    for (std::size_t i = 0; i < names.size() && i < checked.size(); ++i) {
        if (!checked[i]) continue;
        const std::string plain = Plain(names[i]);
        if (plain == "World") world = static_cast<int>(i);
        if (plain == "Professional+") professional = static_cast<int>(i);
    }
    if (world < 0 || professional < 0) return std::nullopt;
    return clicked == world ? professional : world;
}

AlarmVolume AlarmVolumeAt(int position, int minValue, int maxValue) {
    const int p = std::clamp(position, 0, 4);
    return {static_cast<int>(std::lround(minValue + p * (maxValue - minValue) * 0.25)), p + 3};
}

std::string BuzzerText(int buzzer, bool alarmSounding) {
    char text[24];
    std::snprintf(text, sizeof text, alarmSounding ? "A02,5,%d" : "A02,6,%d", buzzer);
    return text;
}

}  // namespace mainwindow::shipsettings
