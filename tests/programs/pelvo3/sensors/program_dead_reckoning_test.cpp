// The own ship in the running program: a lost position sensor hands over to
// dead reckoning, which moves the own-ship position by course and speed
// until the sensor returns; an EP starts dead reckoning with the DR panel
// shown, "DR off" ends it.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mainwindow/main_window.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/bridge/program_bridge.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/sensors/program_dead_reckoning.h"
#include "sensors/autopilot_input.h"
#include "sensors/own_ship.h"
#include "shell/sensor_slots.h"
#include "shell/settings_block.h"
#include "support/temp_dir.h"

using namespace pelvo3;

namespace {

// The globals behind the context are shared by every test of this program.
void ResetOwnShip(ProgramContext& context) {
    context.records.ownShip = sensors::OwnShipState{};
    for (int32_t& t : context.records.sensorTimeouts) t = -1;
    context.records.primarySource = 0;
    context.records.inputFlags.replayMode = false;
}

double MilesBetween(const sensors::ChartPosition& a, const sensors::ChartPosition& b, double* bearingDeg = nullptr) {
    double d = 0, r = 0;
    InvPosComputation(GeoPoint{a.lon, a.lat}, GeoPoint{b.lon, b.lat}, &d, &r);
    if (bearingDeg) *bearingDeg = rad2deg(r < 0 ? r + 2 * M_PI : r);
    return d;
}

}  // namespace

// Between two fixes of the sensor in use, the own NMEA position text the
// outputs send moves on by course and speed; a new fix stands as it came.
TEST(ProgramDeadReckoning, NmeaPositionTextAdvancesBetweenFixes) {
    ProgramContext context = MakeProgramContext();
    ResetOwnShip(context);
    sensors::OwnShipState& ship = context.records.ownShip;
    auto timeouts = context.records.sensorTimeouts;
    ProgramDeadReckoning dr(context);
    double hours = 10;
    dr.hours = [&hours] { return hours; };
    sensors::PositionSource& gps = ship.positionSource[0];
    gps.position = sensors::ChartPosition{deg2nrm(10), deg2nrm(54)};
    gps.quality = 1;
    gps.cog = 0;
    gps.sog = 12;
    ship.ownPosition = gps.position;
    ship.ownPositionValid = true;
    timeouts[shell::kTimeoutPosition1] = timeouts[shell::kTimeoutCogSog1] = 10;
    dr.Step();
    hours += 0.05;  // 3 minutes at 12 kn due north: 0.6 NM = 0.6 minutes of latitude
    dr.Step();
    EXPECT_EQ(ship.primaryPositionSource, 0);
    const std::string advanced = ship.positionText;
    EXPECT_EQ(advanced.substr(0, 2), "54") << advanced;
    EXPECT_NEAR(std::stod(advanced.substr(2, 6)), 0.6, 0.005) << advanced;
    gps.position = sensors::ChartPosition{deg2nrm(10), deg2nrm(54.5)};
    dr.Step();
    EXPECT_EQ(std::string(ship.positionText).substr(0, 11), "5430.000,N,") << ship.positionText;
    ResetOwnShip(context);
}

TEST(ProgramDeadReckoning, LostSensorDeadReckonsTheOwnShipUntilItReturns) {
    ProgramContext context = MakeProgramContext();
    ResetOwnShip(context);
    sensors::OwnShipState& ship = context.records.ownShip;
    auto timeouts = context.records.sensorTimeouts;
    ProgramDeadReckoning dr(context);
    double hours = 100;
    dr.hours = [&hours] { return hours; };

    const sensors::ChartPosition a{deg2nrm(10), deg2nrm(54)};
    sensors::PositionSource& gps = ship.positionSource[0];
    gps.position = a;
    gps.quality = 1;
    gps.cog = 90;
    gps.sog = 10;
    ship.ownPosition = a;
    ship.ownPositionValid = true;
    ship.fixQuality = 1;
    timeouts[shell::kTimeoutPosition1] = timeouts[shell::kTimeoutCogSog1] = 10;
    EXPECT_EQ(dr.Step(), 0);  // dead reckoning would start from sensor 1
    EXPECT_EQ(ship.primaryPositionSource, 0);
    EXPECT_EQ(ship.ownPosition, a);

    // The sensor falls silent: its countdowns run out.
    timeouts[shell::kTimeoutPosition1] = timeouts[shell::kTimeoutCogSog1] = 0;
    hours += 0.1;
    dr.Step();
    EXPECT_EQ(ship.primaryPositionSource, 2);  // no sensor fix becomes the own position now
    EXPECT_EQ(ship.fixQuality, 0);
    double bearing = 0;
    EXPECT_NEAR(MilesBetween(a, ship.ownPosition, &bearing), 1.0, 1e-3);
    EXPECT_NEAR(bearing, 90, 0.05);
    EXPECT_EQ(std::string(ship.positionText).substr(0, 11), "5400.000,N,");
    EXPECT_FLOAT_EQ(ship.cog, 90);
    EXPECT_FLOAT_EQ(ship.sog, 10);
    EXPECT_EQ(context.records.primarySource, 0);  // the mariner's choice stays position 1
    hours += 0.1;
    dr.Step();
    EXPECT_NEAR(MilesBetween(a, ship.ownPosition), 2.0, 2e-3);

    // Back: the sensor's fix is the own position at once.
    const sensors::ChartPosition b{deg2nrm(10.06), deg2nrm(54.001)};
    gps.position = b;
    timeouts[shell::kTimeoutPosition1] = timeouts[shell::kTimeoutCogSog1] = 10;
    hours += 0.01;
    dr.Step();
    EXPECT_EQ(ship.primaryPositionSource, 0);
    EXPECT_EQ(ship.ownPosition, b);
}

