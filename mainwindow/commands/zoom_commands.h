#pragma once

// The zoom buttons, the scale presets and the radar target buttons of the
// main window as plain steps: what a click does to the zoom step and which
// scale it then applies. The window carries the result out on the chart view.

#include <array>
#include <cstdint>
#include <optional>

namespace mainwindow::zoomcommands {

constexpr int kZoomSteps = 21;
constexpr std::array<int32_t, kZoomSteps> kZoomScales = {
    1500,   3000,   5000,    7500,    10000,   15000,   22000,    30000,    50000,    75000,    100000,
    150000, 200000, 300000,  500000,  1000000, 3000000, 10000000, 20000000, 40000000, 100000000};

enum class MouseButton { kLeft, kRight, kMiddle, kOther };

struct ZoomState {
    int zoomIndex = 17;
    int presetZoomIndex = 17;
    int scaleBand = 0;
    bool autoRangeZoom = false;
};

// What the click applies to the main view.
enum class Apply {
    kNothing,
    kStep,            // the table entry of the zoom step
    kByOwnShipRange,  // the step by the own ship's range
    kWorldThenStep,   // recentred for the world view first, then the step
};

Apply ZoomIn(ZoomState& state, MouseButton button);
// currentScale: the main view's scale now (none without a view); a view
// scaled off the table returns to the current step first.
Apply ZoomOut(ZoomState& state, MouseButton button, std::optional<double> currentScale);

struct Preset {
    const char* command;
    const char* button;
    int level;
    int32_t scale;
    int band;
    bool recentresInAuto;
};
constexpr std::array<Preset, 8> kPresets = {{
    {"GlobalExecute", "Wbtn", 18, 20000000, 0, false},
    {"WorldExecute", "Abtn", 16, 3000000, 1, false},
    {"OverviewExecute", "Bbtn", 15, 1000000, 2, false},
    {"CrossingExecute", "Cbtn", 13, 300000, 3, true},
    {"CoastalExecute", "Dbtn", 10, 100000, 4, true},
    {"ApproachExecute", "Ebtn", 7, 30000, 5, true},
    {"HarbourExecute", "Fbtn", 4, 10000, 6, true},  // step 4 is 1:10,000, as the F key list names it
    {"PlanExecute", "Gbtn", 1, 3000, 7, true},
}};

// Selects a preset; true when the view is then centred on the own ship.
bool SelectPreset(ZoomState& state, const Preset& preset, bool autoOn);

// The radar a tracked target belongs to: 1 below id 2000, else 2.
int RadarOfTarget(int targetId);

}  // namespace mainwindow::zoomcommands
