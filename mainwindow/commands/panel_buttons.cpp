#include "mainwindow/commands/panel_buttons.h"
#include "mainwindow/commands/typed_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mainwindow::panelbuttons {

namespace {

void EraseAll(std::string& text, const std::string& part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
}

// Either separator is the decimal point, on every locale.
std::optional<double> Number(std::string text) {
    const auto v = commands::ReadTypedNumber(std::move(text));
    if (!v || std::fabs(*v) > 1e6) return std::nullopt;
    return v;
}

}  // namespace

std::optional<int> ParseDraughtEdit(const std::string& typed) {
    std::string text = typed;
    EraseAll(text, "m");
    const auto v = Number(text);
    if (!v) return std::nullopt;
    return std::clamp(static_cast<int>(std::floor(*v * 10.0 + 1e-9)), 1, 500);
}

VideoStep ShowVideoInput(const VideoSetup& setup, int n) {
    VideoStep step;
    if (n < 0 || n > 3) return step;
    step.select = true;
    if (!setup.keypadAttached && setup.standby) return step;
    if (setup.allowed && setup.inputPort[n] != -1 && setup.chartInput != -1) {
        step.shown = true;
        step.command = setup.secondMonitor ? 33 : 31;
    }
    return step;
}

std::optional<int> HideVideoInput(const VideoSetup& setup) {
    if (setup.chartInput == -1) return std::nullopt;
    return setup.secondMonitor ? 32 : 30;
}

std::optional<int> VesselWatchAlertCode(int aisVesselWatch) {
    if (aisVesselWatch <= 0) return std::nullopt;
    return aisVesselWatch == 1 ? 550 : 282;
}

bool RouteBarFliesOut(int x, int y, bool routeDown, bool toolbarVisible, bool otherBarShown) {
    return x <= 4 && y < 390 && routeDown && toolbarVisible && !otherBarShown;
}

std::string NextWindReference(const std::string& caption) { return caption == "T" ? "R" : "T"; }

}  // namespace mainwindow::panelbuttons
