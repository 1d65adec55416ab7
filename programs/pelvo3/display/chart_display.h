#pragma once

// The main chart view in the main window: the chart manager is started
// over the chart database "Demo" of the program folder's chart area (filled
// on first start from the bundled demo exchange set) and the main view is
// attached to it, drawn in the background at the start position.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "shell/common/hook_slots.h"

namespace chart::manager {
class MapManager;
}
namespace chart::view {
class MapView;
class MapViewWidget;
}  // namespace chart::view

namespace pelvo3 {

struct ProgramContext;

// The database made from the demo exchange set on first start.
inline constexpr char kDemoDatabaseName[] = "Demo";

// The demo exchange set made with the build ($PELVO3_DEMO_ENC_ROOT overrides).
std::filesystem::path BundledDemoEncRoot();

class ChartDisplay : public shell::HookOwner {
public:
    explicit ChartDisplay(ProgramContext& context);
    ~ChartDisplay();

    // Detects the kernel versions, starts the chart manager and attaches the
    // main view shown in `widget`; the context has both from now on. False,
    // with the reason, when no chart could be opened; the widget then stays empty.
    // True with a notice in `why` when the first start's import left cells
    // out for room.
    bool Start(const std::filesystem::path& programFolder, const std::filesystem::path& demoEncRoot,
               chart::view::MapViewWidget& widget, std::string* why);
    // Detaches the view, releases it and stops the manager; safe to call twice.
    void Stop();

    chart::view::MapView* View() const { return view_.get(); }

    // What the main view reports (drawings shown, checks ended); given to
    // the view before its drawing thread starts. Set before Start.
    chart::view::MapViewNotify viewNotify;
    // What the chart manager reports (progress texts, chart sets changed);
    // given to it before it opens the charts. Set before Start.
    chart::manager::MapManagerCallback managerEvents = nullptr;
    // Writes the calibrated palette files each time the manager writes its
    // own (given to the manager before it opens the charts). Set before Start.
    PELVO_HOOK_SLOT(writeCalibratedPalettes, void(chart::manager::MapManager& manager));
    // Opens the chart sets the mariner selected, before the view attaches;
    // without it the demo database is opened. Set before Start.
    PELVO_HOOK_SLOT(openChartSets, void(chart::manager::MapManager& manager));
    chart::manager::MapManager* Manager() const { return manager_.get(); }

private:
    // Start in the running program: the ENC import's loader, the main
    // window's chart area, the problems on its status line.
    void StartInProgram();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    std::unique_ptr<chart::manager::MapManager> manager_;
    std::unique_ptr<chart::view::MapView> view_;
    chart::view::MapViewWidget* widget_ = nullptr;
};

}  // namespace pelvo3
