// The chart's interaction in the running program over the demo chart:
// synthetic mouse and key events on the chart area draw, edit, store and
// undo a route, place, move and delete a symbol and a line, and pick a
// chart object for its report.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <gtest/gtest.h>

#include "bridge/ui/autopilot_window.h"
#include "platform/geodesy/geodesy.h"
#include "platform/instruments/instruments.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include <stdexcept>
#include <thread>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "interaction/object_editor.h"
#include "interaction/object_picker.h"
#include "interaction/ui/position_dialog.h"
#include "interaction/ui/waypoint_list_window.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/commands/mouse_hint_panel.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "manualupdate/ui/manual_update_window.h"
#include "platform/win/program_folder.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "programs/pelvo3/sensors/program_console.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/display/program_display_detail.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/charts/program_manual_update.h"
#include "programs/pelvo3/weather/program_weather.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "overlay/overlay_colours.h"
#include "sensors/own_ship.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "programs/pelvo3/display/program_view_groups.h"
#include "platform/panels/panel_libraries.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"
#include "support/event_wait.h"
#include "support/mouse_press.h"
#include "support/picture_colours.h"
#include "programs/pelvo3/demo_chart_window.h"
#include "tools/gribgen/grib_forecast.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"
#include "userobjects/ui/object_info_window.h"
#include "userobjects/ui/past_tracks_window.h"
#include "userobjects/ui/point_list_window.h"
#include "userobjects/ui/route_list_window.h"
#include "shell/text/text_formats.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

using namespace pelvo3;

// The mouse-button hint panel by its short name.
namespace mainwindow {}
using namespace mainwindow;

namespace {

using userobjects::ObjectRecord;
using userobjects::PointRecord;

// The chart has drawn what was asked of it: the view's transform is the
// one the clicks and the checks below compute with.
void Idle(chart::view::MapView& view) { ASSERT_TRUE(testsupport::WaitForChartIdle(view)); }

// Runs the event loop until `done` holds (false after 20 s).
using testsupport::RunEventsUntil;

class InteractionRun : public DemoChartWindow {
protected:
    void SendMouse(QEvent::Type type, int x, int y, Qt::MouseButton button) {
        QWidget& area = window.ChartArea();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton
                                                                                                       : button;
        QMouseEvent e(type, QPointF(x, y), area.mapToGlobal(QPointF(x, y)), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
        QApplication::sendEvent(&area, &e);
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        SendMouse(QEvent::MouseMove, x, y, Qt::NoButton);
        SendMouse(QEvent::MouseButtonPress, x, y, button);
        SendMouse(QEvent::MouseButtonRelease, x, y, button);
    }
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton) { Press(p.x(), p.y(), button); }
    void Key(int qtKey) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(&window.ChartArea(), &press);
    }
    QPoint Screen(const shell::WP_typ& wp) { return Screen(GeoPoint{wp.lon, wp.lat}); }
    QPoint Screen(const GeoPoint& g) {
        int32_t x = 0, y = 0;
        context.mainView->ToScreen(g, &x, &y);
        return QPoint(x, y);
    }
    std::vector<PointRecord> Points(int32_t id) {
        std::vector<PointRecord> out;
        store()->ForEachPoint(id, [&](const PointRecord& p) { return out.push_back(p), true; });
        return out;
    }
    int Count(int type) {
        int n = 0;
        store()->ForEachObject(type, [&](const ObjectRecord&) { return ++n, true; });
        return n;
    }
    userobjects::TDbObj* store() { return context.userObjects->store(); }
    // A stored past track of 41 points running east from (200, y) on screen,
    // 12 pixels apart; with a dog-leg its middle point lies a quarter of a
    // mile south. Its points come back in `points`.
    int32_t AddPastTrack(int y, bool dogLeg, std::vector<PointRecord>* points = nullptr) {
        userobjects::TDbObj& objects = *store();
        std::vector<PointRecord> track;
        for (int i = 0; i <= 40; ++i) {
            GeoPoint at;
            EXPECT_TRUE(context.mainView->ToGeo(200 + 12 * i, y, &at));
            if (dogLeg && i == 20) DirPosComputation(GeoPoint(at), &at, M_PI, 0.25);
            PointRecord p;
            p.number = static_cast<int16_t>(i + 1);
            p.lat = userobjects::ToStoreUnits(at.lat);
            p.lon = userobjects::ToStoreUnits(at.lon);
            track.push_back(p);
        }
        ObjectRecord record;
        record.type = userobjects::kTrack;
        record.id = objects.NewObjectId(userobjects::kTrack);
        record.lat1 = track[0].lat;
        record.lon1 = track[0].lon;
        record.valueB = static_cast<int16_t>(track.size());
        EXPECT_EQ(objects.AddObject(&record), 0);
        for (PointRecord& p : track) {
            p.objectId = record.id;
            objects.SavePoint(p);
        }
        if (points) *points = track;
        return record.id;
    }
    void ClickButton(const char* name) {
        auto* button = window.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // The program's parts over the demo chart; with `keypad` the fake
    // keypad library is loaded before the interaction polls it.
    void Start(bool keypad) {
        ASSERT_NO_FATAL_FAILURE(StartChart(1280, 800));
        if (keypad) {
            context.sensors.panels.Load(FAKE_KEYPAD_DIR);
            ASSERT_TRUE(context.sensors.panels.hasKeypad(1));
        }
        ASSERT_NO_FATAL_FAILURE(StartInteraction());  // the stored objects on the chart layer under the overlay
        interaction->askYesNo = [](const std::string&, const std::string&) { return true; };
        interaction->message = [](const std::string&, const std::string&) {};
    }
};

TEST_F(InteractionRun, RoutesSymbolsLinesAndPicksOnTheDemoChart) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ProgramDisplay& display = *this->display;
    ProgramInteraction& interaction = *this->interaction;
    ProgramOverlay& overlay = *this->overlay;
    chart::view::MapView& view = *context.mainView;

    // The keypad library, loaded by name, zoomed in once through the 20 ms poll.
    const int zoomBefore = display.Zoom().ZoomStep;  // the keypad has not been polled yet
    EXPECT_TRUE(RunEventsUntil([&] { return display.Zoom().ZoomStep == zoomBefore - 1; }));
    // The function keyboard's zoom-out code goes through the console's poll
    // to the chart's function-key handling.
    {
        ProgramConsole console(context);
        console.SetFunctionKeyHandler([&interaction](int code, int) { interaction.HandleFunctionKey(code); });
        console.Start();
        EXPECT_TRUE(RunEventsUntil([&] { return display.Zoom().ZoomStep == zoomBefore; }));
        console.Stop();
    }
    EXPECT_EQ(display.Zoom().ZoomStep, zoomBefore);
    Idle(view);
    // Page Down and Up zoom with the zoom buttons (as the wheel does while Auto is down).
    const int beforeKey = display.Zoom().ZoomStep;
    interaction.Keys()->KeyDown(false, interaction::vk::kNext, {});
    EXPECT_EQ(display.Zoom().ZoomStep, beforeKey - 1);
    Idle(view);
    const int beforeOut = display.Zoom().ZoomStep;
    interaction.Keys()->KeyDown(false, interaction::vk::kPrior, {});
    EXPECT_EQ(display.Zoom().ZoomStep, beforeOut + 1);
    Idle(view);
    shell::R_typ& route = *context.records.editedRoute;

