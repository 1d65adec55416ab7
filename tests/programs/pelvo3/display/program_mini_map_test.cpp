// The mini map of the running main window over the demo chart: the mini
// chart view in its box with the own ship drawn over it, zoom clicks in both
// modes and the main chart's frame dragged to move the main chart.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "display/zoom_steps.h"
#include "mainwindow/main_window.h"
#include "overlay/overlay_colours.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/alerts/program_acknowledge.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/display/program_mini_map.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "programs/pelvo3/program_window.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"
#include "support/picture_colours.h"

using namespace pelvo3;

namespace {

using testsupport::ColourNear;

void Mouse(QWidget& box, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    QMouseEvent event(type, QPointF(at), box.mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
}

void Click(QWidget& box, Qt::MouseButton button, QPoint at) {
    Mouse(box, QEvent::MouseButtonPress, button, at);
    Mouse(box, QEvent::MouseButtonRelease, button, at);
}

class ProgramMiniMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
            GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
        ASSERT_TRUE(LoadProgramState([](const ProgramStartMessage&) {}));
        rig_ = std::make_unique<Rig>();
        std::string why;
        ASSERT_TRUE(rig_->program.ShowWithDemoChart(1100, 1000, &why)) << why;
        ASSERT_TRUE(testsupport::WaitForChartIdle(*rig_->program.context.mainView));
        rig_->program.context.display = &rig_->display;
        rig_->display.Attach();
        rig_->groups.Start(LoadedProgramFolder());
        rig_->display.Start();
        rig_->display.ConnectMainWindow(rig_->program.window);
        ASSERT_NE(rig_->display.MiniView(), nullptr) << "the display starts the mini view in the window's box";
        ASSERT_TRUE(rig_->miniMap.ConnectMainWindow(rig_->program.window));
        box_ = rig_->program.window.findChild<chart::view::MapViewWidget*>("MiniBox");
        ASSERT_NE(box_, nullptr);
        QApplication::processEvents();
        ASSERT_TRUE(rig_->miniMap.Active()) << "mini panel " << box_->height() << " px high";
        ASSERT_GE(box_->height(), 100);

        sensors::OwnShipState& own = rig_->program.context.records.ownShip;
        // The own ship at the demo chart's start centre.
        ship_ = rig_->program.context.mainView->Centre();
        own.ownPosition = sensors::ChartPosition{ship_.lon, ship_.lat};
        own.ownPositionValid = true;
        own.cog = own.heading = 90;
        own.sog = 12;
        rig_->program.context.records.settings.boatVectorMinutes = 6;
    }
    void TearDown() override {
        if (!rig_) return;
        rig_->miniMap.Stop();
        rig_->display.StopMiniView();
        rig_->program.chart.Stop();
    }
    chart::view::MapView& Mini() { return *rig_->display.MiniView(); }
    // A mini-map point on the grabbed window.
    QPoint OnWindow(const GeoPoint& g) {
        int32_t x = 0, y = 0;
        Mini().ToScreen(g, &x, &y);
        return box_->mapTo(&rig_->program.window, QPoint(x, y));
    }
    QImage Grab(const char* name) {
        EXPECT_TRUE(testsupport::WaitForChartIdle(Mini()));
        QApplication::processEvents();
        const QImage image = rig_->program.window.grab().toImage();
        QDir().mkpath(QStringLiteral(PELVO3_PNG_DIR));
        image.save(QStringLiteral(PELVO3_PNG_DIR "/mini_map_%1.png").arg(name));
        return image;
    }

    // Made once the program state is loaded, as the program makes them.
    struct Rig {
        ProgramWindow program;
        ProgramViewGroups groups{program.context};
        ProgramDisplay display{program.context, groups};
        ProgramMiniMap miniMap{program.context};
    };

    testsupport::TempDir home_;
    FreshProgram fresh_{home_.path()};
    std::unique_ptr<Rig> rig_;
    chart::view::MapViewWidget* box_ = nullptr;
    GeoPoint ship_;
};

