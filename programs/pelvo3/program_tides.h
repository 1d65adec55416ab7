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
#include <memory>
#include <string>

#include "tides/tt_manager.h"

struct ProgramContext;
namespace tides {
class TTotalTideWin;
class TTideWin;
}  // namespace tides
namespace chartkernel {
class IGeoObject;
}

class MainWindow;
class Controls;

class ProgramTides : public tides::TTMainWindowLink {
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
    void ConnectMainWindow(MainWindow& window);
    // The Tide button: the tide window for the tide station nearest the
    // main view's centre, or hidden when it shows; without the tide server
    // the chart-kernel tide window for the nearest tide port. True when
    // the button ends down.
    bool TideButton();

    // The present as the tide subsystem takes it: the computer's clock plus
    // the ship's zone (the clock runs on ship time).
    tides::TDateTime ShipTimeNow() const;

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
    void SecondTick();
    void MinuteTick();
    void HourTick();

    tides::TTManager* manager() { return manager_.get(); }

private:
    void PostMapData() override;  // worker thread
    tides::TTotalTideWin* Window(bool make) const;
    // The tide window when it is made and shown over an available tide server.
    tides::TTotalTideWin* ShownWindow() const;
    void TidesProduct(bool shown);
    void SetTideButton(bool down);

    ProgramContext& context_;
    std::unique_ptr<tides::TTManager> manager_;
    QObject receiver_;               // the main thread's end of the worker's notice
    bool tidesProductWasOn_ = true;  // the charts' tides layer before the kernel window showed
    MainWindow* window_ = nullptr;
};
