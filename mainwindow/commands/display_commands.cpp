#include "mainwindow/commands/display_commands.h"

#include <cstdio>

namespace mainwindow::displaycommands {

int SliderPositionFor(int brightness) {
    for (int i = 0; i <= 9; ++i)
        if (kBrillianceThresholds[static_cast<std::size_t>(i + 1)] >= brightness) return i;
    return 10;
}

SliderMove SliderMoved(int position, int storedBrightness) {
    if (position < 0) position = 0;
    if (position > 10) position = 10;
    const int low = kBrillianceThresholds[static_cast<std::size_t>(position)];
    const int high = kBrillianceThresholds[static_cast<std::size_t>(position + 1)];
    if (storedBrightness < low || storedBrightness > high) return {false, low};
    return {true, storedBrightness};
}

int MonitorBrightnessFor(int scheme, const SchemeBrightness& stored) {
    switch (scheme) {
        case 0: return stored.day;
        case 1: return stored.dusk;
        case 2: return stored.night;
        default: return 255;
    }
}

int MonitorCommandFor(int scheme) { return 2 + scheme; }

std::string FunctionKeyboardText(int scheme) {
    char text[16];
    std::snprintf(text, sizeof text, "A01,%03d", scheme == 2 ? 100 : 200);
    return text;
}

double OrientationOffset(int item, double referenceAngle, char radarLetter, double courseAngle) {
    if (item == 1 || item == 2) return referenceAngle;
    if (item == 3 || item == 4) {
        if (radarLetter == 'N') return 0;
        if (radarLetter == 'C') return courseAngle;
        return referenceAngle;
    }
    return 0;
}

bool CompactPanelShown(bool rightPanelHidden, bool alertIndicated, bool routeMonitoring) {
    return rightPanelHidden && !alertIndicated && !routeMonitoring;
}

double WeatherTimeOffset(int timeZoneSteps) { return -timeZoneSteps / 144.0; }

DetailChoice ChooseDetail(Detail detail, int userLevel, int stateByte) {
    DetailChoice c;
    const int kept = stateByte & 0x0C;
    switch (detail) {
        case Detail::kBase:
            c = {0, 0, kept};
            break;
        case Detail::kStandard:
            c = {1, 1, kept | 0x10};
            break;
        case Detail::kUser: {
            const int level = userLevel >= 1 && userLevel <= 3 ? userLevel : 1;
            c = {2, level + 1, kept | level};
            break;
        }
    }
    return c;
}

int SymbolSetStateByte(bool int1, bool clicked, int stateByte) {
    if (!clicked) return stateByte;
    return (stateByte & 0x13) | (int1 ? 0x04 : 0);
}

std::string MagnificationText(int position) {
    char text[16];
    std::snprintf(text, sizeof text, "x%.1f", position / 10.0);
    return text;
}

}  // namespace mainwindow::displaycommands