    // The Route button opens the route tool bar; its Draw button starts a
    // new route of five waypoints; a right click finishes it.
    const auto click = [this](const char* name) { ClickButton(name); };
    click("RouteBtn");
    EXPECT_TRUE(window.WindowControls().IsVisible("RouteBar"));
    click("btnDrawRt");
    const QPoint drawn[] = {{200, 200}, {350, 260}, {500, 200}, {650, 280}, {800, 220}};
    for (QPoint p : drawn) Press(p.x(), p.y());
    // While the route is drawn the leg from the last waypoint to the cursor
    // is read out beside the chart: south-east, about 128 pixels long.
    {
        ASSERT_TRUE(window.WindowControls().IsVisible("RoutePanel"));
        QMouseEvent move(QEvent::MouseMove, QPointF(900, 300), window.ChartArea().mapToGlobal(QPointF(900, 300)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window.ChartArea(), &move);
        const double course = std::atof(window.WindowControls().Text("txRouteCrs").c_str());
        EXPECT_NEAR(course, 128.7, 2.0);
        EXPECT_NE(window.WindowControls().Text("txRouteDst"), "---");
    }
    Press(900, 500, Qt::RightButton);
    ASSERT_NE(route.routeId, 0);
    EXPECT_EQ(route.mode, 1);
    ASSERT_EQ(route.count, 5);
    const int32_t first = route.routeId;
    EXPECT_EQ(Points(first).size(), 5u);
    EXPECT_LE((Screen(route.wp[2]) - drawn[2]).manhattanLength(), 2);
    GeoPoint drawnAt[5];
    for (int i = 0; i < 5; ++i) drawnAt[i] = GeoPoint{route.wp[i].lon, route.wp[i].lat};

    // Change it: drag waypoint 2, insert one on the last leg, delete the first.
    ASSERT_TRUE(interaction.RunCommand("RtEditExecute"));
    Idle(view);
    Press(Screen(route.wp[1]));
    GeoPoint movedTo;
    ASSERT_TRUE(view.ToGeo(360, 380, &movedTo));
    Press(360, 380);
    const QPoint middle = (Screen(route.wp[3]) + Screen(route.wp[4])) / 2;
    Press(middle.x(), middle.y());
    Press(middle.x(), middle.y() + 60);
    EXPECT_EQ(route.count, 6);
    Press(Screen(route.wp[0]), Qt::RightButton);
    EXPECT_EQ(route.count, 5);
    // Lane of leg 0 and turn radius of waypoint 2 by dragging their handles.
    interaction::InteractionState& s = interaction.State();
    s.laneDragIndex = 0;
    s.movingPoint = 1;
    const QPoint legMiddle = (Screen(route.wp[0]) + Screen(route.wp[1])) / 2;
    Press(legMiddle.x() + 3, legMiddle.y() + 3);
    EXPECT_EQ(s.laneDragIndex, -1);
    route.wp[1].turnRadius = 35;  // kept when the drag cannot tell a radius
    s.turnDragIndex = 1;
    s.movingPoint = 2;
    Press(Screen(route.wp[1]).x() + 20, Screen(route.wp[1]).y() + 20);
    const int radius = route.wp[1].turnRadius;
    EXPECT_GE(radius, 1);
    EXPECT_LE(radius, 100);
    ASSERT_TRUE(interaction.RunCommand("RtOkExecute"));
    EXPECT_EQ(route.mode, 1);
    ASSERT_EQ(route.count, 5);
    auto stored = Points(first);
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_GT(stored[0].speed, 0);       // the lane width of leg 0
    EXPECT_EQ(stored[1].depth, radius);  // the turn radius
    EXPECT_LE((Screen(route.wp[0]) - Screen(movedTo)).manhattanLength(), 2);
    QApplication::processEvents();
    QDir().mkpath(PELVO3_PNG_DIR);
    EXPECT_TRUE(window.grab().save(PELVO3_PNG_DIR "/interaction_route_edited.png"));

    // Undo brings back the route as it was before the change.
    ASSERT_TRUE(interaction.RunCommand("btnRtUndoClick"));
    EXPECT_EQ(Count(userobjects::kRoute), 1);
    EXPECT_NE(route.routeId, first);
    ASSERT_EQ(route.count, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_LE((Screen(route.wp[i]) - Screen(drawnAt[i])).manhattanLength(), 2)
            << i << ": " << Screen(route.wp[i]).x() << "," << Screen(route.wp[i]).y();
    EXPECT_EQ(Points(route.routeId).size(), 5u);

    // A copy of the route is stored as a new route and selected.
    const int32_t restored = route.routeId;
    click("btnCopyRt");
    EXPECT_EQ(Count(userobjects::kRoute), 2);
    EXPECT_NE(route.routeId, restored);
    EXPECT_EQ(Points(route.routeId).size(), 5u);
    EXPECT_FALSE(window.WindowControls().IsChecked("btnCopyRt"));

    // A parallel index line: a click on a leg binds it, the line then follows
    // the cursor parallel to the leg, and the second click stores the line
    // as drawn. Its labels are kept for the mouse.
    {
        ASSERT_TRUE(interaction.RunCommand("btnRtIndexExecute"));
        ASSERT_TRUE(interaction.ButtonDown("btnRtIndex"));
        const QPoint a = Screen(route.wp[1]), b = Screen(route.wp[2]);
        const QPoint legMiddle = (a + b) / 2;
        Press(legMiddle.x(), legMiddle.y());
        ASSERT_EQ(interaction.State().indexLineMode, 1);
        const QPoint off = legMiddle + QPoint(0, 70);
        // Moved there once the window has settled (a status text may still
        // change the chart area's height, which shifts the chart).
        QApplication::processEvents();
        for (QPoint at : {off + QPoint(1, 0), off}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), window.ChartArea().mapToGlobal(QPointF(at)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&window.ChartArea(), &move);
        }
        EXPECT_TRUE(window.grab().save(PELVO3_PNG_DIR "/interaction_index_line.png"));
        Press(off.x(), off.y());
        EXPECT_EQ(interaction.State().indexLineMode, 0);
        ASSERT_EQ(Count(userobjects::kRouteLinked), 1);
        ObjectRecord indexLine;
        store()->ForEachObject(userobjects::kRouteLinked, [&](const ObjectRecord& r) { return indexLine = r, false; });
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        context.mainView->ToScreen(interaction::StoreToGeo(indexLine.lat1, indexLine.lon1), &x1, &y1);
        context.mainView->ToScreen(interaction::StoreToGeo(indexLine.lat2, indexLine.lon2), &x2, &y2);
        const QPointF leg = b - a, line(x2 - x1, y2 - y1);
        const double cross = leg.x() * line.y() - leg.y() * line.x();
        EXPECT_LT(std::abs(cross) / (std::hypot(leg.x(), leg.y()) * std::hypot(line.x(), line.y())), 0.03);
        EXPECT_LE((QPoint((x1 + x2) / 2, (y1 + y2) / 2) - off).manhattanLength(), 4);
        QApplication::processEvents();
        window.grab();
        EXPECT_FALSE(overlay.InfoLabels().empty());
        interaction.SetButtonDown("btnRtIndex", false);
        interaction.RunCommand("btnRtIndexExecute");
    }

    // A symbol placed, moved and deleted.
    interaction.RunCommand("sy_drawExecute");
    Press(300, 500);
    interaction.RunCommand("SyOkExecute");
    ASSERT_EQ(Count(userobjects::kSymbol), 1);
    interaction.RunCommand("sy_editExecute");
    Press(300, 500);
    Press(400, 550);
    interaction.RunCommand("SyOkExecute");
    interaction.RunCommand("sy_delExecute");
    Press(300, 500);
    EXPECT_EQ(Count(userobjects::kSymbol), 1);  // nothing there any more
    Press(400, 550);
    EXPECT_EQ(Count(userobjects::kSymbol), 0);
    interaction.RunCommand("SyOkExecute");

    // A line drawn, a vertex moved and the line deleted. The stored line is
    // drawn on the chart layer, which is drawn again because the store changed.
    const auto grabChart = [this] {
        Idle(*context.mainView);
        return window.grab().toImage();
    };
    const QPoint lineMiddle = window.ChartArea().mapTo(&window, QPoint(250, 625));
    const QImage noLine = grabChart();
    interaction.RunCommand("LiDrawExecute");
    for (QPoint p : {QPoint(200, 600), QPoint(300, 650), QPoint(400, 600)}) Press(p.x(), p.y());
    interaction.RunCommand("LiOkExecute");
    ASSERT_EQ(Count(userobjects::kLine), 1);
    const int layerDraws = overlay.RouteLayerDraws();
    const QImage withLine = grabChart();
    EXPECT_GT(overlay.RouteLayerDraws(), layerDraws);
    int changed = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            if (noLine.pixel(lineMiddle + QPoint(dx, dy)) != withLine.pixel(lineMiddle + QPoint(dx, dy))) ++changed;
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(withLine.save(PELVO3_PNG_DIR "/interaction_stored_line.png"));
    EXPECT_EQ(overlay.Failures().Total(), 0u);
    interaction.RunCommand("LiEditExecute");
    Press(300, 650);  // picks the line for editing
    Press(300, 650);  // takes the vertex
    Press(300, 700);  // and drops it
    interaction.RunCommand("LiOkExecute");
    int32_t line = 0;
    store()->ForEachObject(userobjects::kLine, [&](const ObjectRecord& r) { return line = r.id, false; });
    ASSERT_EQ(Points(line).size(), 3u);
    int32_t x = 0, y = 0;
    const PointRecord moved = Points(line)[1];
    context.mainView->ToScreen(interaction::StoreToGeo(moved.lat, moved.lon), &x, &y);
    EXPECT_NEAR(y, 700, 1);
    interaction.RunCommand("LiDdelExecute");
    Press(200, 600);
    EXPECT_EQ(Count(userobjects::kLine), 0);
    interaction.RunCommand("LiOkExecute");

    // The bearing tool: '8' puts it on, a click fixes its origin, and the
    // line to the cursor is drawn with the EBL and VRM beside the chart.
    Key(Qt::Key_8);
    ASSERT_TRUE(interaction.ButtonDown("BearingBtn"));
    Press(500, 300);
    ASSERT_TRUE(interaction.State().bearingOriginSet);
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(700, 300), window.ChartArea().mapToGlobal(QPointF(700, 300)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window.ChartArea(), &move);
    }
    const QImage tool = grabChart();
    EXPECT_TRUE(tool.save(PELVO3_PNG_DIR "/interaction_bearing_tool.png"));
    const QRgb ninfo = overlay::OverlayColours(0).Of(overlay::Token::NINFO).rgb() & 0xFFFFFF;
    int ninfoPixels = 0;
    const QPoint alongLine = window.ChartArea().mapTo(&window, QPoint(600, 300));
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -30; dx <= 30; ++dx)
            if ((tool.pixel(alongLine + QPoint(dx, dy)) & 0xFFFFFF) == ninfo) ++ninfoPixels;
    EXPECT_GT(ninfoPixels, 10);
    const auto* vrm = window.findChild<QLabel*>("txVrm");
    ASSERT_NE(vrm, nullptr);
    EXPECT_NE(vrm->text(), "---");
    Key(Qt::Key_8);
    EXPECT_FALSE(interaction.ButtonDown("BearingBtn"));

    // The query key, then a click on a chart object shows its report.
    Key(Qt::Key_F2);
    bool reported = false;
    for (int yy = 40; yy < 760 && !reported; yy += 15)
        for (int xx = 40; xx < 1200 && !reported; xx += 15) {
            Press(xx, yy);
            reported = !display.Inspector().Objects().empty();
        }
    EXPECT_TRUE(reported);
    Key(Qt::Key_F2);

    // The screen test: the chord starts it, 'C' shows the magenta square, Esc ends it.
    {
        QKeyEvent chord(QEvent::KeyPress, Qt::Key_T, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        QApplication::sendEvent(&window.ChartArea(), &chord);
        ASSERT_TRUE(interaction.Keys()->screenTestMode);
        Key(Qt::Key_C);
        auto* patch = window.findChild<QWidget*>("pnScrTst");
        ASSERT_NE(patch, nullptr);
        EXPECT_TRUE(patch->isVisible());
        EXPECT_TRUE(window.grab().save(PELVO3_PNG_DIR "/interaction_screen_test.png"));
        Key(Qt::Key_Escape);
        EXPECT_FALSE(interaction.Keys()->screenTestMode);
        EXPECT_FALSE(patch->isVisible());
    }

    // Bad input: keys hammered and clicks at the edges leave the route whole.
    for (int i = 0; i < 200; ++i) Key(i % 2 ? Qt::Key_Return : Qt::Key_Escape);
    Press(0, 0);
    Press(window.ChartArea().width() - 1, window.ChartArea().height() - 1, Qt::RightButton);
    EXPECT_EQ(route.count, 5);
    EXPECT_EQ(Points(route.routeId).size(), 5u);

    // The position dialog places a waypoint by coordinates.
    interaction.RunCommand("btnPositionClick");
    ASSERT_NE(interaction.PositionDialog(), nullptr);
    EXPECT_TRUE(interaction.PositionDialog()->isVisible());
    EXPECT_TRUE(interaction.PositionDialog()->grab().save(PELVO3_PNG_DIR "/interaction_position_dialog.png"));
    interaction.RunCommand("btnPositionClick");
}

