#include "mainwindow/commands/chart_settings_panel.h"
#include "mainwindow/commands/typed_number.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace mainwindow::chartsettings {

namespace {

constexpr std::array<std::pair<std::string_view, int>, 34> kControls = {{
    {"ckCSShallowDng", 0},      {"ckCSAllDng", 1},          {"ckCSSoundings", 2},       {"ckCSAllContours", 3},
    {"ckCSCablesPipes", 4},     {"ckCSTextImportant", 5},   {"ckCSTextOther", 6},       {"ckCSPosReportNames", 7},
    {"ckCSBerthNum", 8},        {"ckCSGrid", 10},           {"ckCSLightChar", 11},      {"ckCSLightCursor", 12},
    {"ckCSLightActive", 13},    {"ckCSLightSectors", 14},   {"ckCSScaleMin", 15},       {"ckCSSimpleSymb", 16},
    {"ckCSPlainBound", 17},     {"ckCSAccuracy", 18},       {"ckCSHighlightInfo", 19},  {"ckCSHighlightDoc", 20},
    {"ckCSLightFullLines", 21}, {"ckCSUnknown", 22},        {"ckCSShallowPattern", 23}, {"ckCSHighlightDate", 24},
    {"edCSShallowCont", 25},    {"udCSShallowCont", 25},    {"edCSDeepCont", 26},       {"udCSDeepCont", 26},
    {"cbCSDateDep", 27},        {"dtpCSDateDepStart", 28},  {"dtpCSDateDepStop", 29},   {"cbCSUpdate", 30},
    {"dtpCSUpdateStart", 31},   {"ckCSFourShades", 33},
}};

}  // namespace

std::optional<int> ValueOfControl(std::string_view control) {
    if (control == "dtpCSUpdateStop") return kUpdateStop;
    for (const auto& [name, value] : kControls)
        if (name == control) return value;
    return std::nullopt;
}

void PickStart(DateRange& range, double day) {
    range.start = day;
    if (range.start > range.stop) range.stop = day;
}

void PickStop(DateRange& range, double day) {
    range.stop = day;
    if (range.stop < range.start) range.start = day;
}

std::optional<int> ParseContour(const std::string& typed) {
    const auto v = commands::ReadTypedNumber(typed, {"m"});
    if (!v || *v > 1e6) return std::nullopt;
    return *v < 0 ? 0 : static_cast<int>(std::floor(*v));
}

}  // namespace mainwindow::chartsettings
