#pragma once

// The tides of the running program: the tide manager, started with the
// program over the installed harmonics file and given the ship's zone, and
// the tide window, registered by name. The manager's notice that chart
// tide and stream data are ready comes from its worker and is handled on
// the main thread (applied to the main chart view). ConnectMainWindow puts
// the markers on the main window's overlay, its chart pointer on them and
// the Tide button on the tide windows; the cycles call OnMainViewRedrawn
// after each completed redraw of the main view and the ticks below.

#include <QObject>
#include <QPainter>
#include <QPointer>
#include <memory>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_tide_information.h"
#include "shell/common/hook_slots.h"
#include "tides/tt_manager.h"
#include "tides/tt_window_model.h"
#include "tides/windows/tt_kernel_tide_win.h"

namespace tides {
class TTotalTideWin;
class TTideWin;
class TTWpTidePanelWidget;
}  // namespace tides
namespace shell::geometry {
struct RouteTimingContext;
}
namespace chartkernel {
class IGeoObject;
}

namespace mainwindow {
class MainWindow;
class Controls;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

class ProgramTides : public tides::TTMainWindowLink, public shell::HookOwner, public TideInformation {
public:
    explicit ProgramTides(ProgramContext& context);
    ~ProgramTides();
    ProgramTides(const ProgramTides&) = delete;
    ProgramTides& operator=(const ProgramTides&) = delete;

    // Once; a second call does nothing.
    void Start(tides::TTServerFactory servers = tides::DefaultTideServerFactory());
    // Stops the chart data worker and leaves the main window.
    void Stop();
    // The markers layer of the overlay, the chart pointer on the markers,
    // the Tide button ("btnTideClick") and the tide window's hooks into
    // the window. Once, after Start.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    // The Tide button: the tide window for the tide station nearest the
    // main view's centre, or hidden when it shows; without the tide server
    // the chart-kernel tide window for the nearest tide port. True when
    // the button ends down.
    bool TideButton();

    // The mouse moved over the chart-kernel tide window: the operator is there.
    PELVO_HOOK_SLOT(operatorActivity, void());

    // The present as the tide subsystem takes it: the computer's clock plus
    // the ship's zone (the clock runs on ship time).
    tides::TDateTime ShipTimeNow() const;
    // The ship's zone changed: the tide manager's times follow it and a
    // shown tide window is filled again.
    void SetTimeZone(int steps) override;

    void OnMainViewRedrawn();
    void PaintMarkers(QPainter& painter) const;
    // True when the hovered marker changed (the overlay repaints).
    bool MouseMove(int x, int y);
    // True when the click hit a marker; a failed selection's text goes to *error.
    bool Click(int x, int y, std::string* error);
    // Without the tide server: the chart-kernel tide window for a chart
    // object (the Tide button's nearest tide port, a chart click); false
    // when the object is no tide or stream object.
    bool ShowTideInfo(chartkernel::IGeoObject* object);
    // A chart click off the markers: the chart-kernel tide window for the
    // charts' tide or stream object under it, else the piracy window for the
    // piracy reports there; false when there is neither.
    bool ShowChartTideAt(int x, int y);
    // Every second; every tenth also the waypoint tide-window panel.
    void SecondTick();
    void MinuteTick();
    void HourTick();

    // The waypoint tide-window panel over the chart: shown, filled or
    // hidden after the tide window's selected safe window and the primary
    // route; called by the tide window, after route changes and every ten
    // seconds.
    void UpdateWpTideWindow() override;
    // The ETA at a waypoint of the primary route on the ship's clock; 0
    // when the route, the waypoint or a speed is missing.
    tides::TDateTime EtaAtWaypoint(int waypoint) const override;
    tides::TTWpTidePanelWidget* wpTidePanel() const;

    tides::TTManager* manager() { return manager_.get(); }

private:
    void PostMapData() override;  // worker thread
    tides::TTotalTideWin* Window(bool make) const;
    // The tide window when it is made and shown over an available tide server.
    tides::TTotalTideWin* ShownWindow() const;
    void TidesProduct(bool shown);
    void SetTideButton(bool down);
    shell::geometry::RouteTimingContext TimingContext() const;
    int ReferenceWaypoint() const;
    void PlaceWpTidePanel();
    void PlaceKernelTideWindow();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    std::unique_ptr<tides::TTManager> manager_;
    QObject receiver_;               // the main thread's end of the worker's notice
    bool tidesProductWasOn_ = true;  // the charts' tides layer before the kernel window showed
    mainwindow::MainWindow* window_ = nullptr;
    QPointer<tides::TTWpTidePanelWidget> wpPanel_;  // owned by the chart area
    int secondsToPanelUpdate_ = 10;
    int colourScheme_ = 0;  // the scheme the tide window's colours were made for
};

// The tide windows' colours for the colour scheme (0 day, 1 dusk, 2 night).
tides::TTWinColors TideWindowColours(int scheme);
tides::TTKernelColours KernelTideColours(int scheme);

}  // namespace pelvo3
