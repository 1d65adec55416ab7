// The overlay of the running program over the demo chart, with the demo
// voyage played: the own ship, the monitored route and the targets in the
// main window, grabbed to PNG a few replayed minutes apart.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <thread>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "overlay/overlay_colours.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/targets/program_ais_list.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_demo.h"
#include "programs/pelvo3/display/program_follow_ship.h"
#include "programs/pelvo3/frame/program_interaction.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "programs/pelvo3/frame/program_frame.h"
#include "programs/pelvo3/display/program_overlay.h"
#include "programs/pelvo3/sensors/program_own_ship.h"
#include "programs/pelvo3/reports/program_reports.h"
#include "programs/pelvo3/routes/program_route_monitor.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/targets/program_targets.h"
#include "programs/pelvo3/program_window.h"
#include "interaction/ui/target_dialog.h"
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include "sensors/own_ship.h"
#include "sensors/output/function_keyboard.h"
#include "sensors/targets/target_sentence_router.h"
#include "shell/cycles/own_ship_motion.h"
#include "shell/cycles/ship_offsets.h"
#include "shell/sensor_slots.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/event_wait.h"
#include "support/mouse_press.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"
#include "support/picture_colours.h"

using namespace pelvo3;

namespace {

using testsupport::ColourNear;

using testsupport::RunEventsUntil;

// What the mariner chose on the target page reaches the target drawing.
TEST(TargetDisplayChoicesTest, TargetPageChoicesReachTheDrawing) {
    struct Case {
        uint8_t showCpa;
        bool cpaAll, relative, names;
        uint8_t outline, presMode;
        bool dangers, allActive;
    };
    const Case cases[] = {
        {0, false, false, false, 0, 0, false, false},  // "Manual": no CPA graphics
        {0, true, true, true, 1, 1, false, false},     // "Manual" whatever the "all" flag says
        {1, false, true, false, 1, 0, true, false},    // "Dangers"
        {1, true, false, true, 0, 1, true, true},      // "All active"
    };
    for (const Case& c : cases) {
        shell::SettingsRecord settings{};
        settingsfile::SettingsFileValues file;
        settings.aisShowCpa = c.showCpa;
        settings.shipoutline = c.outline;
        settings.presMode = c.presMode;
        file.targets.targets_cpa_pos_all = c.cpaAll;
        file.targets.targets_show_relcrs = c.relative;
        file.targets.targets_show_name = c.names;
        overlay::TargetView view;
        overlay::VectorSettings vectors;
        ApplyTargetDisplayChoices(settings, file, &view, &vectors);
        SCOPED_TRACE(testing::Message() << int(c.showCpa) << c.cpaAll << c.relative);
        EXPECT_EQ(view.cpaDangers, c.dangers);
        EXPECT_EQ(view.cpaAllActive, c.allActive);
        EXPECT_EQ(view.relativeCog, c.relative);
        EXPECT_EQ(vectors.relativeCogVectors, c.relative);
        EXPECT_EQ(view.targetNames, c.names);
        EXPECT_EQ(view.shipOutline, c.outline != 0);
        EXPECT_EQ(view.int1, c.presMode == 1);
    }
}

// The trail dots are the length of the mariner's past-track choice, not its
// place in the list; a damaged choice reads as the nearest item.
TEST(TargetTrailSettingsTest, DotsFollowThePastTrackChoice) {
    const struct {
        int16_t item;
        int dots;
    } cases[] = {{0, 0}, {1, 3}, {3, 12}, {7, 60}, {9, 120}, {13, 120}, {-1, 0}, {99, 120}};
    for (const auto& c : cases) {
        shell::SettingsRecord settings{};
        settings.aisTrack = c.item;
        EXPECT_EQ(TargetTrailSettings(settings, false).dots, c.dots) << c.item;
    }
    shell::SettingsRecord settings{};
    settings.aisTrackLine = 1;
    settings.presMode = 1;
    const overlay::TrailSettings trails = TargetTrailSettings(settings, true);
    EXPECT_TRUE(trails.trackLine && trails.int1 && trails.replay);
}

// The main cycle turns the alarm blink about once a second (ten 100 ms cycles).
TEST(ProgramOverlayBlink, TheAlarmBlinkTurnsEveryTenMainCycles) {
    ProgramContext context = MakeProgramContext();
    ProgramOverlay overlay(context);
    bool expected = overlay.AlarmBlink();
    for (int round = 1; round <= 3; ++round) {
        for (int i = 0; i < ProgramOverlay::kBlinkTicks - 1; ++i) overlay.MainTick();
        EXPECT_EQ(overlay.AlarmBlink(), expected) << "not yet: round " << round;
        overlay.MainTick();
        expected = !expected;
        EXPECT_EQ(overlay.AlarmBlink(), expected) << "round " << round;
    }
}

// With the position antenna 60 m aft of the conning position the own ship
// stands where the own-ship update put the reference position, the point
// the chart view checks for dangers at: the beam line crosses there and the
// hull lies around it, nothing of the ship at the antenna.
TEST(ProgramOverlayOwnShip, DrawnAtTheReferencePositionTheViewWasGiven) {
    if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1100, 800));
    ProgramContext& context = program.context;
    mainwindow::MainWindow& window = program.window;
    chart::view::MapView& view = *context.mainView;
    view.SetView(2000, deg2nrm(10.62), deg2nrm(58.895), 0, 0);
    ASSERT_TRUE(RunEventsUntil([&] { return !window.ChartArea().size().isEmpty(); }));
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    context.records.inputFlags.startupCompleted = true;

    shell::SettingsRecord& b = context.records.settings;
    b.boatLength = 100;
    b.boatWidth = 20;
    b.connBow = 20;
    b.connStbd = 0;
    b.gpsBow1 = 80;
    b.gpsStbd1 = 0;
    b.shipsign = 1;
    b.shipoutline = 1;
    sensors::OwnShipState& own = context.records.ownShip;
    own.ownPosition = sensors::ChartPosition{deg2nrm(10.62), deg2nrm(58.895)};
    own.ownPositionValid = true;
    own.heading = own.cog = 0;
    own.sog = 0;
    context.records.inputFlags.positionValid = true;
    context.records.sensorTimeouts[shell::kTimeoutHeading1] = 5;
    context.records.sensorTimeouts[shell::kTimeoutPosition1] = 5;

    // The own-ship update as the cycles run it.
    cycles::ShipGeometryInput geometryIn;
    geometryIn.length = 100;
    geometryIn.beam = 20;
    geometryIn.conning = {20, 0};
    geometryIn.antenna1 = {80, 0};
    const cycles::ShipGeometry geometry = cycles::UpdateSensorOffsets(geometryIn);
    cycles::ReferenceInput referenceIn;
    referenceIn.lon = 10.62;
    referenceIn.lat = 58.895;
    referenceIn.antenna = geometry.antenna[0];
    const std::optional<cycles::ReferencePoints> points = cycles::ReferencePosition(referenceIn);
    ASSERT_TRUE(points);
    ProgramOwnShip update(context, window.WindowControls());
    update.Handover(*points, geometry, 0);
    ASSERT_TRUE(view.Dangers().OwnShip().set);
    EXPECT_EQ(view.Dangers().OwnShip().position, points->reference);
    // The view may draw again for its own ship: grabbed once it has.
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));

    ProgramOverlay overlay(context);
    overlay.ConnectMainWindow(window);
    overlay.SetOwnShipUpdate(&update);
    overlay.MainTick();
    const QImage image = window.grab().toImage();
    QDir().mkpath(QStringLiteral(PELVO3_PNG_DIR));
    image.save(QStringLiteral(PELVO3_PNG_DIR "/overlay_own_ship_reference.png"));
    const auto onWindow = [&](const GeoPoint& g) {
        int32_t x = 0, y = 0;
        view.ToScreen(g, &x, &y);
        return window.ChartArea().mapTo(&window, QPoint(x, y));
    };
    const QPoint reference = onWindow(points->reference);
    const QPoint antenna = onWindow(GeoPoint{own.ownPosition.lon, own.ownPosition.lat});
    ASSERT_GT(antenna.y() - reference.y(), 60) << "60 m apart at 1:2000";
    const QColor ships = overlay::OverlayColours(0).Of(overlay::Token::SHIPS);
    // The beam line reaches 30 pixels or more each side, past the hull's sides (10 m).
    EXPECT_GT(ColourNear(image, reference + QPoint(27, 0), 1, ships), 0);
    EXPECT_GT(ColourNear(image, reference - QPoint(27, 0), 1, ships), 0);
    EXPECT_EQ(ColourNear(image, antenna + QPoint(27, 0), 1, ships), 0);
    EXPECT_EQ(ColourNear(image, antenna - QPoint(27, 0), 1, ships), 0);
    // The hull: its bow 20 m ahead of the reference, its stern 80 m behind.
    GeoPoint bow, stern;
    DirPosComputation(points->reference, &bow, 0, 20 / 1852.0);
    DirPosComputation(points->reference, &stern, M_PI, 80 / 1852.0);
    EXPECT_GT(ColourNear(image, onWindow(bow), 2, ships), 0);
    EXPECT_GT(ColourNear(image, onWindow(stern), 2, ships), 0);
    // The readout measures from the same point.
    GeoPoint drawn;
    ASSERT_TRUE(overlay.OwnShipAt(&drawn));
    EXPECT_EQ(drawn, points->reference);
    EXPECT_EQ(overlay.Failures().Total(), 0u);

    // The position lost: the view and the overlay drop the ship together.
    update.PositionLost();
    EXPECT_FALSE(view.Dangers().OwnShip().set);
    EXPECT_FALSE(overlay.OwnShipAt(&drawn));

    // A route drawn on the chart: a click placing its third waypoint sends
    // the pointer ahead along the last leg; continuing a route (all its
    // waypoints counted at once) does not move it.
    ProgramUserObjects userObjects(context);
    context.userObjects = &userObjects;
    UserObjectsHost objectsHost;
    objectsHost.mainWindow = &window;
    objectsHost.message = [](userobjects::BoxKind, const std::string&, const std::string&) {};
    ASSERT_TRUE(userObjects.Start(home.path(), objectsHost));
    ProgramInteraction interaction(context);
    ASSERT_TRUE(interaction.ConnectMainWindow(window));
    std::vector<QPoint> moves;
    overlay.moveCursor = [&moves](QPoint at) { moves.push_back(at); };
    static shell::R_typ drawn3;
    shell::ResetRoute(drawn3);
    drawn3.mode = 2;
    drawn3.count = 3;
    for (int i = 0; i < 3; ++i) {
        drawn3.wp[i].lon = deg2nrm(10.615 + 0.002 * i);
        drawn3.wp[i].lat = deg2nrm(58.895);
        drawn3.wp[i].legCourse = 90;
        drawn3.wp[i].legLength = 0.06f;
    }
    interaction::InteractionState& s = interaction.State();
    // The edited route as the program keeps it (the cycle's pass syncs the
    // interaction's state from it).
    context.records.editedRoute = &drawn3;
    s.editedRoute = &drawn3;
    s.pointCount = 2;
    overlay.MainTick();
    // The click places the third waypoint (until then the cycle's pass let it
    // follow the pointer), and the cursor goes ahead of it from there.
    const GeoPoint placed{deg2nrm(10.619), deg2nrm(58.895)};
    drawn3.wp[2].lon = placed.lon;
    drawn3.wp[2].lat = placed.lat;
    drawn3.wp[1].legCourse = 90;
    drawn3.wp[1].legLength = 0.06f;
    s.pointCount = 3;
    overlay.MainTick();
    ASSERT_EQ(moves.size(), 1u);
    GeoPoint ahead;
    DirPosComputation(placed, &ahead, M_PI / 2, 0.01);
    int32_t ax = 0, ay = 0;
    view.ToScreen(ahead, &ax, &ay);
    EXPECT_LE((moves[0] - QPoint(ax, ay)).manhattanLength(), 1);
    s.pointCount = 0;
    overlay.MainTick();
    s.pointCount = 3;
    overlay.MainTick();
    EXPECT_EQ(moves.size(), 1u);
    s.editedRoute = nullptr;
    context.records.editedRoute = nullptr;
    s.pointCount = 0;
    overlay.Stop();
    context.userObjects = nullptr;
    program.chart.Stop();
}

