// The chart orientation in the running main window over the demo chart:
// the orientation lists and their command reached from the lists and the
// function key, the head-up chart turned with the heading, and the own
// ship, its vector and the cursor's position on a turned chart.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <cmath>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/commands/chart_orientation.h"
#include "overlay/overlay_colours.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/demo_chart_window.h"
#include "programs/pelvo3/display/program_follow_ship.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "programs/pelvo3/sensors/program_own_ship.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "sensors/own_ship.h"
#include "shell/cycles/own_ship_motion.h"
#include "shell/cycles/ship_offsets.h"
#include "shell/globals.h"
#include "shell/sensor_slots.h"
#include "shell/settings_block.h"
#include "support/picture_colours.h"

using namespace pelvo3;

namespace {

namespace orientation = mainwindow::orientation;

using testsupport::ColourNear;

class OrientationRun : public DemoChartWindow {
protected:
    void SetUp() override {
        if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built";
        StartChart(1100, 800);
        StartInteraction();
        // A heading sensor reports: course and head up turn by it.
        context.records.sensorTimeouts[shell::kTimeoutHeading1] = 10;
        orientation_.ConnectMainWindow(window);
        list_ = window.findChild<QComboBox*>("DispMode");
        list2_ = window.findChild<QComboBox*>("DispMode2");
        ASSERT_NE(list_, nullptr);
        ASSERT_NE(list2_, nullptr);
    }
    void TearDown() override {
        context.records.sensorTimeouts[shell::kTimeoutHeading1] = 0;
        context.records.sensorTimeouts[shell::kTimeoutPosition1] = 0;
        orientation_.Stop();
        DemoChartWindow::TearDown();
    }
    double Rotation() { return context.mainView->Rotation(); }
    QPoint Screen(const GeoPoint& g) {
        int32_t x = 0, y = 0;
        context.mainView->ToScreen(g, &x, &y);
        return {x, y};
    }
    // The same point on the grabbed window.
    QPoint OnWindow(const GeoPoint& g) { return window.ChartArea().mapTo(&window, Screen(g)); }

