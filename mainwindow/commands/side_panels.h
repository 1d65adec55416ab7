#pragma once

// The side panels' small commands as plain steps: the layout cycles, the
// tide button's chart-port look-up, the navigation position offset, the
// mini view's speed and the settings page a click may open. The dead-
// reckoning corrections are the DR panel's (bridge::ui::DrPanel).

#include <optional>
#include <string>
#include <vector>

namespace mainwindow::sidepanels {

// The next layout of a panel that cycles through `count` layouts.
int NextLayout(int shown, int count);

// The tide button over the chart databases' tide ports. The port is taken
// only from a search that found one now: a port remembered from an earlier
// search is never shown for another place.
struct TideButton {
    bool hideWindow = false;  // the window was shown: hide it, release the button
    bool showPort = false;    // fetch the port the search found and show it
    bool buttonDown = false;
};
TideButton TideButtonOverChartPorts(bool windowVisible, bool searchFound);

// Navigation position offset, degrees (north and east positive).
struct PositionOffset {
    double latitude = 0, longitude = 0;
};
// "0.010' N": minutes then the hemisphere; false (nothing changed) for another letter.
bool ReadOffsetText(const std::string& text, PositionOffset& offset);
// One up-down step of 0.001 minute; the edit's new text.
std::string StepLatitudeOffset(PositionOffset& offset, bool up);
std::string StepLongitudeOffset(PositionOffset& offset, bool up);

// The mini view's speed setting, 1..6.
int MiniSpeed(int value);

// The settings page a click opens: a page captioned "- - - -" is not
// offered and the second page opens instead.
int SettingsPageToOpen(int clicked, const std::vector<std::string>& captions);

// After every change of settings page these numeric edits (on the pages and
// the tool bar's magnification) are set this high again.
inline constexpr int kPageEditHeight = 25;
inline constexpr const char* kPageEdits[] = {"edDraught",  "edSafetyContour", "edSafetyDepth",
                                             "edTimeZone", "edXfact",         "edWheelover"};

}  // namespace mainwindow::sidepanels