// Each click has one owner. The other windows' click tools get a click at
// their place in the chart click's chain, never before a route being drawn;
// the second press of a quick pair is a click too; the query key's click
// reaches the user objects before the chart's pick report.
TEST_F(InteractionRun, EveryClickHasOneOwner) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    chart::view::MapView& view = *context.mainView;
    Idle(view);
    int toolClicks = 0;
    mainwindow::ChartOverlay::Pointer tool;
    tool.click = [&toolClicks](int, int) { return ++toolClicks, true; };
    window.Overlay().AddPointer("test tool", tool);

    shell::R_typ& route = *context.records.editedRoute;
    ClickButton("RouteBtn");
    ClickButton("btnDrawRt");
    Press(300, 300);
    Press(450, 320);
    SendMouse(QEvent::MouseMove, 600, 300, Qt::NoButton);
    SendMouse(QEvent::MouseButtonDblClick, 600, 300, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, 600, 300, Qt::LeftButton);
    Press(800, 500, Qt::RightButton);
    EXPECT_EQ(route.mode, 1);
    ASSERT_EQ(route.count, 3);
    EXPECT_EQ(Points(route.routeId).size(), 3u);
    EXPECT_EQ(toolClicks, 0);

    // The waypoint list shows the route's waypoints, and goes again.
    ClickButton("btnCalcRt");
    auto* list = window.Windows().Find<interaction::ui::WaypointListWindow>("TWpDlg");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->grid()->rowCount(), 3);
    EXPECT_TRUE(list->grab().save(PELVO3_PNG_DIR "/interaction_waypoint_list.png"));
    ClickButton("btnCalcRt");
    EXPECT_FALSE(list->isVisible());

    // With no mode on, the tool takes the click and the chart does not zoom.
    const int zoom = display->Zoom().ZoomStep;
    Press(640, 600);
    EXPECT_EQ(toolClicks, 1);
    EXPECT_EQ(display->Zoom().ZoomStep, zoom);
    window.Overlay().Remove("test tool");

    // A waypoint clicked on the monitored route becomes the next stop of
    // the monitoring itself.
    ASSERT_EQ(context.records.editedRoute, &context.records.primaryRoute);
    ProgramRouteMonitor monitor(context);
    monitor.Start();
    monitor.Activate();
    ASSERT_LE(monitor.state().fromWaypoint, 1);
    ASSERT_NE(monitor.state().toWaypoint, 1);
    Press(Screen(route.wp[1]));
    EXPECT_EQ(monitor.state().toWaypoint, 1);
    EXPECT_EQ(monitor.state().toWaypointShown, 1);
    monitor.Stop();

    // The query key: a waypoint clicked shows in the object query, and the
    // chart's pick report stays empty.
    Key(Qt::Key_F2);
    ASSERT_TRUE(interaction->ButtonDown("QueryBtn"));
    Press(Screen(route.wp[1]));
    auto* info = window.Windows().Find<userobjects::ui::ObjectInfoWindow>(mainwindow::windowname::kObjectInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(display->Inspector().Objects().empty());
    Key(Qt::Key_F2);
    EXPECT_FALSE(interaction->ButtonDown("QueryBtn"));
}