    ProgramOrientation orientation_{context};
    QComboBox* list_ = nullptr;
    QComboBox* list2_ = nullptr;
};

// Both lists carry the five items; a choice on either list, the function
// key's step and the command run by name all reach the same change.
TEST_F(OrientationRun, ListsFunctionKeyAndCommandTurnTheChart) {
    EXPECT_EQ(list_->count(), orientation::kItemCount);
    EXPECT_EQ(list2_->count(), orientation::kItemCount);
    EXPECT_TRUE(window.Commands().Has("DispModeChange"));
    context.records.ownShip.heading = context.records.ownShip.cog = 60;
    orientation_.OwnShipUpdate(60, false);

    // The function key steps 0 -> 1 -> 2 -> 3 -> 0 (code 16 does nothing).
    struct Step {
        int item;
        double rotation;
    } steps[] = {{orientation::kCourseUp, 60},
                 {orientation::kHeadUp, 60},
                 {orientation::kRadar1, 60},
                 {orientation::kNorthUp, 0}};
    for (const Step& s : steps) {
        interaction->HandleFunctionKey(20);
        // Another key between: a key held down does not repeat.
        interaction->HandleFunctionKey(16);
        EXPECT_EQ(orientation_.Item(), s.item);
        EXPECT_EQ(list_->currentIndex(), s.item);
        EXPECT_EQ(list2_->currentIndex(), s.item);
        EXPECT_DOUBLE_EQ(Rotation(), s.rotation) << "item " << s.item;
        EXPECT_EQ(window.State().radarOrientation, s.item == orientation::kRadar1);
    }

    // The radars' items select their radar.
    EXPECT_TRUE(shell::radar1Selected);
    window.WindowControls().SetValue("DispMode", orientation::kRadar2);
    ASSERT_TRUE(window.RunCommand("DispModeChange"));
    EXPECT_FALSE(shell::radar1Selected);
    EXPECT_TRUE(window.State().radarOrientation);
    window.WindowControls().SetValue("DispMode", orientation::kRadar1);
    ASSERT_TRUE(window.RunCommand("DispModeChange"));
    EXPECT_TRUE(shell::radar1Selected);

    // The side bar's list: the top one follows.
    list2_->setCurrentIndex(orientation::kHeadUp);
    emit list2_->activated(orientation::kHeadUp);
    EXPECT_EQ(list_->currentIndex(), orientation::kHeadUp);
    EXPECT_TRUE(orientation_.HeadUp());
    EXPECT_DOUBLE_EQ(Rotation(), 60);

    // Head up turns with the heading while Auto is down, and only a degree or more.
    struct Update {
        float heading;
        bool autoDown;
        double rotation;
    } updates[] = {{60.6f, true, 60}, {75, false, 60}, {75, true, 75}, {-10, true, 350}};
    for (const Update& u : updates) {
        orientation_.OwnShipUpdate(u.heading, u.autoDown);
        EXPECT_NEAR(Rotation(), u.rotation, 1e-3) << u.heading << (u.autoDown ? " auto" : "");
    }

    // The key '2' opens the list of the tool bar in use (when the bar has
    // room for it; a narrow window keeps it in the bar's overflow).
    ASSERT_TRUE(window.RunCommand("FocusDispMode"));
    EXPECT_EQ(list_->view()->isVisible(), list_->isVisible());
    list_->hidePopup();

    // Course up keeps the angle it was chosen at.
    window.WindowControls().SetValue("DispMode", orientation::kCourseUp);
    ASSERT_TRUE(window.RunCommand("DispModeChange"));
    orientation_.OwnShipUpdate(120, true);
    EXPECT_NEAR(Rotation(), 350, 1e-3);
}

// Course up without a heading sensor, chosen before the course came: an
// own-ship update shows the ship with no course (a placeholder 0), the
// course then comes and the once-a-second refresh runs before the next
// update: the chart turns by the course that came, not by the placeholder
// the update showed (before, it stayed north up, served and silent, as after
// a start under way), and keeps that angle.
TEST_F(OrientationRun, CourseUpTurnsByACourseThatCameBetweenOwnShipUpdates) {
    auto& timeouts = context.records.sensorTimeouts;
    timeouts[shell::kTimeoutHeading1] = 0;
    context.records.ownShip.heading = context.records.ownShip.cog = 0;
    window.WindowControls().SetValue("DispMode", orientation::kCourseUp);
    ASSERT_TRUE(window.RunCommand("DispModeChange"));
    EXPECT_FALSE(orientation_.Served());
    orientation_.OwnShipUpdate(0, true);
    EXPECT_DOUBLE_EQ(Rotation(), 0);

    timeouts[shell::kTimeoutCogSog1] = 10;
    context.records.ownShip.cog = 233;
    orientation_.Refresh();
    EXPECT_TRUE(orientation_.Served());
    EXPECT_NEAR(Rotation(), 233, 1e-3) << "course up turned by the placeholder shown before the course came";
    EXPECT_TRUE(context.display == nullptr || context.display->NoticeStates().orientationNotServed.empty());
    orientation_.OwnShipUpdate(250, true);
    EXPECT_NEAR(Rotation(), 233, 1e-3);
    timeouts[shell::kTimeoutCogSog1] = 0;
}

// The orientation is kept in the settings block: the next start turns the
// chart alike (a damaged value starts north up). A radar's item marks that
// radar's ARPA buttons and asks the main cycle for the radar's range.
TEST_F(OrientationRun, OrientationKeptOverRestartAndRadarItemsMarkTheirButtons) {
    pelvo3::BuildTargetButtons(window);
    int zoomRequests = 0;
    orientation_.requestAutoZoom = [&zoomRequests] { ++zoomRequests; };
    context.records.ownShip.heading = context.records.ownShip.cog = 40;
    orientation_.OwnShipUpdate(40, false);
    window.WindowControls().SetValue("DispMode", orientation::kHeadUp);
    ASSERT_TRUE(window.RunCommand("DispModeChange"));
    EXPECT_EQ(context.records.settings.orientationItem, orientation::kHeadUp);
    EXPECT_EQ(context.records.settings.orientationKept, 1);
    EXPECT_EQ(zoomRequests, 0);

    const auto picture = [this](const char* name) {
        const QWidget* button = window.findChild<QWidget*>(name);
        return button ? button->property(pelvo3::kArpaPicture).toInt() : -1;
    };
    struct Radar {
        int item;
        int arpa1, arpa2;
    } radars[] = {{orientation::kRadar2, pelvo3::kArpaPlainPicture, pelvo3::kArpaSelectedPicture},
                  {orientation::kRadar1, pelvo3::kArpaSelectedPicture, pelvo3::kArpaPlainPicture}};
    for (const Radar& r : radars) {
        window.WindowControls().SetValue("DispMode", r.item);
        ASSERT_TRUE(window.RunCommand("DispModeChange"));
        for (const char* name : {"Arpa1Btn", "Arpa1Btn2"})
            if (window.findChild<QWidget*>(name)) {
                EXPECT_EQ(picture(name), r.arpa1) << name << " item " << r.item;
            }
        for (const char* name : {"Arpa2Btn", "Arpa2Btn2"})
            if (window.findChild<QWidget*>(name)) {
                EXPECT_EQ(picture(name), r.arpa2) << name << " item " << r.item;
            }
    }
    EXPECT_EQ(zoomRequests, 2);
    EXPECT_NE(window.findChild<QWidget*>("Arpa1Btn"), nullptr) << "the tool bar has its ARPA buttons";
    // North up again keeps the radar chosen last.
    window.WindowControls().SetValue("DispMode", orientation::kNorthUp);
    ASSERT_TRUE(window.RunCommand("DispModeChange"));
    EXPECT_EQ(picture("Arpa1Btn"), pelvo3::kArpaSelectedPicture);

    // A restart: the stored item comes back on both lists and on the chart.
    struct Stored {
        uint8_t value;
        int item;
        double rotation;
    } stored[] = {{orientation::kCourseUp, orientation::kCourseUp, 40}, {200, orientation::kNorthUp, 0}};
    for (const Stored& st : stored) {
        orientation_.Stop();
        context.records.settings.orientationItem = st.value;
        ProgramOrientation next(context);
        next.ConnectMainWindow(window);
        next.OwnShipUpdate(40, false);
        next.RestoreStored();
        EXPECT_EQ(next.Item(), st.item) << int(st.value);
        EXPECT_EQ(list_->currentIndex(), st.item);
        EXPECT_EQ(list2_->currentIndex(), st.item);
        EXPECT_DOUBLE_EQ(Rotation(), st.rotation);
        EXPECT_EQ(context.records.settings.orientationItem, st.item);
        next.Stop();
        orientation_.ConnectMainWindow(window);
    }
}

// Head up at heading 60 with the course 90: the chart picture turns, the
// heading line stands straight up from the ship, the vector 30 degrees to
// the right of it, and the cursor over a chart point reads that point.
TEST_F(OrientationRun, TurnedChartKeepsShipVectorAndCursorRight) {
    chart::view::MapView& view = *context.mainView;
    const GeoPoint ship = view.Centre();
    view.SetScale(20000);
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));

    shell::SettingsRecord& b = context.records.settings;
    b.boatLength = 100;
    b.boatWidth = 20;
    b.boatVectorMinutes = 6;
    sensors::OwnShipState& own = context.records.ownShip;
    own.ownPosition = sensors::ChartPosition{ship.lon, ship.lat};
    own.ownPositionValid = true;
    own.heading = 60;
    own.cog = 90;
    own.sog = 10;
    context.records.inputFlags.positionValid = true;
    context.records.sensorTimeouts[shell::kTimeoutHeading1] = 5;
    context.records.sensorTimeouts[shell::kTimeoutPosition1] = 5;
    ProgramOwnShip update(context, window.WindowControls());
    update.headingShown = [this](float heading) { orientation_.OwnShipUpdate(heading, true); };
    overlay->SetOwnShipUpdate(&update);

    window.WindowControls().SetValue("DispMode", orientation::kHeadUp);
    ASSERT_TRUE(window.RunCommand("DispModeChange"));
    cycles::ReferenceInput in;
    in.lon = nrm2deg(ship.lon);
    in.lat = nrm2deg(ship.lat);
    in.sog = 10;
    in.displayHeading = 60;
    const std::optional<cycles::ReferencePoints> points = cycles::ReferencePosition(in);
    ASSERT_TRUE(points);
    update.Handover(*points, cycles::UpdateSensorOffsets({}), 60);
    EXPECT_DOUBLE_EQ(view.Rotation(), 60);
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    EXPECT_DOUBLE_EQ(DrawnRotation(view), 60) << "the picture on screen is the turned one";

    overlay->MainTick();
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    QDir().mkpath(QStringLiteral(PELVO3_PNG_DIR));
    image.save(QStringLiteral(PELVO3_PNG_DIR "/orientation_head_up.png"));

    const QPoint s = OnWindow(points->reference);
    ASSERT_TRUE(QRect(QPoint(0, 0), image.size()).contains(s));
    const QColor ships = overlay::OverlayColours(0).Of(overlay::Token::SHIPS);
    // The heading line straight up; where a north-up chart had it (60 degrees right) nothing.
    EXPECT_GT(ColourNear(image, s + QPoint(0, -120), 1, ships), 0);
    EXPECT_GT(ColourNear(image, s + QPoint(0, -200), 1, ships), 0);
    EXPECT_EQ(ColourNear(image, s + QPoint(104, -60), 1, ships), 0);
    // A chart point ahead on the heading stands straight above the ship.
    GeoPoint ahead;
    DirPosComputation(points->reference, &ahead, deg2rad(60), 0.5);
    const QPoint a = OnWindow(ahead);
    EXPECT_NEAR(a.x(), s.x(), 2);
    EXPECT_LT(a.y(), s.y() - 50);
    // The vector: 1 NM on the course, 30 degrees right of screen up.
    GeoPoint end;
    RL_DirPosComputation(points->reference, &end, deg2rad(90), 1.0);
    const QPoint e = OnWindow(end);
    EXPECT_NEAR(std::atan2(e.x() - s.x(), s.y() - e.y()) * 180 / M_PI, 30, 2);
    EXPECT_GT(ColourNear(image, (s + e) / 2, 2, ships), 0)
        << "vector at " << ((s + e) / 2).x() << "," << ((s + e) / 2).y();

    // The cursor over the point ahead reads that point's position.
    QWidget& area = window.ChartArea();
    const QPoint under = Screen(ahead);
    QMouseEvent move(QEvent::MouseMove, QPointF(under), area.mapToGlobal(QPointF(under)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&area, &move);
    double distance = 0, bearing = 0;
    InvPosComputation(ahead, interaction->State().cursorGeo, &distance, &bearing);
    EXPECT_LT(distance * 1852, 10) << "metres between the cursor's position and the point under it";
}

