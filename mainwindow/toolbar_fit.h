#pragma once

// The two tool bars fitted to the screen at start: which optional buttons
// give way on a narrow or low screen, the "Hide" switch forced on a very
// low one, the vertical bar's button height with the logo below it, and
// the horizontal bar's button width with the separator that fills the rest.

#include <array>
#include <string_view>

namespace mainwindow::toolbarfit {

// Hidden on a screen narrower than 1280 pixels (horizontal bar) and, by
// their twins ending in "2", lower than 1024 pixels (vertical bar).
constexpr std::array<std::string_view, 7> kOptionalButtons = {"UserBtn",   "RadarBtn",     "ConningBtn", "WeatherBtn",
                                                              "Arpa2Btn",  "EventMarkBtn", "NavtexBtn"};
// All shown on a screen exactly 1280 wide: the "World" preset gives way.
constexpr std::array<std::string_view, 5> kCrowdingButtons = {"RadarBtn", "WeatherBtn", "Arpa1Btn", "Arpa2Btn",
                                                              "NavtexBtn"};

struct Input {
    int screenWidth = 0;
    int screenHeight = 0;
    bool verticalToolbar = false;
    int buttonCount = 1;          // buttons shown on the bar; divides its length
    bool crowdingButtonsShown = false;
    int logoHeight = 0;
};

struct Fit {
    bool hideWorldPreset = false;  // Abtn
    bool hideOptional = false;     // kOptionalButtons
    bool hideOptionalTwins = false;
    bool forceHide = false;        // ckHide ticked and itself hidden
    // Vertical bar: its height and the height of each button; the logo
    // under it on a tall screen.
    int toolBar2Height = 0;
    int buttonHeight = 0;
    bool showLogo = false;
    int logoLeft = 0, logoTop = 0;
    // Horizontal bar: each button's width and the separator's.
    int buttonWidth = 0;
    int separatorWidth = 0;
};

Fit FitToolbarsToScreen(const Input& in);

}  // namespace mainwindow::toolbarfit