// A manual update's area on the chart: clicks place its vertices, a click on
// its closing edge inserts one there, which follows the mouse until the next
// click drops it; a click on a vertex picks it the same way.
TEST_F(InteractionRun, AManualUpdateAreaIsDrawnAndItsVerticesDraggedOverTheChart) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    chart::view::MapView& view = *context.mainView;
    ProgramManualUpdate manualUpdate(context);
    manualUpdate.Start(home.path(), window);
    manualupdate::ui::ManualUpdateWindow* update = manualUpdate.Window();
    ASSERT_NE(update, nullptr);
    update->SetCatalogueFolders(PELVO_DEFAULTS_DIR, "");
    ASSERT_TRUE(manualUpdate.OpenWindow("manualupdate"));
    update->StartAdd();
    QTreeWidgetItem* area =
        update->ObjectTypes()->findItems("Restricted area", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(area, nullptr);
    update->ObjectTypes()->setCurrentItem(area);
    update->findChild<QRadioButton*>("RadioMUAddArea")->setChecked(true);
    update->AddOk();
    ASSERT_TRUE(update->IsMetricsPageActive());
    Idle(view);

    const int zoom = display->Zoom().ZoomStep;
    for (const QPoint& p : {QPoint(300, 300), QPoint(460, 300), QPoint(460, 420)}) Press(p);
    ASSERT_EQ(update->Vertices().size(), 4u);  // three and the next to come
    // The overlay's metrics painter rings each vertex in NINFO.
    const QColor ninfo = overlay::OverlayColours(context.records.settings.colourScheme).Of(overlay::Token::NINFO);
    const auto ringed = [&](QPoint vertex) {
        overlay->MainTick();
        return testsupport::ColourNear(window.ChartArea().grab().toImage(), vertex, 12, ninfo);
    };
    const int ringedBefore = ringed(QPoint(460, 420));
    EXPECT_GT(ringedBefore, 10);
    EXPECT_TRUE(window.ChartArea().grab().save(PELVO3_PNG_DIR "/interaction_manual_update_area.png"));
    EXPECT_FALSE(update->HasSelectedVertex());
    // On the closing edge, from the last vertex back to the first.
    Press(QPoint(380, 360));
    ASSERT_EQ(update->Vertices().size(), 5u);
    ASSERT_TRUE(update->HasSelectedVertex());
    const QPoint moved(360, 390), elsewhere(520, 200);
    SendMouse(QEvent::MouseMove, moved.x(), moved.y(), Qt::NoButton);
    const auto inserted = [&] { return update->Vertices()[static_cast<size_t>(update->SelectedVertex())]; };
    EXPECT_LE((Screen(inserted()) - moved).manhattanLength(), 2);
    Press(moved);  // dropped, and the chart neither zoomed nor moved
    EXPECT_FALSE(update->HasSelectedVertex());
    EXPECT_EQ(display->Zoom().ZoomStep, zoom);
    SendMouse(QEvent::MouseMove, elsewhere.x(), elsewhere.y(), Qt::NoButton);
    EXPECT_LE((Screen(update->Vertices()[0]) - moved).manhattanLength(), 2);
    // A vertex within reach is picked and moved the same way.
    Press(QPoint(465, 295));
    ASSERT_TRUE(update->HasSelectedVertex());
    Press(QPoint(480, 280));
    EXPECT_LE((Screen(update->Vertices()[2]) - QPoint(480, 280)).manhattanLength(), 2);
    update->Cancel();
    EXPECT_LT(ringed(QPoint(460, 420)), ringedBefore) << "no rings once the metrics page is gone";
    manualUpdate.Stop();
}

// With the weather on the chart and its graph open, a click that zooms the
// chart pins the graph there: "Cursor Pos" gives way to "Map Center".
TEST_F(InteractionRun, AZoomingClickPinsTheWeatherGraph) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    ProgramWeather weather(context);
    weather.Start(home.path());
    weather.ConnectMainWindow(window);
    ASSERT_NE(weather.display(), nullptr);
    ASSERT_TRUE(weather.WeatherButton());
    weather::WeatherWindow& shown = *weather.weatherWindow();
    gribgen::ForecastPlan plan;
    plan.north = 62.0;
    plan.south = 56.0;
    plan.west = 6.0;
    plan.east = 15.0;
    plan.resolution = 0.5;
    plan.periodHours = 24;
    plan.stepHours = 6;
    plan.fields = {gribgen::Field::Pressure, gribgen::Field::WindU, gribgen::Field::WindV};
    std::string bytes, error;
    ASSERT_TRUE(gribgen::WriteForecast(plan, &bytes, &error)) << error;
    ASSERT_TRUE(shown.Load(home.write("forecast.grb", bytes).string()));
    ASSERT_TRUE(RunEventsUntil([&] { return weather.display()->IsShown(); }));
    shown.OpenPage(weather::WeatherWindow::kGraphPage);
    ASSERT_TRUE(shown.GraphShown());
    shown.graphTypeBox()->setCurrentIndex(weather::WeatherWindow::kCursorPos);
    shown.GraphTypeChanged();
    ASSERT_EQ(shown.GraphTypeShown(), weather::WeatherWindow::kCursorPos);

    Idle(*context.mainView);
    Press(640, 400);  // no mode: the chart zooms in about the click
    EXPECT_EQ(shown.GraphTypeShown(), weather::WeatherWindow::kMapCentre);
    EXPECT_EQ(shown.graphTypeBox()->currentIndex(), weather::WeatherWindow::kMapCentre);
    weather.Stop();
}