// Own-ship mode: the chart around the own ship with the ship's circles and
// vector; clicks zoom around the ship within levels 2..13.
TEST_F(ProgramMiniMapTest, OwnShipModeShowsTheShipAndZoomsAroundIt) {
    display::ZoomControl& zoom = rig_->display.Zoom();
    zoom.MiniMapFollowsZoom = false;
    zoom.MiniZoomStep = 9;  // 1:75,000
    rig_->display.ApplyMiniMapZoom();
    const GeoPoint ship = ship_;
    Mini().SetCentre(ship);
    const QImage image = Grab("own_ship");

    // The demo chart is drawn in the box: more than a blank fill.
    const QRect box(box_->mapTo(&rig_->program.window, QPoint(0, 0)), box_->size());
    std::set<QRgb> colours;
    for (int y = box.top(); y <= box.bottom(); y += 3)
        for (int x = box.left(); x <= box.right(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 4u) << "mini chart colours";
    // The red ring (radius 8, 3 px) around the ship, the vector eastward in ARPAT.
    const overlay::OverlayColours palette(0);
    const QPoint at = OnWindow(ship);
    EXPECT_GT(ColourNear(image, at + QPoint(0, -8), 1, palette.User(1)), 0);
    EXPECT_GT(ColourNear(image, at + QPoint(0, 8), 1, palette.User(1)), 0);
    GeoPoint end;
    RL_DirPosComputation(ship, &end, deg2rad(90), 1.2);  // 12 kn for 6 minutes
    const QPoint vectorEnd = OnWindow(end);
    ASSERT_GT(vectorEnd.x() - at.x(), 15);
    EXPECT_GT(ColourNear(image, (at + vectorEnd) / 2 + QPoint(6, 0), 2, palette.Of(overlay::Token::ARPAT)), 0);

    // Zoom clicks: left one step in, right one out; none past 2 (in) or 13 (out).
    struct Case {
        int level;
        Qt::MouseButton button;
        int after;
    } cases[] = {{9, Qt::LeftButton, 8}, {9, Qt::RightButton, 10}, {12, Qt::RightButton, 13},
                 {13, Qt::RightButton, 13}, {2, Qt::LeftButton, 2}, {3, Qt::LeftButton, 2},
                 {9, Qt::MiddleButton, 9}};
    for (const Case& c : cases) {
        zoom.MiniZoomStep = c.level;
        rig_->display.ApplyMiniMapZoom();
        Click(*box_, c.button, QPoint(20, 20));
        EXPECT_EQ(zoom.MiniZoomStep, c.after) << c.level << " button " << int(c.button);
        EXPECT_EQ(Mini().Scale(), display::ZoomStepScales[static_cast<std::size_t>(c.after)]) << c.level;
    }

    // The ship moved off the middle: the next second turns the mini view to
    // the course (90) and centres it ahead of the ship, the ship 10/23 of the
    // box's height below the middle; in overview mode nothing moves and the
    // view goes back to north up.
    sensors::OwnShipState& own = rig_->program.context.records.ownShip;
    const GeoPoint away{ship.lon + deg2nrm(0.02), ship.lat};
    own.ownPosition = sensors::ChartPosition{away.lon, away.lat};
    zoom.MiniMapFollowsZoom = true;
    rig_->miniMap.SecondTick();
    int32_t x = 0, y = 0;
    const chart::view::ClientRect area = Mini().ScreenArea();
    Mini().ToScreen(away, &x, &y);
    EXPECT_GT(std::abs(x - (area.left + area.right) / 2), 10) << "overview: not moved";
    EXPECT_EQ(Mini().Rotation(), 0);
    zoom.MiniMapFollowsZoom = false;
    // Placed from the picture on screen: once the zoom clicks' one is drawn.
    ASSERT_TRUE(testsupport::WaitForChartIdle(Mini()));
    rig_->miniMap.SecondTick();
    ASSERT_TRUE(testsupport::WaitForChartIdle(Mini()));
    EXPECT_DOUBLE_EQ(Mini().Rotation(), 90);
    const int w = static_cast<int>(std::lround((area.bottom - area.top) * 10.0 / 23.0));
    Mini().ToScreen(away, &x, &y);
    EXPECT_LE(std::abs(x - (area.left + area.right) / 2), 2);
    EXPECT_LE(std::abs(y - ((area.top + area.bottom) / 2 + w)), 2);
    // Drawn there on the turned picture: the red ring around the ship, the
    // vector (course 90) straight up from it.
    const QImage turned = Grab("own_ship_turned");
    EXPECT_GT(ColourNear(turned, OnWindow(away) + QPoint(8, 0), 1, palette.User(1)), 0);
    EXPECT_GT(ColourNear(turned, OnWindow(away) + QPoint(0, -14), 1, palette.Of(overlay::Token::ARPAT)), 0);
    // Still there a second later: no new drawing.
    const uint64_t swaps = Mini().Renderer().SwapCount();
    rig_->miniMap.SecondTick();
    ASSERT_TRUE(testsupport::WaitForChartIdle(Mini()));
    EXPECT_EQ(Mini().Renderer().SwapCount(), swaps);
    // The overview turns it north up again.
    zoom.MiniMapFollowsZoom = true;
    rig_->miniMap.SecondTick();
    EXPECT_EQ(Mini().Rotation(), 0);
    zoom.MiniMapFollowsZoom = false;
    own.ownPosition = sensors::ChartPosition{ship.lon, ship.lat};

    // Without a position no ship is drawn.
    zoom.MiniZoomStep = 9;
    rig_->display.ApplyMiniMapZoom();
    rig_->program.context.records.ownShip.ownPositionValid = false;
    EXPECT_EQ(ColourNear(Grab("no_ship"), OnWindow(ship) + QPoint(0, -8), 1, palette.User(1)), 0);
}

// Overview mode: the main chart's frame; a click zooms in, a drag of the
// frame moves the main chart to the point under the frame's moved centre.
TEST_F(ProgramMiniMapTest, OverviewFrameDragMovesTheMainChart) {
    display::ZoomControl& zoom = rig_->display.Zoom();
    zoom.MiniMapFollowsZoom = true;
    zoom.MiniZoomStep = 12;  // 1:200,000 around the main chart at 1:20,000
    rig_->display.ApplyMiniMapZoom();
    chart::view::MapView& main = *rig_->program.context.mainView;
    Mini().SetCentre(main.Centre());
    rig_->program.context.records.ownShip.ownPositionValid = false;
    const QImage image = Grab("overview");
    // The frame's top edge passes above the main chart's centre.
    const chart::view::ClientRect area = main.ScreenArea();
    GeoPoint top;
    main.ToGeo((area.left + area.right) / 2, area.top, &top);
    EXPECT_GT(ColourNear(image, OnWindow(top), 2, overlay::OverlayColours(0).Of(overlay::Token::ARPAT)), 0);

    // A press and release that moves 10 pixels or less is a click: one step in.
    const QPoint down(box_->width() / 2, box_->height() / 2);
    const GeoPoint before = main.Centre();
    Mouse(*box_, QEvent::MouseButtonPress, Qt::LeftButton, down);
    Mouse(*box_, QEvent::MouseMove, Qt::LeftButton, down + QPoint(0, -10));
    Mouse(*box_, QEvent::MouseButtonRelease, Qt::LeftButton, down + QPoint(0, -10));
    EXPECT_EQ(zoom.MiniZoomStep, 11);
    EXPECT_EQ(main.Centre(), before) << "the main chart stays";

    // Dragged 30 pixels north: the main chart centres on the point under the
    // moved frame's centre.
    ASSERT_TRUE(testsupport::WaitForChartIdle(Mini()));
    GeoPoint middle, expected;
    main.ToGeo((area.left + area.right) / 2, (area.top + area.bottom) / 2, &middle);
    int32_t cx = 0, cy = 0;
    Mini().ToScreen(middle, &cx, &cy);
    Mini().ToGeo(cx, cy - 30, &expected);
    bool moved = false;
    rig_->miniMap.mainMoved = [&moved] { moved = true; };
    Mouse(*box_, QEvent::MouseButtonPress, Qt::LeftButton, down);
    Mouse(*box_, QEvent::MouseMove, Qt::LeftButton, down + QPoint(0, -15));
    EXPECT_TRUE(rig_->miniMap.Map().Dragging());
    Mouse(*box_, QEvent::MouseButtonRelease, Qt::LeftButton, down + QPoint(0, -30));
    EXPECT_FALSE(rig_->miniMap.Map().Dragging());
    EXPECT_TRUE(moved);
    EXPECT_EQ(zoom.MiniZoomStep, 11) << "a drag does not zoom";
    const GeoPoint centre = main.Centre();
    EXPECT_NEAR(nrm2deg(centre.lat), nrm2deg(expected.lat), 1e-5);
    EXPECT_NEAR(nrm2deg(centre.lon), nrm2deg(expected.lon), 1e-5);
    EXPECT_GT(centre.lat, before.lat) << "north";
    rig_->miniMap.MainChartRedrawn();
    EXPECT_TRUE(rig_->miniMap.Map().Offset().isNull());
}

// The overview follows the main chart taken far from where the mini view
// was: after the main chart's next drawing both are centred alike.
TEST_F(ProgramMiniMapTest, TheOverviewFollowsTheMainChart) {
    display::ZoomControl& zoom = rig_->display.Zoom();
    zoom.MiniMapFollowsZoom = true;
    chart::view::MapView& main = *rig_->program.context.mainView;
    Mini().SetCentre(main.Centre());
    ASSERT_TRUE(testsupport::WaitForChartIdle(Mini()));
    const GeoPoint far{main.Centre().lon + deg2nrm(3.0), main.Centre().lat - deg2nrm(2.0)};
    ASSERT_TRUE(main.SetCentre(far));
    ASSERT_TRUE(testsupport::WaitForChartIdle(main));
    rig_->miniMap.MainChartRedrawn();
    ASSERT_TRUE(testsupport::WaitForChartIdle(Mini()));
    EXPECT_EQ(Mini().Centre(), main.Centre());
    // In own-ship mode the mini view stays with the ship.
    zoom.MiniMapFollowsZoom = false;
    Mini().SetCentre(ship_);
    ASSERT_TRUE(testsupport::WaitForChartIdle(Mini()));
    rig_->miniMap.MainChartRedrawn();
    EXPECT_EQ(Mini().Centre(), ship_);
}

// The chart side stopped while the mini view still runs: the mini view
// stops with it instead of outliving the chart manager.
TEST_F(ProgramMiniMapTest, ChartStopStopsTheMiniView) {
    ASSERT_NE(rig_->display.MiniView(), nullptr);
    rig_->program.chart.Stop();
    EXPECT_EQ(rig_->display.MiniView(), nullptr);
    EXPECT_EQ(rig_->program.context.chartManager, nullptr);
}

// A click on the mini map acknowledges alerts only: a lost target's alarm
// stays (an acknowledgement of targets takes lost ones off the table).
TEST(MiniMapAcknowledge, LeavesTargetsAlone) {
    for (const bool leave : {true, false}) {
        ProgramContext context = MakeProgramContext();
        shell::Arpa_typ& lost = context.records.targets[3];
        const shell::Arpa_typ saved = lost;
        lost.slotInUse = 1;
        lost.alarmState = 2;
        AcknowledgeRequest request;
        request.leaveTargets = leave;
        AcknowledgeProgramAlarms(context, nullptr, request);
        EXPECT_EQ(lost.slotInUse == 1, leave) << (leave ? "left alone" : "acknowledged");
        EXPECT_EQ(lost.alarmState == 2, leave);
        lost = saved;
    }
}

// A collapsed panel (under 11 pixels) takes no clicks.
TEST_F(ProgramMiniMapTest, CollapsedPanelDoesNothing) {
    display::ZoomControl& zoom = rig_->display.Zoom();
    zoom.MiniMapFollowsZoom = true;
    zoom.MiniZoomStep = 12;
    rig_->display.ApplyMiniMapZoom();
    QWidget* panel = rig_->program.window.findChild<QWidget*>("MiniPanel");
    ASSERT_NE(panel, nullptr);
    panel->setFixedHeight(10);
    QApplication::processEvents();
    EXPECT_FALSE(rig_->miniMap.Active());
    Click(*box_, Qt::RightButton, QPoint(2, 2));
    EXPECT_EQ(zoom.MiniZoomStep, 12);
}

}  // namespace
