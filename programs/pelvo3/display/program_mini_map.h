#pragma once

// The mini map of the running program: the own ship and its vector, or the
// main chart's frame, drawn over the mini chart view's picture in the main
// window's mini-map box, and the mouse on that box (zoom clicks, the frame
// dragged to move the main chart).

#include <QObject>
#include <QPointer>

#include <functional>

#include "programs/pelvo3/context/program_steps.h"
#include "overlay/mini_map.h"
#include "shell/cycles/hook_list.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
class QWidget;
namespace chart::view {
class MapView;
class MapViewWidget;
}
namespace weather {
class WeatherWindow;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramMiniMap : public QObject, public shell::HookOwner {
public:
    explicit ProgramMiniMap(ProgramContext& context);
    ~ProgramMiniMap() override;
    ProgramMiniMap(const ProgramMiniMap&) = delete;
    ProgramMiniMap& operator=(const ProgramMiniMap&) = delete;

    // Lays the drawing over the window's mini-map box and takes its mouse;
    // false when the window has no box. The display starts the mini view.
    // From ConnectMainWindow to Stop the one-second cycle draws the ship again.
    bool ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();

    // The panel is tall enough to be of use (11 pixels or more).
    bool Active() const;
    // The chart layer of the main chart was drawn again: no drag offset any more.
    void MainChartRedrawn();
    // The mini view drew a new picture: the mini map is drawn over it again,
    // except while its frame is dragged (the drag draws it itself).
    void MiniViewDrawn();
    // Once a second: drawn again for the moving ship; in own-ship mode the
    // mini view turned to the ship's course and centred ahead of it once the
    // ship has gone off its place; in overview mode north up.
    void SecondTick();
    // One zoom step of the mini map: left a step in (larger scale), right out.
    void ZoomClick(bool left);
    // Where the own ship and its vector stand; false without a position.
    bool OwnShip(GeoPoint* at, GeoPoint* vectorEnd) const;

    overlay::MiniMap& Map() { return map_; }
    // The main chart was centred from the mini map (the chart-moved clock restarts).
    PELVO_HOOK_SLOT(mainMoved, void());
    // The weather window, whose graph follows the chart's centre when pinned there.
    PELVO_HOOK_SLOT(weatherWindow, weather::WeatherWindow*());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;
    void Paint(QWidget& canvas);
    void MoveMain(const GeoPoint& centre);
    // Own-ship mode: centred ahead of the ship and turned to its course.
    void FollowShip(chart::view::MapView& mini);
    bool Overview() const;
    chart::view::MapView* Mini() const;
    bool Ignored(int x) const;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    overlay::MiniMap map_;
    QPointer<QWidget> panel_;
    QPointer<chart::view::MapViewWidget> box_;
    QPointer<QWidget> canvas_;
    cycles::ListedHook second_;
};

}  // namespace pelvo3