// With its switch ticked the top tool bar gives the chart room while the
// mouse works on the chart and comes back when the mouse nears the top.
TEST_F(InteractionRun, TheToolBarHidesAwayFromItsEdge) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    QWidget* bar = window.findChild<QWidget*>("ToolBar1");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    SendMouse(QEvent::MouseMove, 400, 400, Qt::NoButton);
    EXPECT_TRUE(bar->isVisible());  // the switch is off
    auto* hide = window.findChild<QCheckBox*>("ckHide");
    ASSERT_NE(hide, nullptr);
    hide->setChecked(true);
    SendMouse(QEvent::MouseMove, 400, 401, Qt::NoButton);
    EXPECT_FALSE(bar->isVisible());
    QApplication::processEvents();  // the chart area takes the room
    SendMouse(QEvent::MouseMove, 400, 1, Qt::NoButton);
    EXPECT_TRUE(bar->isVisible());
}

// With no keypad the key cycle slows while nothing is timed, and a function
// key brings back its 20 ms rate: the key's hold runs out in a third of a
// second, so the same key acts again, and the tap window after it closes.
TEST_F(InteractionRun, AFunctionKeyBringsBackTheKeyRateForItsTiming) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    using Clock = std::chrono::steady_clock;
    const auto idleUntil = Clock::now() + std::chrono::milliseconds(1200);
    testsupport::RunEventsUntil([&] { return Clock::now() >= idleUntil; });  // the cycle has slowed
    // A keypad loaded by an earlier test keeps the key rate, as it should.
    const panels::PanelLibraries& panels = context.sensors.panels;
    if (panels.hasKeypad(1) || panels.hasKeypad(2)) GTEST_SKIP() << "a keypad is loaded: the rate stays";
    interaction::FunctionKeyboard& keys = *interaction->FunctionKeys();
    ASSERT_FALSE(keys.Timing());
    const int idleMs = interaction->KeypadPollMs();
    EXPECT_GT(idleMs, 20);
    context.records.settings.f1Sel = 12;  // "Chart selection 2"
    interaction->HandleFunctionKey(12);
    EXPECT_GT(keys.functionKeyHold, 0);
    EXPECT_EQ(interaction->KeypadPollMs(), 20);
    const auto start = Clock::now();
    ASSERT_TRUE(testsupport::RunEventsUntil([&keys] { return keys.functionKeyHold == 0; }));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_GT(keys.tapWindow, 0);
    ASSERT_TRUE(testsupport::RunEventsUntil([&keys] { return !keys.Timing(); }));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_TRUE(testsupport::RunEventsUntil([this, idleMs] { return interaction->KeypadPollMs() == idleMs; }));
}

// The keys F1 and F2 carry out the actions stored for them (the function-key
// panel's choice): the function keyboard's F1 and F2, and Shift+F1 of the
// keyboard while a keypad is in use; a stored action changed later is the
// one the next key press runs.
TEST_F(InteractionRun, TheKeysF1AndF2RunTheActionsStoredForThem) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    auto checked = [this](const char* name) {
        auto* button = window.findChild<QAbstractButton*>(name);
        return button && button->isChecked();
    };
    shell::SettingsRecord& s = context.records.settings;
    s.f1Sel = 12;  // "Chart selection 2"
    s.f2Sel = 13;  // "Chart selection 3"
    interaction->HandleFunctionKey(12);
    EXPECT_TRUE(checked("rbFull2"));
    interaction->HandleFunctionKey(13);
    EXPECT_TRUE(checked("rbFull3"));
    s.f1Sel = 11;  // "Chart selection 1"
    interaction->HandleFunctionKey(12);
    EXPECT_TRUE(checked("rbFull1"));

    settingsfile::ProgramFileValues& program = context.records.settingsFile.program;
    const bool keypad = program.enable_keypad;
    s.f1Sel = 13;
    program.enable_keypad = false;
    interaction->Keys()->KeyDown(false, interaction::vk::kF1, {true, false, false});
    EXPECT_TRUE(checked("rbFull1")) << "without a keypad Shift+F1 runs no action";
    program.enable_keypad = true;
    interaction->Keys()->KeyDown(false, interaction::vk::kF1, {true, false, false});
    EXPECT_TRUE(checked("rbFull3"));
    program.enable_keypad = keypad;
}

// While the autopilot panel shows, the function keyboard's F12 and F13
// turn its knob instead of running the stored actions.
TEST_F(InteractionRun, F12AndF13TurnTheAutopilotKnob) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    ProgramBridge bridge(context);
    bridge.Start(home.path());
    bridge.ConnectMainWindow(window);
    ASSERT_TRUE(window.Windows().Show(bridgewindow::kAutopilot));
    auto* panel = window.Windows().Find<bridge::ui::AutopilotWindow>(bridgewindow::kAutopilot);
    ASSERT_NE(panel, nullptr);
    const int start = panel->KnobWidget()->Position();
    interaction->HandleFunctionKey(12);
    EXPECT_EQ(panel->KnobWidget()->Position(), start - 1);
    interaction->HandleFunctionKey(13);
    EXPECT_EQ(panel->KnobWidget()->Position(), start);
    interaction->HandleFunctionKey(12);
    EXPECT_EQ(panel->KnobWidget()->Position(), start - 1);
    // With the panel hidden the keys run their stored actions again.
    window.Windows().Hide(bridgewindow::kAutopilot);
    context.records.settings.f2Sel = 12;  // "Chart selection 2"
    interaction->HandleFunctionKey(13);
    EXPECT_EQ(panel->KnobWidget()->Position(), start - 1);
    auto* selection = window.findChild<QAbstractButton*>("rbFull2");
    EXPECT_TRUE(selection && selection->isChecked());
    bridge.Stop();
}

// The wheel zooms the chart only while the setup page's "Scroll wheel zoom"
// is ticked (kept in the settings block).
TEST_F(InteractionRun, TheWheelZoomsOnlyWithTheSetupPageSwitch) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    shell::SettingsRecord& s = context.records.settings;
    const uint8_t wheelZoom = s.wheelZoom;
    const int level = interaction->State().zoomLevel;
    s.wheelZoom = 0;
    interaction->Keys()->Wheel(120, {});
    EXPECT_EQ(interaction->State().zoomLevel, level) << "the wheel zooms with the switch off";
    s.wheelZoom = 1;
    interaction->Keys()->Wheel(120, {});
    EXPECT_EQ(interaction->State().zoomLevel, level - 1);
    s.wheelZoom = wheelZoom;
}

