// What the running program does with the hooks it binds to its parts: a
// sensor fix ends the keyboard's dead reckoning, a key the sensor window
// does not use reaches the main window's keys, "Display both positions"
// empties the shown own track, a zoom starts the chart-redraw watch that the
// finished drawing ends (a re-centre starts it too), a route snapshot enables undo (also after a
// restart) and a mouse move over the chart counts as operator activity.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>

#include <filesystem>
#include <fstream>
#include <string>

#include "chart/view/map_view.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/sensors/program_dead_reckoning.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/running_program.h"
#include "sensors/input_readers.h"
#include "sensors/own_ship.h"
#include "sensors/sentence_dispatch.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "support/view_wait.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Settle;
using runningprogram::Until;

namespace {

class ProgramBoundHooks : public RunningProgramTest {
protected:
    static void Mouse(QWidget& area, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButton pressed = type == QEvent::MouseMove ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), pressed,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    }
    static void Click(RunningProgram& p, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QWidget& area = p.window.ChartArea();
        for (QEvent::Type t : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            Mouse(area, t, at, button);
        Settle();
    }
    static void ClickButton(RunningProgram& p, const char* name) {
        auto* button = p.window.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
        Settle();
    }
    // One run of the one-second cycle.
    static void NextSecond(RunningProgram& p) {
        const int64_t now = p.cycles.Second()->ClockSeconds();
        ASSERT_TRUE(Until([&p, now] { return p.cycles.Second()->ClockSeconds() > now; }, 5));
        Settle();
    }
};

// The keyboard's 'S' typed in the sensor window starts dead reckoning for
// want of a sensor; the next fix ends it and hides the DR panel. The
// calculator's dead reckoning runs on through fixes until "DR off".
TEST_F(ProgramBoundHooks, AFixEndsTheKeyboardsDeadReckoningButNotTheCalculators) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        ASSERT_NE(p.context.bridge, nullptr);
        ProgramDeadReckoning& dr = p.context.bridge->deadReckoning();
        QWidget* panel = p.window.findChild<QWidget*>("pnDR");
        ASSERT_NE(panel, nullptr);
        auto* sensorWindow = p.window.Windows().Get(mainwindow::windowname::kSensorStatus);
        ASSERT_NE(sensorWindow, nullptr);
        ASSERT_TRUE(p.window.Windows().Show(mainwindow::windowname::kSensorStatus));
        p.context.records.inputFlags.replayDataSeen = false;  // no sensor position this second

        QKeyEvent key(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
        QApplication::sendEvent(sensorWindow, &key);
        ASSERT_TRUE(dr.Running()) << "the key did not reach the main window's keys";
        EXPECT_TRUE(dr.KeyboardStarted());
        EXPECT_TRUE(panel->isVisibleTo(&p.window));

        sensors::HandleInputResult(sensors::kResultPosition);
        EXPECT_FALSE(dr.Running());
        EXPECT_FALSE(panel->isVisibleTo(&p.window));
        EXPECT_EQ(p.context.records.primarySource, 0);
        EXPECT_EQ(p.context.records.inputFlags.deadReckoningMode, 0);

        GeoPoint centre;
        ASSERT_TRUE(p.context.mainView->ToGeo(400, 300, &centre));
        dr.StartAt(centre);
        sensors::HandleInputResult(sensors::kResultPosition);
        EXPECT_TRUE(dr.Running());
        EXPECT_TRUE(panel->isVisibleTo(&p.window));
        dr.Stop();
        EXPECT_FALSE(panel->isVisibleTo(&p.window));
        p.window.Windows().Hide(mainwindow::windowname::kSensorStatus);
    });
    // The fixes above were made up: the next program starts without them.
    sensors::ResetOwnShipState();
}

// "Display both primary and secondary position" starts the own track afresh
// while it is shown ("Track" down); with the track hidden it stays.
TEST_F(ProgramBoundHooks, ShowingBothPositionsEmptiesTheShownOwnTrack) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        shell::SettingsRecord& settings = p.context.records.settings;
        ASSERT_TRUE(p.window.Windows().Show(mainwindow::windowname::kSensorStatus));
        auto* both = p.window.Windows().Get(mainwindow::windowname::kSensorStatus)->findChild<QCheckBox*>("ckBoth");
        ASSERT_NE(both, nullptr);
        for (const bool trackShown : {false, true}) {
            SCOPED_TRACE(trackShown ? "track shown" : "track hidden");
            settings.trackBtnDown = trackShown ? 1 : 0;
            shell::PastTrackPoint point{};
            point.time = 1700000000;
            point.lon = 1000;
            point.lat = 2000;
            shell::AppendPastTrackPoint(settings, point, {}, false, 1);
            shell::AppendPastTrackPoint(settings, point, {}, true, 2);
            const int index = settings.pastTrackIndex;
            both->click();
            EXPECT_EQ(settings.pastTrackIndex, trackShown ? 0 : index);
            bool anyPoint = false;
            for (const shell::PastTrackPoint& slot : settings.pastTrack) anyPoint |= slot.time != 0;
            EXPECT_EQ(anyPoint, !trackShown);
        }
        p.window.Windows().Hide(mainwindow::windowname::kSensorStatus);
    });
}

