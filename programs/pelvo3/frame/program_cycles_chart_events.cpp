// The chart manager's and the views' events, and what follows a drawing of the main view.
#include "programs/pelvo3/frame/program_cycles.h"

#include <exception>

#include "chart/view/map_view.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/cycles/draught_safety.h"
#include "shell/cycles/sensor_panel_texts.h"
#include "shell/cycles/ship_offsets.h"
#include "shell/cycles/target_ageing.h"
#include "shell/globals.h"

namespace pelvo3 {

namespace {
// The chart manager reports through a plain function: the one set of
// events it feeds (one chart manager, one program).
cycles::ChartEvents* managerEventSink = nullptr;

int32_t ManagerEvent(int32_t kind, int32_t value, void*, int32_t value2, const char* text) {
    return managerEventSink ? managerEventSink->ChartManagerEvent(kind, value, value2, 0, text) : 0;
}
}  // namespace

chart::manager::MapManagerCallback ProgramCycles::ManagerEvents() {
    managerEventSink = &chartEvents_;
    chartEvents_.MarkConnected(cycles::ChartEvents::Source::kChartManager);
    return &ManagerEvent;
}

chart::view::MapViewNotify ProgramCycles::MiniViewNotify() {
    chartEvents_.MarkConnected(cycles::ChartEvents::Source::kMiniView);
    return [this](int32_t code, int32_t value, void*, int32_t extra, const std::string& text) {
        return chartEvents_.MiniViewEvent(code, value, extra, 0, text.c_str());
    };
}

chart::view::MapViewNotify ProgramCycles::MainViewNotify() {
    chartEvents_.MarkConnected(cycles::ChartEvents::Source::kMainView);
    return [this](int32_t code, int32_t value, void*, int32_t extra, const std::string& text) {
        return chartEvents_.MainViewEvent(code, value, extra, 0, text.c_str());
    };
}

void ProgramCycles::RestartRedrawWatch() {
    if (second_) second_->chartUpdateTimer = 0;
}

// The main view drew: the redraw watch ends and the targets' screen points
// follow its viewport.
void ProgramCycles::ChartFollowUp() {
    chart::view::MapView* view = context_.mainView;
    if (!view) return;
    if (second_ && second_->chartUpdateTimer >= 0) {
        second_->chartUpdateTimer = -1;
        window_.WindowControls().SetVisible("pnChartTimer", false);
    }
    for (int i = 0; i < shell::kAgedTargetSlots; ++i) {
        shell::Arpa_typ& t = context_.records.targets[static_cast<std::size_t>(i)];
        if (t.slotInUse != -1) view->GeoToScreen(t.lat, t.lon, &t.screenX, &t.screenY);
    }
    // A new colour scheme: its pictures and cursors follow at the next tick.
    if (requests_.coloursChanged.Take()) requests_.symbolImagesStale.Set();
    if (steps_.mainViewDrawn) steps_.mainViewDrawn();
    requests_.overlayRepaint.Set();
}

}  // namespace pelvo3