// A route being changed is drawn as the chart draws it at rest: the legs
// next to the waypoint that moves keep their turns, lanes and labels. A turn
// too wide for its legs shows the open-waypoint panel until it fits again.
TEST_F(InteractionRun, AnEditedRouteLooksAsOnTheChart) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    chart::view::MapView& view = *context.mainView;
    Idle(view);
    shell::R_typ& route = *context.records.editedRoute;
    ClickButton("RouteBtn");
    ClickButton("btnDrawRt");
    for (QPoint p : {QPoint(250, 330), QPoint(450, 250), QPoint(650, 380), QPoint(850, 300)}) Press(p);
    SendMouse(QEvent::MouseMove, 1000, 420, Qt::NoButton);
    // Drawn with the program's lane, turn radius and speed from the start.
    EXPECT_GT(route.defaultLane, 0);
    EXPECT_GT(route.defaultSpeed, 0);
    Idle(view);
    QDir().mkpath(PELVO3_PNG_DIR);
    EXPECT_TRUE(window.ChartArea().grab().save(PELVO3_PNG_DIR "/interaction_route_drawing.png"));
    Press(1000, 420, Qt::RightButton);
    ASSERT_EQ(route.mode, 1);
    ASSERT_EQ(route.count, 4);
    Idle(view);

    // The route's own colour, counted over the chart area.
    const QRgb plrte = OverlayColoursOf(context.records.settings.colourScheme).Of(overlay::Token::PLRTE).rgb();
    QRect numberBox;  // the moved waypoint's number, written over its legs
    const auto routeInk = [plrte, &numberBox](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += !numberBox.contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (plrte & 0xFFFFFF);
        return n;
    };
    // A wheel-over distance longer than any leg: no marker over the legs to compare.
    context.records.settings.wolDist = 30000;
    const QImage still = window.ChartArea().grab().toImage();
    EXPECT_TRUE(still.save(PELVO3_PNG_DIR "/interaction_route_still.png"));
    ASSERT_TRUE(interaction->RunCommand("RtEditExecute"));
    Idle(view);
    const QPoint second = Screen(route.wp[1]);
    numberBox = QRect(second.x() - 8, second.y() - 16, 30, 26);
    Press(second);
    ASSERT_EQ(interaction->State().movingPoint, 2);
    const QImage moving = window.ChartArea().grab().toImage();
    // The drag itself does not draw the chart's route layer again: the moving legs are the editing layers'.
    const int draws = overlay->RouteLayerDraws();
    for (int k = 1; k <= 5; ++k) {
        SendMouse(QEvent::MouseMove, second.x() + 4 * k, second.y() + 3 * k, Qt::NoButton);
        window.ChartArea().grab();
    }
    EXPECT_EQ(overlay->RouteLayerDraws(), draws);
    SendMouse(QEvent::MouseMove, second.x(), second.y(), Qt::NoButton);
    EXPECT_TRUE(moving.save(PELVO3_PNG_DIR "/interaction_route_moving.png"));
    const int atRest = routeInk(still), edited = routeInk(moving);
    EXPECT_GT(atRest, 500);
    EXPECT_NEAR(edited, atRest, atRest / 100);
    Press(second);  // dropped where it was
    ASSERT_EQ(interaction->State().movingPoint, -1);

    // Waypoint 3 a tenth of a mile past waypoint 2, with a turn radius of a mile there.
    QWidget* panel = nullptr;
    const auto panelShown = [&] {
        window.ChartArea().update();
        panel = window.findChild<QWidget*>("WpErrPanel");
        return panel && panel->isVisible();
    };
    EXPECT_FALSE(panelShown());
    route.wp[1].turnRadius = 100;
    const double pixelsPerNm = overlay->LastMeasures().pixelsPerNm;
    ASSERT_GT(pixelsPerNm, 0);
    Press(Screen(route.wp[2]));
    ASSERT_EQ(interaction->State().movingPoint, 3);
    const shell::WP_typ third = route.wp[2];
    Press(second + QPoint(0, static_cast<int>(std::max(3.0, 0.1 * pixelsPerNm))));
    EXPECT_TRUE(RunEventsUntil(panelShown));
    EXPECT_TRUE(route.hasOpenWaypoint);
    EXPECT_TRUE(window.grab().save(PELVO3_PNG_DIR "/interaction_open_waypoint.png"));
    // Back where it was, with the route's own radius: the turn fits again.
    route.wp[1].turnRadius = 0;
    route.wp[2].lon = third.lon;
    route.wp[2].lat = third.lat;
    interaction::RecomputeLegs(route);
    EXPECT_TRUE(RunEventsUntil([&] { return !panelShown(); }));
    ASSERT_TRUE(interaction->RunCommand("RtOkExecute"));
    EXPECT_EQ(route.mode, 1);
}

// The bearing tool shows its mouse-button hints while it is on; a right
// click on Auto switches both Auto buttons to the picture with which a click
// that moves the chart ends the following of the ship.
TEST_F(InteractionRun, BearingHintsAndTheAutoPicture) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    Idle(*context.mainView);
    context.records.settings.hints = 1;
    auto* hint = window.findChild<MouseHintPanel*>("pnBrgHint");
    ASSERT_NE(hint, nullptr);
    interaction->Keys()->KeyDown(false, '8', {});
    ASSERT_TRUE(interaction->ButtonDown("BearingBtn"));
    window.ChartArea().grab();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->CentreText(), "Save");
    EXPECT_EQ(hint->RightText(), "Target");
    interaction->Keys()->KeyDown(false, '8', {});
    window.ChartArea().grab();
    EXPECT_FALSE(hint->isVisible());

    // A paint of the editing layers that fails ends that paint only, counted
    // (a paint runs them on its fingerprint as well).
    interaction->paintProbe = [] { throw std::runtime_error("probe"); };
    window.ChartArea().grab();
    EXPECT_GE(interaction->PaintFailures().Count(win::FailureKind::Standard), 1u);
    interaction->paintProbe = nullptr;

    auto* autoButton = window.findChild<QAbstractButton*>("AutoBtn");
    if (!autoButton) {  // the window's tool bar may not have it yet
        autoButton = new QToolButton(&window);
        autoButton->setObjectName("AutoBtn");
        autoButton->setCheckable(true);
    }
    window.ChartArea().grab();
    ASSERT_LE(context.records.editedRoute->mode, 1);  // no route being edited takes the clicks
    autoButton->setChecked(true);
    const int zoom = display->Zoom().ZoomStep;
    Press(640, 400);  // no mode: the chart zooms in about the click
    ASSERT_NE(display->Zoom().ZoomStep, zoom);
    EXPECT_TRUE(autoButton->isChecked());
    testsupport::PressMouse(autoButton, Qt::RightButton, QPointF(5, 5));
    Idle(*context.mainView);
    Press(640, 400);
    EXPECT_FALSE(autoButton->isChecked());
}

// A key that stands for a tool bar button does what a click on the button
// does, not only set it down: "3" and Delete select the standard display as
// a click on Std does; both run the command registered under the button's
// handler name. The standard display leaves the mariner's own choice stored.
TEST_F(InteractionRun, KeysRunWhatTheirButtonsClickRuns) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    Idle(*context.mainView);
    auto* standard = window.findChild<QAbstractButton*>("StdBtn");
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(window.Commands().Has("StdExecute"));
    for (const int key : {int('3'), interaction::vk::kDelete, 0}) {
        SCOPED_TRACE(key);
        display->SetDisplayMode(0);
        ASSERT_EQ(display->Configs().CurrentMode(), 0);
        if (key != 0) {
            interaction->Keys()->KeyDown(false, key, {});
        } else {
            standard->click();
        }
        EXPECT_EQ(display->Configs().CurrentMode(), 1);
        EXPECT_EQ(pelvo3::StoredDisplayDetail(context.records.settings), 0) << "the choice stays base";
    }
    // "4" and the User button bring the mariner's own display back.
    display->SetDisplayMode(3);
    standard->click();
    interaction->Keys()->KeyDown(false, '4', {});
    EXPECT_EQ(display->Configs().CurrentMode(), 3);
    standard->click();
    ASSERT_EQ(display->Configs().CurrentMode(), 1);
    ClickButton("UserBtn");
    EXPECT_EQ(display->Configs().CurrentMode(), 3);
    EXPECT_EQ(pelvo3::StoredDisplayDetail(context.records.settings), 3);
}