TEST(ReadDemoRouteTest, GoodAndBadRouteFiles) {
    struct Case {
        const char* text;
        bool ok;
        int count;
    };
    const Case cases[] = {
        {"A;58.9;10.6\nB;58.91;10.65\r\nC;58.92;10.7\n", true, 3},
        {"A;58.9;10.6\n\nB;58.91;10.65", true, 2},       // blank line, no final newline
        {"A;58.9;10.6\n", false, 0},                     // one waypoint
        {"A;58.9;10.6\nB;95;10.65\n", false, 0},         // latitude out of range
        {"A;58.9;10.6\nB;58.91\n", false, 0},            // a field missing
        {"A;58.9;10.6\nB;58.91;10.65x\n", false, 0},     // trailing text
        {"A;58.9;10.6;0.05\nB;58.91;10.65\n", true, 2},  // a lane of its own on the first leg
        {"A;58.9;10.6;2\nB;58.91;10.65\n", false, 0},    // a lane beyond 1 NM
        {"A;58.9;10.6;x\nB;58.91;10.65\n", false, 0},    // a lane that is no number
    };
    static shell::R_typ route;
    for (const Case& c : cases) {
        shell::ResetRoute(route);
        route.routeId = 42;
        std::string why;
        EXPECT_EQ(ReadDemoRoute(c.text, route, &why), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(route.count, c.count);
            EXPECT_EQ(route.routeId, 1);
            EXPECT_GT(route.wp[0].legDistance, 0.0f);
            EXPECT_EQ(route.wp[0].lane, std::string(c.text).find(";0.05") != std::string::npos ? 5 : 0);
        } else {
            EXPECT_EQ(route.routeId, 42) << "untouched";
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(ProgramOverlayDemo, TheReplayedShipMovesAlongTheMonitoredRoute) {
    if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    testsupport::TempDir home;
    FreshProgram fresh(home.path());
    ProgramWindow program;
    ASSERT_TRUE(program.StartOnDemoChart(1100, 800));
    ProgramContext& context = program.context;
    mainwindow::MainWindow& window = program.window;
    chart::view::MapView& view = *context.mainView;
    view.SetView(30000, deg2nrm(10.62), deg2nrm(58.895), 0, 0);
    ASSERT_TRUE(RunEventsUntil([&] { return !window.ChartArea().size().isEmpty(); }));
    ASSERT_TRUE(testsupport::WaitForChartIdle(view));
    context.records.inputFlags.startupCompleted = true;

    ProgramReports reports(context, window);
    reports.Start(LoadedProgramFolder(), LoadedProgramFolder());
    ProgramRouteMonitor monitor(context);
    monitor.Start();
    ProgramOverlay overlay(context);
    overlay.ConnectMainWindow(window);
    ProgramTargets targetSide(context);
    targetSide.Start(nullptr);
    ProgramDemo demo(context);
    std::string why;
    ASSERT_TRUE(demo.Start(PELVO_DEMO_VOYAGE_DIR, &why)) << why;
    EXPECT_TRUE(context.records.inputFlags.replayMode);
    EXPECT_EQ(context.records.primaryRoute.count, 4);
    // The demo's made-up ship is not the mariner's: no MMSI is given, nothing is saved.
    EXPECT_EQ(context.records.settings.mmsi, shell::kNewBlockMmsi);
    EXPECT_EQ(SaveProgramState(), shell::SettingsSaveResult::NotReady);

    const overlay::OverlayColours colours(0);
    QDir().mkpath(QStringLiteral(PELVO3_PNG_DIR));
    auto frame = [&](int minutes, const char* name, QPoint* ship) {
        for (int i = 0; i < minutes; ++i) demo.SecondTick();
        for (int i = 0; i < 2; ++i) monitor.Tick(routemonitor::CycleGate{});
        overlay.MainTick();
        // Grabbed once the chart shows the view the overlay draws on (the
        // grab paints the overlay at once).
        EXPECT_TRUE(testsupport::WaitForChartIdle(view));
        const QImage image = window.grab().toImage();
        image.save(QStringLiteral(PELVO3_PNG_DIR "/") + name);
        const sensors::OwnShipState& own = context.records.ownShip;
        int32_t x = 0, y = 0;
        EXPECT_TRUE(view.ToScreen(GeoPoint{own.ownPosition.lon, own.ownPosition.lat}, &x, &y));
        *ship = window.ChartArea().mapTo(&window, QPoint(x, y));
        return image;
    };
    QPoint first, later;
    const QImage a = frame(1, "overlay_demo_1.png", &first);
    ASSERT_TRUE(context.records.ownShip.ownPositionValid);
    EXPECT_TRUE(monitor.state().monitoring);
    EXPECT_GT(ColourNear(a, first, 6, colours.Of(overlay::Token::SHIPS)), 0);
    // The route's first waypoint, drawn in the route colour.
    const shell::WP_typ& wp0 = context.records.primaryRoute.wp[0];
    int32_t rx = 0, ry = 0;
    view.ToScreen(GeoPoint{wp0.lon, wp0.lat}, &rx, &ry);
    const QPoint routeStart = window.ChartArea().mapTo(&window, QPoint(rx, ry));
    EXPECT_GT(ColourNear(a, routeStart, 8, colours.Of(overlay::Token::PLRTE)), 0);

    // The depth unit box at the chart's lower right.
    const QRect area(window.ChartArea().mapTo(&window, QPoint(0, 0)), window.ChartArea().size());
    EXPECT_GT(ColourNear(a, area.bottomRight() - QPoint(35, 18), 25, colours.Of(overlay::Token::SNDG2)), 0);

    // The cursor readout beside the chart: the position under the mouse, its
    // bearing and range from the own ship.
    overlay.Readouts().CursorAt(rx, ry);
    const auto* latitude = window.findChild<QLabel*>("txCursLat");
    const auto* bearing = window.findChild<QLabel*>("txCursBrg");
    ASSERT_NE(latitude, nullptr);
    ASSERT_NE(bearing, nullptr);
    EXPECT_EQ(latitude->text().left(4), QString::fromLatin1(" 58\xB0"));
    EXPECT_NE(bearing->text(), "---");
    EXPECT_EQ(overlay.Readouts().Texts().unit.empty(), false);

    // The AIS ship leaving along the fairway: its symbol where it is now.
    for (const shell::Arpa_typ& t : context.records.targets) {
        if (t.slotInUse != 257123450) continue;
        int32_t tx = 0, ty = 0;
        view.ToScreen(GeoPoint{t.lon, t.lat}, &tx, &ty);
        EXPECT_EQ(QPoint(t.screenX, t.screenY), QPoint(tx, ty));
    }

    const QImage b = frame(4, "overlay_demo_2.png", &later);
    // Four minutes at 8 kn: about a kilometre, tens of pixels at 1:30 000.
    EXPECT_GT((later - first).manhattanLength(), 20);
    EXPECT_GT(ColourNear(b, later, 6, colours.Of(overlay::Token::SHIPS)), 0);
    EXPECT_EQ(overlay.Failures().Total(), 0u);

    // The routes belong to the chart layer: passes that change nothing of
    // them lay the layer drawn last down again; a changed lane draws it anew.
    // Each pass is painted at once by a grab, with the chart at rest, so no
    // pass waits in the event loop to be counted later.
    auto pass = [&] {
        overlay.MainTick();
        EXPECT_TRUE(testsupport::WaitForChartIdle(view));
        (void)window.grab();
    };
    // The wheel-over time is drawn as a clock time (now and the time to the
    // line): its minute turning during the passes draws the layer anew, so
    // they are run again then. It turns apart from the clock's own minute.
    auto wheelOver = [&] { return overlay.LegSettings().wheelOverTime; };
    std::vector<int> drawn;  // new drawings after the unchanged passes, the change, and one more pass
    for (int attempt = 0; attempt < 3; ++attempt) {
        drawn.clear();
        pass();
        const int started = wheelOver();
        const int draws = overlay.RouteLayerDraws();
        for (int i = 0; i < 3; ++i) pass();
        drawn.push_back(overlay.RouteLayerDraws() - draws);
        context.records.primaryRoute.wp[1].lane = 40 + attempt;
        pass();
        drawn.push_back(overlay.RouteLayerDraws() - draws);
        pass();
        drawn.push_back(overlay.RouteLayerDraws() - draws);
        if (wheelOver() == started) break;
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 1}));

    // A new centre: the layer painted while the old picture is still on
    // screen is drawn again when the new one comes, not laid down at the old
    // picture's offset.
    {
        const GeoPoint before = view.Centre();
        view.BeginUpdate();
        view.SetCentre(GeoPoint{before.lon + deg2nrm(0.01), before.lat + deg2nrm(0.004)});
        overlay.MainTick();
        (void)window.grab();
        view.EndUpdate();
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        overlay.MainTick();
        const QImage moved = window.grab().toImage();
        moved.save(QStringLiteral(PELVO3_PNG_DIR "/overlay_demo_recentred.png"));
        int32_t x = 0, y = 0;
        ASSERT_TRUE(view.ToScreen(GeoPoint{wp0.lon, wp0.lat}, &x, &y));
        EXPECT_GT(ColourNear(moved, window.ChartArea().mapTo(&window, QPoint(x, y)), 8, colours.Of(overlay::Token::PLRTE)), 0)
            << "the route's first waypoint at " << x << "," << y;
        view.SetCentre(before);
        ASSERT_TRUE(testsupport::WaitForChartIdle(view));
        overlay.MainTick();
    }

    // A direction-finder bearing of 090 draws its line east from the own
    // ship; in the INT 1 presentation the north arrow stands at the chart's
    // top left (the grab paints the overlay at once).
    context.records.ownShip.dfBearing = 90;
    context.records.ownShip.dfBearingAge = 10;
    context.records.settings.presMode = 1;
    overlay.MainTick();
    const QImage aids = window.grab().toImage();
    aids.save(QStringLiteral(PELVO3_PNG_DIR "/overlay_demo_aids.png"));
    {
        const sensors::OwnShipState& own = context.records.ownShip;
        int32_t x = 0, y = 0;
        view.ToScreen(GeoPoint{own.ownPosition.lon, own.ownPosition.lat}, &x, &y);
        const QPoint east = window.ChartArea().mapTo(&window, QPoint(x + 80, y));
        EXPECT_GT(ColourNear(aids, east, 2, colours.User(1)), 0);
        const QPoint arrow = window.ChartArea().mapTo(&window, QPoint(50, 40));
        EXPECT_GT(ColourNear(aids, arrow, 6, colours.Of(overlay::Token::UINFB)) +
                      ColourNear(aids, arrow, 6, colours.Of(overlay::Token::DNGHL)),
                  0);
    }
    context.records.ownShip.dfBearingAge = 255;
    context.records.settings.presMode = 0;

    // The function keyboard's keys: EBL 1 and VRM 1 on, the knob's values
    // drawn from the own ship with their read-outs; off again.
    {
        sensors::output::ConsoleControls console;
        overlay.SetConsole(&console);
        ASSERT_TRUE(window.RunCommand("EblOnNext"));
        ASSERT_TRUE(window.RunCommand("VrmOnNext"));
        EXPECT_TRUE(console.eblActive[0]);
        EXPECT_TRUE(console.vrmActive[0]);
        console.eblBearing[0] = 180;
        console.vrmRange[0] = 0.3f;
        overlay.MainTick();
        const QImage lines = window.grab().toImage();
        lines.save(QStringLiteral(PELVO3_PNG_DIR "/overlay_demo_ebl_vrm.png"));
        const sensors::OwnShipState& own = context.records.ownShip;
        const GeoPoint ship{own.ownPosition.lon, own.ownPosition.lat};
        GeoPoint north;
        RL_DirPosComputation(ship, &north, 0, 0.3);
        int32_t x = 0, y = 0, ny = 0, nx = 0;
        view.ToScreen(ship, &x, &y);
        view.ToScreen(north, &nx, &ny);
        const QColor ninfo = colours.Of(overlay::Token::NINFO);
        EXPECT_GT(ColourNear(lines, window.ChartArea().mapTo(&window, QPoint(x, y + 60)), 3, ninfo), 0);
        EXPECT_GT(ColourNear(lines, window.ChartArea().mapTo(&window, QPoint(nx, ny)), 3, ninfo), 0);
        // The read-outs are the window's panels, the selected one's lamp lit.
        ProgramFrame frame(context, window);
        frame.SetConsole(&console);
        frame.RefreshKeyboardLines();
        const QWidget* eblPanel = window.findChild<QWidget*>("pnEBL1");
        ASSERT_NE(eblPanel, nullptr);
        EXPECT_FALSE(eblPanel->isHidden());
        EXPECT_FALSE(window.findChild<QWidget*>("pnVRM1")->isHidden());
        EXPECT_EQ(window.findChild<QWidget*>("iLedEBL1")->palette().color(QPalette::Window), QColor(0, 200, 0));
        EXPECT_EQ(window.WindowControls().Text("txEBL1"), "180.0\xB0");
        ASSERT_TRUE(window.RunCommand("EblOffSelect"));
        ASSERT_TRUE(window.RunCommand("VrmOffSelect"));
        EXPECT_FALSE(console.eblActive[0]);
        EXPECT_FALSE(overlay.KeyboardLines().vrm[0].panel);
        overlay.SetConsole(nullptr);
    }

    // A click on the AIS ship selects it: the target dialog shows it and the
    // overlay puts the selection brackets around it.
    targetSide.ConnectMainWindow(window);
    int aisSlot = -1;
    for (int slot = 0; slot < 2000; ++slot)
        if (context.records.targets[static_cast<std::size_t>(slot)].slotInUse == 257123450) aisSlot = slot;
    ASSERT_GE(aisSlot, 0);
    const shell::Arpa_typ& ais = context.records.targets[static_cast<std::size_t>(aisSlot)];
    ASSERT_TRUE(targetSide.ClickAt(ais.screenX + 5, ais.screenY - 5, true, true, true));
    EXPECT_TRUE(targetSide.DialogVisible());
    // The AIS ship, or a radar target tracking it at the same spot.
    const int picked = targetSide.dialog().selectedTarget;
    ASSERT_GE(picked, 0);
    const shell::Arpa_typ& hit = context.records.targets[static_cast<std::size_t>(picked)];
    EXPECT_LT(std::abs(hit.screenX - ais.screenX - 5), 12);
    EXPECT_LT(std::abs(hit.screenY - ais.screenY + 5), 12);
    EXPECT_FALSE(targetSide.Dialog()->idField()->text().isEmpty());
    if (picked == aisSlot) {
        EXPECT_EQ(targetSide.Dialog()->idField()->text(), "AIS target");
    }
    overlay.MainTick();
    EXPECT_TRUE(testsupport::WaitForChartIdle(view));
    const QImage selected = window.grab().toImage();
    selected.save(QStringLiteral(PELVO3_PNG_DIR "/overlay_demo_selected.png"));
    const QPoint corner = window.ChartArea().mapTo(&window, QPoint(ais.screenX, ais.screenY));
    EXPECT_GT(ColourNear(selected, corner, 22, colours.Of(overlay::Token::SNDG2)), 0);
    // A dialog moved off the chart comes back inside the chart area.
    {
        ProgramFollowShip follow(context);
        follow.ConnectMainWindow(window);
        const QPoint chartOrigin = window.ChartArea().mapToGlobal(QPoint(0, 0));
        targetSide.Dialog()->move(chartOrigin - QPoint(300, 200));
        follow.ClampDialogs();
        EXPECT_GE(targetSide.Dialog()->frameGeometry().top(), chartOrigin.y());
        EXPECT_GE(targetSide.Dialog()->frameGeometry().left(), chartOrigin.x());
    }
    // The dialog's AIS button opens the AIS list, nearest first; a row
    // chosen there is shown in the dialog.
    {
        auto* aisButton = targetSide.Dialog()->findChild<QPushButton*>("btnAis");
        ASSERT_NE(aisButton, nullptr);
        EXPECT_TRUE(aisButton->isVisibleTo(targetSide.Dialog()));
        aisButton->click();
        AisListWindow* list = targetSide.AisList();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        ASSERT_GE(list->rows()->rowCount(), 2);  // the demo's two AIS ships
        int listed = -1;
        for (int row = 0; row < list->rows()->rowCount(); ++row)
            if (list->SlotOfRow(row) == aisSlot) listed = row;
        ASSERT_GE(listed, 0);
        const int other = listed == 0 ? 1 : 0;
        emit list->rows()->cellClicked(other, 0);
        EXPECT_EQ(targetSide.dialog().selectedTarget, list->SlotOfRow(other));
        aisButton->click();
        EXPECT_FALSE(list->isVisible());
        // The tool bar's AIS button: its right click shows and hides the
        // same list, its left click stays its own.
        auto* toolButton = new QToolButton(&window);
        toolButton->setObjectName("AisBtn");
        const auto press = [toolButton](Qt::MouseButton button) { testsupport::PressMouse(toolButton, button); };
        press(Qt::RightButton);
        EXPECT_TRUE(list->isVisible());
        press(Qt::LeftButton);
        EXPECT_TRUE(list->isVisible());
        press(Qt::RightButton);
        EXPECT_FALSE(list->isVisible());
        delete toolButton;
    }
    // An alarm from the AIS station opens the dialog on its alarm page, the
    // station's "_" shown as blanks; showing a target leaves the page.
    context.sensors.targetRouter.hooks.showAisAlarm(5, "AIS:_Tx_malfunction");
    EXPECT_TRUE(targetSide.Dialog()->isVisible());
    EXPECT_TRUE(targetSide.Dialog()->AlarmShown());
    EXPECT_EQ(targetSide.Dialog()->AlarmText(), "AIS: Tx malfunction");
    EXPECT_EQ(targetSide.dialog().AisAlarmNumber(), 5);
    // Own ship data through the dialog's own-ship button.
    targetSide.ShowOwnShip();
    EXPECT_FALSE(targetSide.Dialog()->AlarmShown());
    EXPECT_EQ(targetSide.dialog().selectedTarget, 2000);
    EXPECT_EQ(targetSide.Dialog()->idField()->text(), "Own ship");

    demo.Stop();
    targetSide.Stop();
    EXPECT_FALSE(context.records.inputFlags.replayMode);
    overlay.Stop();
    monitor.Stop();
    reports.Stop();
    program.chart.Stop();
}

}  // namespace
