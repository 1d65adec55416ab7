#pragma once

// The fixed ladder of zoom steps of the two chart views, the mini view's
// step for each main step, and the eight usage-band buttons.

#include <array>
#include <cstdint>

namespace display {

constexpr int32_t kZoomSteps = 21;
constexpr int32_t kMaxZoomStep = kZoomSteps - 1;
constexpr std::array<int32_t, kZoomSteps> ZoomStepScales = {
    1500,   3000,   5000,   7500,    10000,   15000,   22000,    30000,    50000,    75000,    100000,
    150000, 200000, 300000, 500000, 1000000, 3000000, 10000000, 20000000, 40000000, 100000000};

// The mini view's step while it follows the main view's zoom.
int32_t MiniZoomStepOf(int32_t mainStep);

// The first step whose scale is not below the given one, at most `highest`.
int32_t ZoomStepAtOrAbove(double scale, int32_t highest = kMaxZoomStep);

constexpr int32_t kUsageBands = 8;

struct UsageBandButton {
    const char* button;   // first toolbar
    const char* button2;  // its copy on the second toolbar
    const char* caption;
    const char* hint;
    int32_t plainImage;
    int32_t chartImage;  // with chart data; the Global band has none of its own
    int32_t presetStep;  // the step a click on the button sets
    int32_t markedStep;  // the step recorded when the band is marked as in use
    const char* command;   // the main window's command of the button and its key
    bool recentresInAuto;  // with Auto down the chart is centred on the own ship again
};

// Global is marked at 1:10,000,000 (step 17) but its button zooms out to
// 1:20,000,000 (step 18): marking follows the displayed scale, the button a
// view wide enough to show the whole band.
extern const std::array<UsageBandButton, kUsageBands> kUsageBandButtons;

}  // namespace display