// The video picture on the bridge monitor: the radar key shows the radar's
// input when it is wired (the button does not stay down), and the next key
// only ends the picture.
TEST_F(InteractionRun, TheVideoPictureEndsWithTheNextKey) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    Idle(*context.mainView);
    window.State().videoInputPort[0] = 1;
    window.State().ecdisVideoSource = 4;
    interaction->Keys()->KeyDown(false, '7', {});
    EXPECT_TRUE(window.State().videoShown);
    EXPECT_FALSE(interaction->ButtonDown("RadarBtn"));
    const int zoom = display->Zoom().ZoomStep;
    interaction->Keys()->KeyDown(false, 'W', {});  // would zoom to the Global preset
    EXPECT_FALSE(window.State().videoShown);
    EXPECT_EQ(display->Zoom().ZoomStep, zoom);
    interaction->Keys()->KeyDown(false, 'W', {});
    EXPECT_NE(display->Zoom().ZoomStep, zoom);
}

// F10 at speed: an event mark at the own ship, stored, with the bearing
// tool on from it and Auto released.
TEST_F(InteractionRun, TheEventMarkKeyStoresAMarkAndStartsTheBearing) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    Idle(*context.mainView);
    sensors::OwnShipState& own = context.records.ownShip;
    own.ownPositionValid = true;
    own.ownPosition.lat = context.mainView->Centre().lat;
    own.ownPosition.lon = context.mainView->Centre().lon;
    own.sog = 8;
    interaction->SetButtonDown("AutoBtn", true);
    const int marks = Count(userobjects::kSymbol);
    interaction->Keys()->KeyDown(false, interaction::vk::kF10, {});
    EXPECT_EQ(Count(userobjects::kSymbol), marks + 1);
    EXPECT_TRUE(interaction->ButtonDown("BearingBtn"));
    EXPECT_FALSE(interaction->ButtonDown("AutoBtn"));
    own.sog = 0.1;  // too slow for the key: nothing
    interaction->Keys()->KeyDown(false, interaction::vk::kF11, {});
    EXPECT_EQ(Count(userobjects::kSymbol), marks + 1);
}

// Auto is a tool bar button: its click and the keypad's Auto key run the
// same command, which makes the chart follow the own ship at once.
TEST_F(InteractionRun, AutoFollowsAtOnceFromItsButtonAndItsKey) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    int followed = 0;
    interaction->followNow = [&followed] { ++followed; };
    auto* autoButton = window.findChild<QAbstractButton*>("AutoBtn");
    ASSERT_NE(autoButton, nullptr);
    ASSERT_NE(window.findChild<QAbstractButton*>("AutoBtn2"), nullptr);  // its twin on the side tool bar
    autoButton->setChecked(false);
    autoButton->click();
    EXPECT_TRUE(autoButton->isChecked());
    EXPECT_EQ(followed, 1);
    autoButton->click();  // released: nothing to follow
    EXPECT_EQ(followed, 1);
    interaction->FunctionKeys()->HandleKeypadKey(1, 0x200, 1u << 16);
    EXPECT_TRUE(autoButton->isChecked());
    EXPECT_EQ(followed, 2);
}

// The route tool bar's Pick button opens the route list ("Select by
// name/id") with the stored routes; a route chosen there is loaded and
// exported from it, and its OK ends the pick and closes it.
TEST_F(InteractionRun, ThePickButtonOpensTheRouteListWhichLoadsAndExports) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    const std::filesystem::path exported = home.path() / "picked.lst";
    userObjects->windowHost()->saveFile = [&exported](const QString&, const QString&, const QString&, int,
                                                     const QString&) {
        return userobjects::ui::FileChoice{QString::fromStdString(exported.string()), 1};  // "Ordan LST file"
    };
    shell::R_typ& route = *context.records.editedRoute;
    ClickButton("RouteBtn");
    ClickButton("btnDrawRt");
    for (QPoint p : {QPoint(200, 200), QPoint(400, 260), QPoint(600, 220)}) Press(p.x(), p.y());
    Press(700, 500, Qt::RightButton);
    ASSERT_NE(route.routeId, 0);
    const int32_t stored = route.routeId;
    auto* list = context.windows->Find<userobjects::ui::RouteListWindow>(windowname::kRouteList);
    EXPECT_TRUE(!list || !list->isVisible());

    ClickButton("btnPickRt");
    list = context.windows->Find<userobjects::ui::RouteListWindow>(windowname::kRouteList);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    ASSERT_GE(list->list()->count(), 1);
    EXPECT_EQ(route.routeId, 0) << "the slot waits for the route picked";
    list->list()->setCurrentIndex(0);
    list->SelectClicked();
    EXPECT_EQ(route.routeId, stored);
    EXPECT_TRUE(list->exportButton()->isEnabled());
    EXPECT_TRUE(list->grab().save(PELVO3_PNG_DIR "/route_list.png"));
    list->ExportClicked();
    EXPECT_TRUE(std::filesystem::exists(exported)) << exported;
    list->OkClicked();
    EXPECT_FALSE(list->isVisible());
    EXPECT_NE(interaction->State().selectMode, 2);
}

// The line tool bar's list button shows the points of the line being drawn,
// a typed row is stored as a point, and finishing the line hides the list.
TEST_F(InteractionRun, TheListButtonShowsThePointsOfTheLineBeingDrawn) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    interaction->RunCommand("LiDrawExecute");
    for (QPoint p : {QPoint(200, 600), QPoint(300, 650), QPoint(400, 600)}) Press(p.x(), p.y());
    ClickButton("btnLiList");
    auto* points = context.windows->Find<userobjects::ui::PointListWindow>(windowname::kPointList);
    ASSERT_NE(points, nullptr);
    ASSERT_TRUE(points->isVisible());
    QTableWidget* grid = points->grid();
    ASSERT_EQ(grid->rowCount(), 4) << "three points and the empty row for the next";
    EXPECT_FALSE(grid->item(0, 1)->text().isEmpty());
    // A fourth point typed into the empty row.
    const int32_t line = interaction->State().editedObjectId;
    ASSERT_NE(line, 0);
    GeoPoint at;
    ASSERT_TRUE(context.mainView->ToGeo(500, 650, &at));
    grid->item(3, 1)->setText(QString::fromStdString(shell::text::FormatLatLon(static_cast<int32_t>(nrm2deg(at.lat) * 600000), false)));
    grid->item(3, 2)->setText(QString::fromStdString(shell::text::FormatLatLon(static_cast<int32_t>(nrm2deg(at.lon) * 600000), true)));
    EXPECT_TRUE(points->CommitRow(4));
    EXPECT_EQ(Points(line).size(), 4u);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_TRUE(points->grab().save(PELVO3_PNG_DIR "/point_list.png"));
    interaction->RunCommand("LiOkExecute");
    EXPECT_FALSE(points->isVisible());
}

// A volume mounted or removed makes the program look for the service-mode
// marker again: a marker that came with a stick puts it in service mode,
// and the mode ends with the stick.
TEST_F(InteractionRun, AVolumeMountedOrRemovedChecksServiceModeAgain) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    interaction::ServiceMode* service = interaction->Service();
    ASSERT_NE(service, nullptr);
    ASSERT_FALSE(service->serviceMode);
    ProgramChartInstaller installer(context);
    interaction->WatchVolumes(installer);
    std::set<std::string> volumes = {"/"};
    installer.VolumesNow(volumes);
    const std::filesystem::path marker = home.path() / interaction::kServiceMarkerName;
    ASSERT_EQ(service->MarkerPath(), marker);

    std::ofstream(marker) << "service mode\n";
    EXPECT_FALSE(service->serviceMode) << "nothing looked yet";
    installer.VolumesNow(volumes);
    EXPECT_FALSE(service->serviceMode) << "no volume came or went";
    volumes.insert("/media/usb0");
    installer.VolumesNow(volumes);
    EXPECT_TRUE(service->serviceMode) << "looked again when the volume came";

    std::filesystem::remove(marker);
    volumes.erase("/media/usb0");
    installer.VolumesNow(volumes);
    EXPECT_FALSE(service->serviceMode) << "looked again when the volume went";
}

