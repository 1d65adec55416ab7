// The route bar's fly-out from the vertical tool bar with its hide
// countdown, and the own ship's repaint when the chart does not follow it.
#include <QMouseEvent>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "mainwindow/fake_controls.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/sensors/program_own_ship.h"
#include "programs/pelvo3/routes/program_route_bar.h"

namespace {

using pelvo3::RouteBarFlyOut;

class RouteBarFlyOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        controls.Add("RouteBtn").checked = true;
        controls.Add("ToolBar1").visible = false;
        controls.Add("ToolBar2");
        for (const char* bar : {"RouteBar", "SymbBar", "LineBar"}) controls.Add(bar).visible = false;
    }
    FakeControls controls;
    RouteBarFlyOut flyOut{controls};
};

TEST_F(RouteBarFlyOutTest, FliesOutOnlyAtTheBarsLeftEdge) {
    struct Case {
        const char* what;
        int x, y;
        bool routeDown, symbolsShown;
        bool flies;
    } cases[] = {
        {"at the edge", 4, 100, true, false, true},     {"5 pixels in", 5, 100, true, false, false},
        {"too low", 0, 390, true, false, false},         {"Route up", 0, 10, false, false, false},
        {"symbol bar open", 0, 10, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controls.SetVisible("RouteBar", false);
        controls.SetChecked("RouteBtn", c.routeDown);
        controls.SetVisible("SymbBar", c.symbolsShown);
        RouteBarFlyOut fresh(controls);
        EXPECT_EQ(fresh.MouseMove(c.x, c.y), c.flies);
        EXPECT_EQ(controls.IsVisible("RouteBar"), c.flies);
        EXPECT_EQ(fresh.Countdown(), c.flies ? RouteBarFlyOut::kShownSeconds : 0);
    }
}

TEST_F(RouteBarFlyOutTest, HidesAfterTwentySecondsUnlessAnEditRuns) {
    ASSERT_TRUE(flyOut.MouseMove(0, 50));
    EXPECT_FALSE(flyOut.MouseMove(0, 50)) << "the bar is out already";
    for (int s = 1; s < RouteBarFlyOut::kShownSeconds; ++s) flyOut.SecondTick(false);
    EXPECT_TRUE(controls.IsVisible("RouteBar"));
    // An edit holds the bar, and it stays the full time after the edit.
    for (int s = 0; s < 60; ++s) flyOut.SecondTick(true);
    for (int s = 1; s < RouteBarFlyOut::kShownSeconds; ++s) flyOut.SecondTick(false);
    EXPECT_TRUE(controls.IsVisible("RouteBar"));
    flyOut.SecondTick(false);
    EXPECT_FALSE(controls.IsVisible("RouteBar"));
    EXPECT_EQ(flyOut.Countdown(), 0);

    // Closed by the mariner and opened again by the Route button: the old
    // count does not hide it.
    ASSERT_TRUE(flyOut.MouseMove(0, 50));
    controls.SetVisible("RouteBar", false);
    flyOut.SecondTick(false);
    controls.SetVisible("RouteBar", true);
    for (int s = 0; s < 2 * RouteBarFlyOut::kShownSeconds; ++s) flyOut.SecondTick(false);
    EXPECT_TRUE(controls.IsVisible("RouteBar"));
}

// In the window: a move over the side bar's edge (its buttons too) flies the
// bar out, and the one-second hooks hide it again.
TEST(RouteBarInWindow, MouseOnTheSideBarAndTheSecondHooks) {
    pelvo3::ProgramContext context = pelvo3::MakeProgramContext();
    mainwindow::MainWindow window;
    auto* route = new QToolButton(&window);
    route->setObjectName("RouteBtn");
    route->setCheckable(true);
    route->setChecked(true);
    auto* routeBar = new QToolBar(&window);
    routeBar->setObjectName("RouteBar");
    routeBar->hide();
    auto* side = window.findChild<QToolBar*>("ToolBar2");
    ASSERT_NE(side, nullptr);
    pelvo3::ProgramRouteBar bar(context, window);
    bar.editing = [] { return false; };
    bar.Start();

    QMouseEvent move(QEvent::MouseMove, QPointF(2, 40), side->mapToGlobal(QPointF(2, 40)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(side, &move);
    EXPECT_FALSE(routeBar->isHidden());
    for (int s = 0; s < RouteBarFlyOut::kShownSeconds; ++s) context.steps.cycleSecond.Run();
    EXPECT_TRUE(routeBar->isHidden());

    bar.Stop();
    QApplication::sendEvent(side, &move);
    EXPECT_TRUE(routeBar->isHidden()) << "stopped: no fly-out";
}

// Own-ship step: a chart that does not follow the ship leaves the ship to
// move over it, so the overlay is painted anew; a followed chart repaints
// it once drawn.
TEST(OwnShipRepaint, WhenTheChartDoesNotFollow) {
    pelvo3::ProgramContext context = pelvo3::MakeProgramContext();
    FakeControls controls;
    pelvo3::ProgramOwnShip ownShip(context, controls);
    int repaints = 0;
    ownShip.repaint = [&repaints] { ++repaints; };
    const cycles::ReferencePoints points{{deg2nrm(10.0), deg2nrm(54.0)}, {deg2nrm(10.0), deg2nrm(54.0)}};

    for (const bool follows : {true, false}) {
        SCOPED_TRACE(follows ? "follows" : "declines");
        repaints = 0;
        ownShip.autoFollow = [follows](const GeoPoint&, bool) { return follows; };
        ownShip.Handover(points, cycles::ShipGeometry{}, 0.0f);
        EXPECT_EQ(repaints, follows ? 0 : 1);
    }
    ownShip.autoFollow = nullptr;
    repaints = 0;
    ownShip.Handover(points, cycles::ShipGeometry{}, 0.0f);
    EXPECT_EQ(repaints, 1) << "nothing follows the ship";
}

}  // namespace