// A zoom the view takes starts the chart-redraw watch at 0; the finished
// drawing ends it and takes the red panel that a long drawing put up.
TEST_F(ProgramBoundHooks, AZoomStartsTheRedrawWatchAndTheDrawingEndsIt) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        cycles::SecondCycle& second = *p.cycles.Second();
        chart::view::MapView& view = *p.context.mainView;
        // The start's drawing over, and the one the view makes by itself
        // after it: a drawing that ends the watch below is the zoom's.
        ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view) && second.chartUpdateTimer < 0; }, 30));
        ASSERT_TRUE(p.window.RunCommand("ZoomInBtnMouseDown"));
        EXPECT_EQ(second.chartUpdateTimer, 0) << "the zoom did not restart the watch";
        ASSERT_TRUE(Until([&second] { return second.chartUpdateTimer < 0; }, 30)) << "the zoom's drawing never ended it";
        // The zoomed chart drawn again by the view itself first: that drawing
        // would take the panel below away in the next zoom's stead.
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        Settle();

        // A drawing that had run for seven seconds put the red panel up; the
        // next zoom's drawing takes it away.
        second.chartUpdateTimer = 7;
        p.window.WindowControls().SetVisible("pnChartTimer", true);
        ASSERT_TRUE(p.window.RunCommand("ZoomOutBtnMouseDown"));
        EXPECT_EQ(second.chartUpdateTimer, 0);
        ASSERT_TRUE(Until([&second] { return second.chartUpdateTimer < 0; }, 30));
        EXPECT_FALSE(p.window.WindowControls().IsVisible("pnChartTimer"));

        // A scale the view already has draws nothing and starts no watch.
        ASSERT_NE(p.context.display, nullptr);
        p.context.display->ApplyZoomLevel(false);
        EXPECT_LT(second.chartUpdateTimer, 0);
    });
}

// A re-centre starts the chart-redraw watch as a zoom does (here by an
// arrow key); the drawing of the moved chart ends it.
TEST_F(ProgramBoundHooks, ARecentreStartsTheRedrawWatchAndTheDrawingEndsIt) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        cycles::SecondCycle& second = *p.cycles.Second();
        chart::view::MapView& view = *p.context.mainView;
        QWidget& area = p.window.ChartArea();
        // The view's own second drawing too: the drawing that ends the watch below is the moved chart's.
        ASSERT_TRUE(Until([&] { return testsupport::WaitForChartIdle(view) && second.chartUpdateTimer < 0; }, 30));
        Settle();
        const GeoPoint before = view.Centre();
        area.setFocus();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(&area, &key);
        EXPECT_NE(view.Centre(), before) << "the key did not move the chart";
        EXPECT_EQ(second.chartUpdateTimer, 0) << "the re-centre did not start the watch";
        EXPECT_TRUE(Until([&] { return second.chartUpdateTimer < 0; }, 30)) << "the drawing never ended it";
    });
}

// Undo is enabled on the route bar only while a snapshot waits that was not
// restored: none at a fresh start, one after a change, still one after a
// restart, none once undo restored it.
TEST_F(ProgramBoundHooks, UndoIsEnabledWhileARouteSnapshotWaits) {
    const auto undoEnabled = [](RunningProgram& p) {
        NextSecond(p);
        return p.window.WindowControls().IsEnabled("btnRtUndo");
    };
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_FALSE(shell::routeUndoAvailable);
        ClickButton(p, "RouteBtn");
        ASSERT_TRUE(p.window.WindowControls().IsVisible("RouteBar"));
        EXPECT_FALSE(undoEnabled(p));

        ClickButton(p, "btnDrawRt");
        // Three waypoints near the chart's centre, where the drawing does not move the chart.
        const QPoint centre = p.window.ChartArea().rect().center();
        for (QPoint step : {QPoint(-60, 0), QPoint(0, 30), QPoint(60, 0)}) Click(p, centre + step);
        Click(p, centre + QPoint(20, 80), Qt::RightButton);
        const shell::R_typ& route = *p.context.records.editedRoute;
        ASSERT_NE(route.routeId, 0);
        ASSERT_EQ(route.count, 3);
        ASSERT_TRUE(p.interaction.RunCommand("RtEditExecute"));
        EXPECT_TRUE(shell::routeUndoAvailable);
        ASSERT_TRUE(p.interaction.RunCommand("RtOkExecute"));
        EXPECT_TRUE(undoEnabled(p));
    });
    shell::routeUndoAvailable = false;  // as a new process starts
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        EXPECT_TRUE(shell::routeUndoAvailable) << "the last run's snapshot is not offered after the restart";
        p.window.WindowControls().SetVisible("RouteBar", true);
        EXPECT_TRUE(undoEnabled(p));
        p.interaction.askYesNo = [](const std::string&, const std::string&) { return true; };
        ASSERT_TRUE(p.interaction.RunCommand("btnRtUndoClick"));
        p.interaction.askYesNo = nullptr;
        EXPECT_EQ(p.context.records.editedRoute->count, 3);
        EXPECT_FALSE(shell::routeUndoAvailable);
        EXPECT_FALSE(undoEnabled(p));
    });
}

// A move over the chart of more than a pixel is operator activity: the idle
// count of the bridge watch starts again. A move to the same point is none.
TEST_F(ProgramBoundHooks, AMouseMoveOverTheChartIsOperatorActivity) {
    Run([](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        sensors::output::OperatorActivity& activity = p.cycles.Console().Activity();
        QWidget& area = p.window.ChartArea();
        Mouse(area, QEvent::MouseMove, QPoint(200, 200));
        for (int i = 0; i < 12; ++i) activity.SecondTick();
        ASSERT_GE(activity.idleCounter(), 10);
        Mouse(area, QEvent::MouseMove, QPoint(200, 200));
        EXPECT_GE(activity.idleCounter(), 10) << "no move, no activity";
        Mouse(area, QEvent::MouseMove, QPoint(203, 200));
        EXPECT_EQ(activity.idleCounter(), 0);
    });
}

}  // namespace