// With the past-tracks window's track-to-route conversion allowed, the
// route bar's Pick on a past track stores the track reduced to a new route
// and makes it the edited route; without it the track is not taken.
TEST_F(InteractionRun, APastTrackPickedAsARouteBecomesANewRoute) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    // The route bar first: showing it resizes the chart area.
    ClickButton("RouteBtn");
    ClickButton("btnPickRt");
    QApplication::processEvents();
    Idle(*context.mainView);
    // A past track running east with a dog-leg of a quarter of a mile (the
    // default deviation limit is a tenth).
    std::vector<PointRecord> track;
    AddPastTrack(400, true, &track);
    const int routesBefore = Count(userobjects::kRoute);
    shell::R_typ& route = *context.records.editedRoute;
    // On the track's sixth point, wherever the chart area now lies.
    const QPoint onTrack = Screen(interaction::StoreToGeo(track[5].lat, track[5].lon));
    ASSERT_LE((onTrack - QPoint(200 + 12 * 5, 400)).manhattanLength(), 2);

    // Not allowed: the pick finds no route.
    Press(onTrack);
    EXPECT_EQ(route.routeId, 0);
    EXPECT_EQ(Count(userobjects::kRoute), routesBefore);

    // Allowed in the past-tracks window, with its default deviation limit.
    ASSERT_TRUE(context.windows->Show(windowname::kPastTracks));
    auto* allow = context.windows->Find<QWidget>(windowname::kPastTracks)->findChild<QCheckBox*>("ckTrack2Route");
    ASSERT_NE(allow, nullptr);
    if (!allow->isChecked()) allow->click();
    ASSERT_TRUE(context.userObjects->TrackSettings()->conversionAllowed);
    Press(onTrack);  // the pick still waits
    ASSERT_NE(route.routeId, 0) << "the reduced track is the edited route";
    EXPECT_EQ(Count(userobjects::kRoute), routesBefore + 1);
    const std::vector<PointRecord> waypoints = Points(route.routeId);
    ASSERT_GE(waypoints.size(), 3u) << "the dog-leg is kept";
    EXPECT_LT(waypoints.size(), track.size());
    EXPECT_EQ(waypoints.front().lat, track.front().lat);
    EXPECT_NEAR(waypoints.back().lon, track.back().lon, 1);
    EXPECT_EQ(route.count, static_cast<int>(waypoints.size()));
}

// The past-tracks window's buttons set the chart's track tool: Delete and
// Colour act on the next track clicked, Show and Hide press and release the
// track button (Hide also empties the tracks chosen one by one), Select
// lists the tracks; its options are kept in the settings block and choose
// the tracks the chart draws.
TEST_F(InteractionRun, ThePastTracksWindowsButtonsSetTheTrackTool) {
    if (!DemoBuilt()) GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    ASSERT_NO_FATAL_FAILURE(Start(false));
    userobjects::TDbObj& objects = *store();
    const int32_t first = AddPastTrack(300, false), second = AddPastTrack(500, false);
    interaction::InteractionState& s = interaction->State();
    const auto dialog = [&]() -> QWidget& {
        EXPECT_TRUE(context.windows->Show(windowname::kPastTracks));
        return *context.windows->Find<QWidget>(windowname::kPastTracks);
    };
    const auto press = [&](const char* name) {
        auto* b = dialog().findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    };
    const auto trackButtonDown = [&] { return window.findChild<QAbstractButton*>("TrackBtn")->isChecked(); };
    const auto screen = [&](int32_t id) {
        PointRecord p;
        EXPECT_EQ(objects.ReadPoint(id, 6, &p), 0);
        return Screen(interaction::StoreToGeo(p.lat, p.lon));
    };

    // Colour: red, then the first track clicked takes it.
    press("pnRed");
    press("btnColor");
    EXPECT_FALSE(context.windows->Find<QWidget>(windowname::kPastTracks)->isVisible());
    EXPECT_TRUE(trackButtonDown());
    EXPECT_TRUE(s.trackColourMode);
    Press(screen(first));
    ObjectRecord rec;
    ASSERT_EQ(objects.ReadObject(userobjects::kTrack, first, &rec), 0);
    EXPECT_EQ(rec.style, 6);
    Press(screen(first), Qt::RightButton);
    EXPECT_FALSE(s.trackColourMode) << "the right button ends it";

    // Cut (in the form, hidden): the track tool takes the cut mode with the
    // track button down; the right button ends it.
    auto* cut = dialog().findChild<QAbstractButton*>("btnCut");
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->isHidden());
    press("btnCut");
    EXPECT_FALSE(context.windows->Find<QWidget>(windowname::kPastTracks)->isVisible());
    EXPECT_TRUE(trackButtonDown());
    EXPECT_TRUE(s.trackCutMode);
    Press(screen(first), Qt::RightButton);
    EXPECT_FALSE(s.trackCutMode) << "the right button ends it";

    // Delete: the second track clicked goes (an old one, not kept).
    press("btnDel");
    EXPECT_EQ(s.deleteMode, 1);
    Press(screen(second));
    EXPECT_NE(objects.ReadObject(userobjects::kTrack, second, &rec), 0);
    EXPECT_EQ(objects.ReadObject(userobjects::kTrack, first, &rec), 0);

    // Hide empties the tracks chosen one by one and releases the button; Show presses it.
    objects.ShowTrack(first);
    press("btnHide");
    EXPECT_FALSE(objects.IsTrackShown(first));
    EXPECT_FALSE(trackButtonDown());
    press("btnShow");
    EXPECT_TRUE(trackButtonDown());

    // Select lists the past tracks.
    press("btnSelect");
    EXPECT_EQ(s.selectMode, 1);
    auto* list = context.windows->Find<userobjects::ui::RouteListWindow>(windowname::kRouteList);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_GE(list->list()->count(), 1);

    // The options go to the settings block; the period chooses the tracks drawn.
    shell::SettingsRecord& block = context.records.settings;
    auto* names = dialog().findChild<QCheckBox*>("ckShowName");
    if (names->isChecked()) names->click();
    names->click();
    EXPECT_EQ(block.trkShowNamedate, 1);
    auto* period = dialog().findChild<QComboBox*>("cbTimeLast");
    ASSERT_NE(period, nullptr);
    period->setCurrentIndex(10);
    emit period->activated(10);  // " all"
    EXPECT_DOUBLE_EQ(context.records.settingsFile.program.trackSelectDays, 1000);
    EXPECT_EQ(block.trackSelectPeriod, 10);
    overlay->MainTick();
    window.ChartArea().grab();
    const userobjects::TrackFilter& drawn = context.userObjects->painter()->env.tracks;
    EXPECT_EQ(drawn.after, 315529201) << "every track";
    EXPECT_TRUE(drawn.showNames);
    period->setCurrentIndex(2);
    emit period->activated(2);  // " today"
    overlay->MainTick();
    window.ChartArea().grab();
    EXPECT_GT(drawn.after, std::time(nullptr) - 86400 - 3600);
}

}  // namespace