// Head up with the chart following a ship that lies still: the first
// update turns and places the chart, the next ones draw nothing new.
TEST_F(OrientationRun, StillShipHeadUpDrawsNoNewPictures) {
    chart::view::MapView& view = *context.mainView;
    const GeoPoint ship = view.Centre();
    sensors::OwnShipState& own = context.records.ownShip;
    own.ownPosition = sensors::ChartPosition{ship.lon, ship.lat};
    own.ownPositionValid = true;
    own.heading = own.cog = 200;
    own.sog = 0;
    ProgramFollowShip follow(context);
    follow.autoDown = [] { return true; };
    follow.ConnectMainWindow(window);
    window.WindowControls().SetValue("DispMode", orientation::kHeadUp);
    ASSERT_TRUE(window.RunCommand("DispModeChange"));
    uint64_t swaps = 0;
    for (int update = 0; update < 4; ++update) {
        orientation_.OwnShipUpdate(200.2f + 0.2f * update, true);
        follow.FollowFrom(ship, true);
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        if (update == 0) swaps = view.Renderer().SwapCount();
    }
    EXPECT_DOUBLE_EQ(view.Rotation(), 200);
    EXPECT_EQ(view.Renderer().SwapCount(), swaps) << "pictures drawn for a ship lying still";
}

}  // namespace
