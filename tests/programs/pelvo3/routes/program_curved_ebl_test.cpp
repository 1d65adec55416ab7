// The curved EBL in the running program over the demo chart: the panel set
// up from [CEBL], the curve drawn from the own ship, the end and turn
// handles taken by a click on the chart and dragged with the mouse (the
// panel's up-downs follow and the settings keep the values), the mode
// cycle on the panel's title; grabbed to PNG.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/main_window.h"
#include "overlay/overlay_colours.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/routes/program_curved_ebl.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/program_window.h"
#include "sensors/autopilot_input.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/event_wait.h"
#include "support/picture_colours.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"

using namespace pelvo3;

namespace {

using testsupport::ColourNear;
using testsupport::RunEventsUntil;

void Mouse(QWidget& area, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &event);
}

TEST(ProgramCurvedEbl, PanelCurveAndHandlesOverTheDemoChart) {
    if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1100, 800));
    ProgramContext& context = program.context;
    mainwindow::MainWindow& window = program.window;
    chart::view::MapView& view = *context.mainView;
    view.SetView(40000, deg2nrm(10.62), deg2nrm(58.88), 0, 0);
    ASSERT_TRUE(RunEventsUntil([&] { return !window.ChartArea().size().isEmpty(); }));
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    context.records.inputFlags.startupCompleted = true;
    sensors::OwnShipState& own = context.records.ownShip;
    own.ownPosition = sensors::ChartPosition{deg2nrm(10.62), deg2nrm(58.875)};
    own.ownPositionValid = true;
    own.heading = own.cog = 0;
    own.sog = 8;
    own.rateOfTurn = 0;
    context.records.inputFlags.positionValid = true;
    context.records.settingsFile.mainWindow.wheelOverDistance = 30;  // the lead: 0.3 NM

    // [CEBL] as read at start: shown, manual, 090 degrees, 0.5 NM turn, 1 NM on.
    context.records.settingsFile.cebl = {true, 2, 0.0, 90.0, 0.5, 1.0};
    ProgramOverlay overlay(context);
    overlay.ConnectMainWindow(window);
    ProgramCurvedEbl cebl(context);
    cebl.ConnectMainWindow(window);
    const auto* panel = window.findChild<QWidget*>("CEBLPanel");
    const auto* title = window.findChild<QAbstractButton*>("lblCEBLtop");
    const auto* box = window.findChild<QAbstractButton*>("ckCEBL");
    auto* course = window.findChild<QSpinBox*>("udCEBLcrs");
    auto* distance = window.findChild<QSpinBox*>("udCEBLdist");
    auto* courseEdit = window.findChild<QLineEdit*>("edCEBLcrs");
    ASSERT_TRUE(panel && title && box && course && distance && courseEdit);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->toolTip(), "Show Curved EBL");
    EXPECT_EQ(title->text(), "Curved EBL - Manual");
    EXPECT_EQ(course->value(), 900);
    EXPECT_EQ(distance->value(), 10);
    EXPECT_EQ(courseEdit->text(), QString::fromUtf8("90.0\u00B0"));
    EXPECT_EQ(window.findChild<QLineEdit*>("edCEBLturn")->text(), "0.50 NM");
    EXPECT_EQ(window.findChild<QLineEdit*>("edCEBLdist")->text(), "1.0 NM");

    overlay.MainTick();
    const routeplanning::CEBLManager& m = cebl.Manager();
    const QImage image = window.grab().toImage();  // the overlay paints as the window does
    ASSERT_TRUE(m.Defined());
    QDir().mkpath(QStringLiteral(PELVO3_PNG_DIR));
    image.save(QStringLiteral(PELVO3_PNG_DIR "/curved_ebl_manual.png"));
    QWidget& area = window.ChartArea();
    const auto onWindow = [&](routeplanning::ScreenPt s) { return area.mapTo(&window, QPoint(s.x, s.y)); };
    const QColor resbl = overlay::OverlayColours(0).Of(overlay::Token::RESBL);
    EXPECT_GT(ColourNear(image, onWindow(m.EndScreen()) + QPoint(5, 0), 2, resbl), 0) << "the end handle";
    EXPECT_GT(ColourNear(image, onWindow(m.TurnHandleScreen()) + QPoint(0, 5), 2, resbl), 0) << "the turn handle";

    // The end handle taken by a click and dragged 60 pixels further east:
    // the distance grows by that much, the up-down and the settings follow.
    const routeplanning::ScreenPt end = m.EndScreen();
    const double pixelsPerNm = overlay.LastMeasures().pixelsPerNm;
    ASSERT_GT(pixelsPerNm, 10);
    Mouse(area, QEvent::MouseButtonPress, QPoint(end.x + 3, end.y - 2));
    Mouse(area, QEvent::MouseButtonRelease, QPoint(end.x + 3, end.y - 2));
    EXPECT_TRUE(m.dragEnd);
    Mouse(area, QEvent::MouseMove, QPoint(end.x + 60, end.y + 10));
    EXPECT_NEAR(distance->value(), 10 + 600 / pixelsPerNm, 1.5);
    EXPECT_NEAR(m.distance, distance->value() * 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(context.records.settingsFile.cebl.cebl_dist, m.distance);
    Mouse(area, QEvent::MouseButtonPress, QPoint(end.x + 60, end.y + 10));
    EXPECT_FALSE(m.dragEnd);

    // The turn handle dragged to the south-east: the line after the turn
    // passes through the cursor, on a course between east and south.
    overlay.MainTick();
    window.grab();
    const routeplanning::ScreenPt turn = m.TurnHandleScreen();
    Mouse(area, QEvent::MouseButtonPress, QPoint(turn.x, turn.y));
    EXPECT_TRUE(m.dragTurn);
    Mouse(area, QEvent::MouseMove, QPoint(turn.x + 40, turn.y + 120));
    EXPECT_GT(m.course, 100);
    EXPECT_LT(m.course, 180);
    EXPECT_EQ(course->value(), static_cast<int>(std::floor(m.course * 10 + 0.5)));
    Mouse(area, QEvent::MouseButtonPress, QPoint(turn.x + 40, turn.y + 120));
    overlay.MainTick();
    window.grab().toImage().save(QStringLiteral(PELVO3_PNG_DIR "/curved_ebl_dragged.png"));

    // The title cycles the mode: off, then (an autopilot source usable) AP
    // with course and turn read-only, then manual again.
    shell::SettingsRecord& s = context.records.settings;
    s.sensorPort[24] = 1;
    s.sensorId[24] = '-';
    const_cast<QAbstractButton*>(title)->click();
    EXPECT_EQ(title->text(), "Curved EBL - Off");
    EXPECT_EQ(context.records.settingsFile.cebl.cebl_mode, 0);
    const_cast<QAbstractButton*>(title)->click();
    EXPECT_EQ(title->text(), "Curved EBL - AP");
    EXPECT_TRUE(courseEdit->isReadOnly());
    EXPECT_FALSE(course->isEnabled());
    // The autopilot's curved-EBL sentences set course and turn in AP mode.
    sensors::AutopilotHooks& hooks = sensors::ApHooks();
    ASSERT_TRUE(hooks.curvedEblFollowsAutopilot && hooks.curvedEblFollowsAutopilot());
    hooks.setCurvedEbl(45.0, -1.0);
    ASSERT_TRUE(RunEventsUntil([&] { return course->value() == 450; }));
    EXPECT_DOUBLE_EQ(m.course, 45.0);
    EXPECT_DOUBLE_EQ(m.turnRadius, 0.5);
    s.sensorPort[24] = 0;
    const_cast<QAbstractButton*>(title)->click();
    EXPECT_EQ(title->text(), "Curved EBL - Manual");
    EXPECT_FALSE(courseEdit->isReadOnly());

    // The switch hides the panel; the settings keep it off.
    const_cast<QAbstractButton*>(box)->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(context.records.settingsFile.cebl.show_cebl);
    cebl.Stop();
    overlay.Stop();
}

}  // namespace
