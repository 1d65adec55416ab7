#pragma once

// The route exchange of the running program: the one RTZ manager
// (rtzManager), through which the route library and the route transfer
// window read and write RTZ files, and the route transfer window itself.
// Both are made at start-up and kept to the end; the one-second cycle
// starts the window's timers, so routes are exchanged with the other
// station whether the window is shown or not. Both enter the program
// context while they run.
//
// It also stands for the program in the window's eyes: routes, route
// monitoring, the route library's import and the activation request. What
// the main window is to do is handed in as hooks; until they are set, the
// plain forms below apply.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "rtz/route_transfer.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
class QWidget;
namespace rtz {
class RTZManager;
class TRTZTransferDlg;
}  // namespace rtz
namespace userobjects {
class TDbObj;
class RtzHandOff;
}  // namespace userobjects

namespace pelvo3 {

struct ProgramContext;

class ProgramRtz : public rtz::RouteTransferHost, public shell::HookOwner {
public:
    explicit ProgramRtz(ProgramContext& context);
    ~ProgramRtz() override;
    ProgramRtz(const ProgramRtz&) = delete;
    ProgramRtz& operator=(const ProgramRtz&) = delete;

    // Once; a second call does nothing. The window is made hidden, beside
    // mainWindow. makeCapture, when given, stands in for the capture thread.
    void Start(const std::filesystem::path& programFolder, QWidget* mainWindow,
               std::function<std::unique_ptr<net450::CaptureInput>(net450::CaptureOwner*)> makeCapture = {});
    // The main window's cycles: a pending activation is started from the
    // 100 ms one, the window's timers from the one-second one.
    void Tick100ms();
    void Tick1s();
    // Safe to call twice; leaves the route library without RTZ.
    void Stop();

    // The main window's side of the exchange: its "RTZ Route transfer"
    // button (shown when the network file switches the exchange on) shows
    // the window while it is down, hiding the window releases it, and the
    // hooks below act on the main window's controls and commands. After
    // Start; the window must outlive this part's use of it.
    void ConnectMainWindow(mainwindow::MainWindow& window, bool transferButtonShown);

    // The route library reads and writes RTZ through the manager from now
    // on, and the window's import goes into it; null disconnects. The store
    // must outlive Stop or be disconnected first.
    void ConnectRouteLibrary(userobjects::TDbObj* store);

    // Null before Start and after Stop.
    rtz::RTZManager* manager() { return manager_.get(); }
    rtz::TRTZTransferDlg* window() { return window_.get(); }

    // Hooks of the main window; ConnectMainWindow sets them. Unset, route
    // monitoring of the program (ProgramRouteMonitor) stands in: it shows
    // while it runs, an activation can start once the primary route has
    // loaded and starts through it, and ending it asks the user.
    PELVO_HOOK_SLOT(routeMonitoringShown, bool());  // the route-monitoring panel shows
    // Test seam: the program leaves it empty.
    std::function<bool()> endRouteMonitoring;    // asks the user; false when declined
    PELVO_HOOK_SLOT(showImportedRoute, void());     // the main window after an import
    PELVO_HOOK_SLOT(waypointError, bool());         // the primary route shows a waypoint error
    PELVO_HOOK_SLOT(activateEnabled, bool());       // the activate button can be pressed
    PELVO_HOOK_SLOT(activate, void());              // presses it
    // The yes/no question before monitoring ends (caption, text); unset: a
    // message box. The text is the language's, unset or empty the English one.
    // Test seam: the program leaves it empty.
    std::function<bool(const std::string& caption, const std::string& text)> askYesNo;
    PELVO_HOOK_SLOT(endMonitoringText, std::string());
    // A notice that does not hold the program (a received route lost to a
    // full disk); unset: the log only.
    PELVO_HOOK_SLOT(notice, void(const std::string& caption, const std::string& text));

    // rtz::RouteTransferHost
    shell::R_typ* PrimaryRoute() override;
    shell::R_typ* SecondaryRoute() override;
    shell::R_typ* EditedRoute() override;
    int SteeredWaypointIndex() const override;
    bool RouteMonitoringShown() const override;
    void SetRouteExchangeReady(bool ready) override;
    bool EndRouteMonitoring() override;
    bool ImportRtzFile(const std::string& file) override;
    void RequestActivation(int waypointIndex) override;
    void ShowImportedRoute() override;
    void Notice(const std::string& caption, const std::string& text) override;

private:
    bool MonitoringRuns() const;
    // The primary route is loaded and neither drawn nor edited.
    bool PrimaryCanBeActivated() const;
    void ActivateThroughMonitor();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* mainWindow_ = nullptr;
    std::unique_ptr<rtz::RTZManager> manager_;
    std::unique_ptr<userobjects::RtzHandOff> handOff_;
    std::unique_ptr<rtz::TRTZTransferDlg> window_;
    userobjects::TDbObj* store_ = nullptr;
};

}  // namespace pelvo3