TEST(ProgramDeadReckoning, EpStartsDeadReckoningWithThePanelAndDrOffEndsIt) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    ResetOwnShip(context);
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    bridge.ConnectMainWindow(window);
    double hours = 5;
    bridge.deadReckoning().hours = [&hours] { return hours; };
    sensors::OwnShipState& ship = context.records.ownShip;
    ship.cog = 180;
    ship.sog = 12;
    QWidget* panel = window.findChild<QWidget*>("pnDR");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisibleTo(&window));

    // No sensor at all: the EP alone gives the own ship a position, and the chart draws it.
    context.records.inputFlags.positionValid = false;
    const GeoPoint ep{deg2nrm(-5.5), deg2nrm(-33.25)};
    bridge.deadReckoning().StartAt(ep);
    EXPECT_TRUE(panel->isVisibleTo(&window));
    EXPECT_TRUE(context.records.inputFlags.positionValid);
    EXPECT_EQ(context.records.primarySource, 2);
    EXPECT_TRUE(ship.ownPositionValid);
    EXPECT_EQ(ship.ownPosition, (sensors::ChartPosition{ep.lon, ep.lat}));
    EXPECT_EQ(std::string(ship.positionText), "3315.000,S,00530.000,W");
    EXPECT_EQ(bridge.OwnShipSources(), -1);  // from a chosen point, no antenna
    hours += 0.5;
    bridge.OwnShipSources();
    double bearing = 0;
    EXPECT_NEAR(MilesBetween({ep.lon, ep.lat}, ship.ownPosition, &bearing), 6.0, 5e-3);
    EXPECT_NEAR(bearing, 180, 0.05);

    // "DR off" on the calculator's LOP page.
    ASSERT_TRUE(window.RunCommand("CalcBtnClick"));
    auto* off = window.findChild<QPushButton*>("btnDrOff");
    ASSERT_NE(off, nullptr);
    off->click();
    EXPECT_FALSE(panel->isVisibleTo(&window));
    EXPECT_EQ(context.records.primarySource, 0);
    bool cancelled = false;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(folder.path() / "Log", ec)) {
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        cancelled |= text.str().find("DR cancelled") != std::string::npos;
    }
    EXPECT_TRUE(cancelled);

    // The keyboard's dead-reckoning key ends it as well.
    bridge.deadReckoning().StartAt(ep);
    EXPECT_TRUE(window.RunCommand("ToggleDeadReckoning"));
    EXPECT_EQ(context.records.primarySource, 0);
    EXPECT_FALSE(panel->isVisibleTo(&window));
    bridge.Stop();
}

