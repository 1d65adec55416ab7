#pragma once

// Weather routing in the running program: the routing result manager and
// its window, the exchange-directory poll every ten seconds that imports
// answers into the user-object store and offers them on the message panel,
// the activation of an offered route as primary or secondary route, the
// loading of a stored route's kept result into its result slot, the
// routing button and the route 1, route 2 and swap commands, and the
// coloured result routes and time markers over the chart.

#include <QPainter>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "programs/pelvo3/context/program_routing_results.h"
#include "programs/pelvo3/context/program_steps.h"
#include "platform/geodesy/geodesy.h"
#include "shell/cycles/hook_list.h"
#include "shell/common/hook_slots.h"

class QTimer;
namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
namespace userobjects {
class TDbObj;
}
namespace SWRouting {
class SWRoutingManager;
class ExchangePoller;
namespace ui {
class SWRoutingWindow;
class RoutingMessagePanel;
}  // namespace ui
}  // namespace SWRouting

namespace pelvo3 {

struct ProgramContext;

class ProgramWeatherRouting : public shell::HookOwner, public RoutingResults {
public:
    explicit ProgramWeatherRouting(ProgramContext& context);
    ~ProgramWeatherRouting();
    ProgramWeatherRouting(const ProgramWeatherRouting&) = delete;
    ProgramWeatherRouting& operator=(const ProgramWeatherRouting&) = delete;

    // The manager and the window over the program folder's "SWRouting.ini".
    void Start(const std::filesystem::path& programFolder, userobjects::TDbObj* store);
    // The routing button, the commands, the message panel and the overlay
    // layer; startTimers: the one-second tick runs with the program's
    // one-second cycle and the ten-second tick by itself (tests run them by hand).
    void ConnectMainWindow(mainwindow::MainWindow& window, bool startTimers = true);
    void Stop();

    // The button's state, the panel's countdown, the route slots' results.
    void SecondTick();
    // The exchange-directory poll.
    void TenSecondTick();

    // The main window's commands.
    void RoutingButton();
    void Route(int slot) override;  // route 1 or 2 made active
    void SwapRoutes() override;     // primary and secondary exchanged
    void ActivateImportedRoute();
    // The results of the routes in the two slots: a slot whose route changed
    // takes that route's routing response, or none.
    void LoadRoutingResult() override;

    // Asks the main window to repaint the chart and its overlay.
    PELVO_HOOK_SLOT(requestRedraw, void());
    // The weather window, which the routing window closes when it shows.
    PELVO_HOOK_SLOT(weatherWindowVisible, bool());
    PELVO_HOOK_SLOT(closeWeatherWindow, void());

    SWRouting::SWRoutingManager* manager() override { return manager_.get(); }
    SWRouting::ui::SWRoutingWindow* window() override { return window_.get(); }
    SWRouting::ui::RoutingMessagePanel* panel() { return panel_; }
    SWRouting::ExchangePoller* poller() { return poller_.get(); }
    void PaintResults(QPainter& painter) const;

private:
    void Message(const std::string& line1, const std::string& line2);
    bool ImportRoute(const std::filesystem::path& routeFile);
    void Redraw();
    void UpdateRoutingButton();
    void PlaceWindow();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    std::filesystem::path programFolder_;
    userobjects::TDbObj* store_ = nullptr;
    std::unique_ptr<SWRouting::SWRoutingManager> manager_;
    std::unique_ptr<SWRouting::ui::SWRoutingWindow> window_;
    std::unique_ptr<SWRouting::ExchangePoller> poller_;
    SWRouting::ui::RoutingMessagePanel* panel_ = nullptr;  // owned by the chart area
    mainwindow::MainWindow* mainWindow_ = nullptr;
    cycles::ListedHook second_;
    std::unique_ptr<QTimer> tenSecondTimer_;
    int32_t resultFor_[3] = {0, 0, 0};  // the route id each slot's result was loaded for
    struct Marker {
        bool shown = false;
        GeoPoint position;
    } markers_[3];
};

}  // namespace pelvo3
