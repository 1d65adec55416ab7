#include "mainwindow/commands/display_commands.h"

#include <cmath>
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

int SymbolSetStateByte(bool int1, bool clicked, int stateByte) {
    if (!clicked) return stateByte;
    return (stateByte & 0x13) | (int1 ? 0x04 : 0);
}

std::string MagnificationText(int position) {
    char text[16];
    std::snprintf(text, sizeof text, "x%.1f", position / 10.0);
    return text;
}

int ValidMagnification(int position) {
    return position >= kMagnificationLow && position <= kMagnificationHigh ? position : kMagnificationPlain;
}

int32_t MagnificationMetric(int position, double symbolScalePercent) {
    const double p = position;
    return static_cast<int32_t>(std::lround(p * (1 + 0.05 * (p - 10)) * symbolScalePercent / 100 * 300 + 1900));
}

int SymbolMagnification::Restore(int stored, bool int1) {
    const int position = ValidMagnification(stored);
    s52_ = int1_ = kMagnificationPlain;
    applied_ = 0;
    (int1 ? int1_ : s52_) = position;
    countdown_ = 2;
    return position;
}

SymbolMagnification::Tick SymbolMagnification::Second(int shown, bool int1) {
    Tick t;
    if (countdown_ <= 0 || --countdown_ > 0) return t;
    t.ended = true;
    shown = ValidMagnification(shown);
    (int1 ? int1_ : s52_) = shown;
    if (shown != applied_) {
        applied_ = shown;
        t.apply = shown;
    }
    return t;
}

}  // namespace mainwindow::displaycommands
