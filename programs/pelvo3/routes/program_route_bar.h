#pragma once

// The route bar that flies out of the tool bar: with "Route" down and no
// edit bar open, the mouse at the left edge of the vertical tool bar
// ("ToolBar2": within 4 pixels of it, in its top 390 pixels) shows the route bar in front
// for twenty seconds. The one-second cycle counts the time down and hides
// the bar at its end; it waits while an object is being edited (the bar
// holds the edit's buttons), and a bar closed in between ends the count.
// Main thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "programs/pelvo3/context/program_steps.h"
#include "shell/cycles/hook_list.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class Controls;
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

// The fly-out's rules over the window's controls.
class RouteBarFlyOut {
public:
    explicit RouteBarFlyOut(mainwindow::Controls& controls) : controls_(controls) {}

    static constexpr int kShownSeconds = 20;

    // The mouse at (x, y) on the vertical tool bar; true when the bar flew out.
    bool MouseMove(int x, int y);
    // Once a second; `editing` while an object is being edited.
    void SecondTick(bool editing);
    // Seconds until the bar hides; 0 while no fly-out runs.
    int Countdown() const { return countdown_; }

private:
    mainwindow::Controls& controls_;
    int countdown_ = 0;
};

// The route bar's buttons once a second while the bar shows: undo is
// enabled only while a route snapshot waits that was not restored.
void RouteButtonsSecond(mainwindow::Controls& controls);

// The fly-out in the running window: mouse moves on "ToolBar2" (its
// buttons too), the bar raised and the panels laid out when it flies out,
// the countdown on the one-second hooks from Start to Stop.
class ProgramRouteBar : public QObject, public shell::HookOwner {
public:
    ProgramRouteBar(ProgramContext& context, mainwindow::MainWindow& window);
    ~ProgramRouteBar() override;
    ProgramRouteBar(const ProgramRouteBar&) = delete;
    ProgramRouteBar& operator=(const ProgramRouteBar&) = delete;

    void Start();
    void Stop();

    RouteBarFlyOut& FlyOut() { return flyOut_; }
    // Whether an object is being edited; by default the chart interaction's edit state.
    PELVO_HOOK_SLOT(editing, bool());

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow& window_;
    RouteBarFlyOut flyOut_;
    QPointer<QWidget> sideBar_;  // "ToolBar2", made with the window
    cycles::ListedHook second_;
    bool started_ = false;
};

}  // namespace pelvo3
