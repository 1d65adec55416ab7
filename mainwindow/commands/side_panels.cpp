#include "mainwindow/commands/side_panels.h"
#include "mainwindow/commands/typed_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace mainwindow::sidepanels {

namespace {

constexpr double kOffsetStepDegrees = 1.0 / 60000.0;

std::optional<double> ReadNumber(std::string text) {
    const auto value = commands::ReadTypedNumber(std::move(text), {"+"});
    if (!value || std::fabs(*value) > 1e6) return std::nullopt;
    return value;
}

std::string OffsetText(double degrees, char positive, char negative) {
    char text[24];
    std::snprintf(text, sizeof text, "%5.3f' %c", std::fabs(degrees) * 60.0, degrees > 0 ? positive : negative);
    return text;
}

}  // namespace

int NextLayout(int shown, int count) { return count <= 0 ? 0 : (shown + 1) % count; }

TideButton TideButtonOverChartPorts(bool windowVisible, bool searchFound) {
    TideButton b;
    if (windowVisible) {
        b.hideWindow = true;
        return b;
    }
    b.showPort = searchFound;
    b.buttonDown = true;
    return b;
}

bool ReadOffsetText(const std::string& text, PositionOffset& offset) {
    if (text.size() < 8) return false;
    const auto minutes = ReadNumber(text.substr(0, 5));
    if (!minutes) return false;
    const double degrees = *minutes / 60.0;
    switch (text[7]) {
        case 'N': offset.latitude = degrees; return true;
        case 'S': offset.latitude = -degrees; return true;
        case 'E': offset.longitude = degrees; return true;
        case 'W': offset.longitude = -degrees; return true;
        default: return false;
    }
}

std::string StepLatitudeOffset(PositionOffset& offset, bool up) {
    offset.latitude += up ? kOffsetStepDegrees : -kOffsetStepDegrees;
    const std::string text = OffsetText(offset.latitude, 'N', 'S');
    ReadOffsetText(text, offset);  // the edit's change stores what it shows
    return text;
}

std::string StepLongitudeOffset(PositionOffset& offset, bool up) {
    offset.longitude += up ? kOffsetStepDegrees : -kOffsetStepDegrees;
    const std::string text = OffsetText(offset.longitude, 'E', 'W');
    ReadOffsetText(text, offset);
    return text;
}

int MiniSpeed(int value) { return std::clamp(value, 1, 6); }

int SettingsPageToOpen(int clicked, const std::vector<std::string>& captions) {
    if (clicked >= 0 && clicked < static_cast<int>(captions.size()) && captions[static_cast<std::size_t>(clicked)] == "- - - -")
        return 1;
    return clicked;
}

}  // namespace mainwindow::sidepanels