// The keyboard's dead-reckoning key: it starts dead reckoning from the
// chart's centre only while no sensor position comes in, asks for the route
// sentences again when track control could steer on it, and ends it again
// (the own ship then waits for a sensor). The calculator's own start takes
// it over from the keyboard.
TEST(ProgramDeadReckoning, KeyboardKeyStartsAndEndsDeadReckoning) {
    ProgramContext context = MakeProgramContext();
    ResetOwnShip(context);
    const uint8_t autopilotType = context.records.settings.tcApType;
    sensors::OwnShipState& ship = context.records.ownShip;
    sensors::InputFlags& flags = context.records.inputFlags;
    ProgramDeadReckoning dr(context);
    int resends = 0;
    dr.resendRouteSentences = [&resends] { ++resends; };
    sensors::routeMonitorLink.trackFlag = false;
    const GeoPoint centre{deg2nrm(4.25), deg2nrm(52.5)};
    using Key = ProgramDeadReckoning::KeyResult;

    // A sensor position came this second: the key does nothing.
    flags.replayDataSeen = true;
    EXPECT_EQ(dr.ToggleFromKeyboard(centre), Key::kRefused);
    EXPECT_FALSE(dr.Running());
    EXPECT_EQ(resends, 0);

    flags.replayDataSeen = false;
    context.records.settings.tcApType = 1;
    EXPECT_EQ(dr.ToggleFromKeyboard(centre), Key::kStarted);
    EXPECT_TRUE(dr.Running());
    EXPECT_TRUE(dr.KeyboardStarted());
    EXPECT_EQ(ship.ownPosition, (sensors::ChartPosition{centre.lon, centre.lat}));
    EXPECT_TRUE(ship.ownPositionValid);
    EXPECT_EQ(resends, 1) << "track control could steer on the reckoned position";

    EXPECT_EQ(dr.ToggleFromKeyboard(centre), Key::kStopped);
    EXPECT_FALSE(dr.Running());
    EXPECT_FALSE(dr.KeyboardStarted());
    EXPECT_FALSE(ship.ownPositionValid);

    // No resend without a track-control autopilot below type 2, or while it steers the track.
    struct Case {
        uint8_t type;
        bool steering;
    } quiet[] = {{3, false}, {2, false}, {0, true}};
    for (const Case& c : quiet) {
        context.records.settings.tcApType = c.type;
        sensors::routeMonitorLink.trackFlag = c.steering;
        ASSERT_EQ(dr.ToggleFromKeyboard(centre), Key::kStarted);
        ASSERT_EQ(dr.ToggleFromKeyboard(centre), Key::kStopped);
    }
    sensors::routeMonitorLink.trackFlag = false;
    EXPECT_EQ(resends, 1);

    // The calculator's start clears the keyboard's mark.
    ASSERT_EQ(dr.ToggleFromKeyboard(centre), Key::kStarted);
    dr.StartAt(centre);
    EXPECT_TRUE(dr.Running());
    EXPECT_FALSE(dr.KeyboardStarted());
    dr.Stop();
    context.records.settings.tcApType = autopilotType;
    ResetOwnShip(context);
}

// The corrections typed into the DR panel: "+" dropped, either decimal
// separator, the course to whole degrees and at most 30 either way, the
// speed to tenths rounded down and at most 10 kn either way; a text that
// does not read leaves its correction as it was.
TEST(ProgramDeadReckoning, TypedCorrectionsAreReadAndLimited) {
    testsupport::TempDir folder;
    ProgramContext context = MakeProgramContext();
    ResetOwnShip(context);
    mainwindow::MainWindow window;
    window.SetContext(&context);
    context.windows = &window.Windows();
    ProgramBridge bridge(context);
    bridge.Start(folder.path());
    bridge.ConnectMainWindow(window);
    double hours = 5;
    bridge.deadReckoning().hours = [&hours] { return hours; };
    sensors::OwnShipState& ship = context.records.ownShip;
    ship.cog = 180;
    ship.sog = 12;
    const GeoPoint ep{deg2nrm(-5.5), deg2nrm(-33.25)};
    bridge.deadReckoning().StartAt(ep);
    bridge.OwnShipSources();
    auto* course = window.findChild<QLineEdit*>("edDRcrs");
    auto* speed = window.findChild<QLineEdit*>("edDRspd");
    ASSERT_NE(course, nullptr);
    ASSERT_NE(speed, nullptr);
    course->setText("+45");
    speed->setText("-8,47");
    emit speed->editingFinished();
    bridge.OwnShipSources();  // the next step runs on the corrections
    const sensors::ChartPosition start = ship.ownPosition;
    hours += 0.5;
    bridge.OwnShipSources();
    double bearing = 0;
    EXPECT_NEAR(MilesBetween(start, ship.ownPosition, &bearing), 0.5 * 3.5, 5e-3);  // 12 - 8.5 kn (tenths down)
    EXPECT_NEAR(bearing, 210, 0.05);                                                // 180 + 30

    course->setText("abc");
    speed->setText("-30");
    emit speed->editingFinished();
    bridge.OwnShipSources();
    const sensors::ChartPosition next = ship.ownPosition;
    hours += 0.5;
    bridge.OwnShipSources();
    EXPECT_NEAR(MilesBetween(next, ship.ownPosition, &bearing), 0.5 * 2.0, 5e-3);  // 12 - 10 kn
    EXPECT_NEAR(bearing, 210, 0.05);                                               // kept
    bridge.Stop();
}
