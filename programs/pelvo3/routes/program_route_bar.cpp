#include "programs/pelvo3/routes/program_route_bar.h"

#include <QApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QToolBar>

#include "mainwindow/commands/panel_buttons.h"
#include "mainwindow/controls.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "interaction/interaction_state.h"
#include "shell/globals.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

constexpr const char* kRouteBar = "RouteBar";
constexpr const char* kSideToolBar = "ToolBar2";

}  // namespace

bool RouteBarFlyOut::MouseMove(int x, int y) {
    const bool toolbarShown = controls_.IsVisible("ToolBar1") || controls_.IsVisible(kSideToolBar);
    const bool barShown =
        controls_.IsVisible("SymbBar") || controls_.IsVisible("LineBar") || controls_.IsVisible(kRouteBar);
    if (!mainwindow::panelbuttons::RouteBarFliesOut(x, y, controls_.IsChecked("RouteBtn"), toolbarShown, barShown))
        return false;
    countdown_ = kShownSeconds;
    controls_.SetVisible(kRouteBar, true);
    return true;
}

void RouteBarFlyOut::SecondTick(bool editing) {
    if (countdown_ <= 0) return;
    // Closed in between (its OK, the Route button): nothing left to hide.
    if (!controls_.IsVisible(kRouteBar)) {
        countdown_ = 0;
        return;
    }
    // The edit's buttons stay until the edit ends, and the full time after it.
    if (editing) {
        countdown_ = kShownSeconds;
        return;
    }
    if (--countdown_ == 0) controls_.SetVisible(kRouteBar, false);
}

void RouteButtonsSecond(mainwindow::Controls& controls) {
    if (!controls.IsVisible(kRouteBar)) return;
    // Undo only while a snapshot waits that was not restored.
    controls.SetEnabled("btnRtUndo", shell::routeUndoAvailable);
}

ProgramRouteBar::ProgramRouteBar(ProgramContext& context, mainwindow::MainWindow& window)
    : context_(context), window_(window), flyOut_(window.WindowControls()) {
    editing = [this] {
        auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
        return interaction && interaction->State().editActive;
    };
    steps_.Join(context_.steps.shown, ShownOrder::kRouteBar, "route bar", [this] { Start(); });
    steps_.Join(context_.steps.stop, StopOrder::kRouteBar, "route bar", [this] { Stop(); });
}

ProgramRouteBar::~ProgramRouteBar() { Stop(); }

void ProgramRouteBar::Start() {
    if (started_) return;
    started_ = true;
    // The bar's edge is its own margin: it hears the mouse without a button
    // down. Moves over its buttons count as moves over the bar.
    second_.Attach(context_.steps.cycleSecond, CycleSecondOrder::kRouteBar, "route bar", [this] {
        flyOut_.SecondTick(editing && editing());
        RouteButtonsSecond(window_.WindowControls());
    });
    sideBar_ = shell::NamedChild<QToolBar*>(window_, kSideToolBar);
    if (!sideBar_) return;
    sideBar_->setMouseTracking(true);
    qApp->installEventFilter(this);
}

void ProgramRouteBar::Stop() {
    if (!started_) return;
    started_ = false;
    qApp->removeEventFilter(this);
    second_.Detach();
}

bool ProgramRouteBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::HoverMove) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* bar = sideBar_;
    if (!widget || !bar || (widget != bar && !bar->isAncestorOf(widget))) return false;
    const QPointF local = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent*>(event)->position()
                                                              : static_cast<QHoverEvent*>(event)->position();
    const QPoint onBar = widget->mapTo(bar, local.toPoint());
    if (flyOut_.MouseMove(onBar.x(), onBar.y()))
        if (QWidget* routeBar = shell::NamedChild<QWidget*>(window_, kRouteBar)) routeBar->raise();
    return false;
}

}  // namespace pelvo3
