#include "mainwindow/commands/zoom_commands.h"

namespace mainwindow::zoomcommands {

namespace {

Apply ByButton(MouseButton button, bool autoRangeZoom) {
    if (button == MouseButton::kLeft || button == MouseButton::kMiddle) return Apply::kStep;
    if (button == MouseButton::kRight && autoRangeZoom) return Apply::kByOwnShipRange;
    return Apply::kNothing;
}

}  // namespace

Apply ZoomIn(ZoomState& state, MouseButton button) {
    if (state.zoomIndex <= 0) return Apply::kNothing;
    --state.zoomIndex;
    return ByButton(button, state.autoRangeZoom);
}

Apply ZoomOut(ZoomState& state, MouseButton button, std::optional<double> currentScale) {
    if (state.zoomIndex >= kZoomSteps - 1) return Apply::kNothing;
    if (state.zoomIndex < 0) state.zoomIndex = 0;
    if (currentScale && *currentScale == kZoomScales[static_cast<std::size_t>(state.zoomIndex)]) ++state.zoomIndex;
    const Apply apply = ByButton(button, state.autoRangeZoom);
    if (apply == Apply::kByOwnShipRange && state.zoomIndex == kZoomSteps - 1) return Apply::kWorldThenStep;
    return apply;
}

bool SelectPreset(ZoomState& state, const Preset& preset, bool autoOn) {
    state.zoomIndex = preset.level;
    state.presetZoomIndex = preset.level;
    state.scaleBand = preset.band;
    return preset.recentresInAuto && autoOn;
}

int RadarOfTarget(int targetId) { return targetId < 2000 ? 1 : 2; }

}  // namespace mainwindow::zoomcommands
