// The main window with its timers over the running program: the start-up
// timer's first run starts everything on a prepared program folder, a
// sensor fed over loopback TCP fills the panels, a raised alarm reaches the
// alert box, the counters and the contact state, and the window is grabbed
// to PNG in day, dusk and night colours.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>
#include <tuple>

#include "aio/aio_chart_host.h"
#include "aio/aio_view_layer.h"
#include "interaction/route_loading.h"
#include "interaction/ui/waypoint_list_window.h"
#include "mainwindow/commands/settings_pages.h"
#include "alerts/alarm_manager.h"
#include "display/ui/supplementary_window.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "chart/manager/map_manager.h"
#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "mainwindow/depth_graph.h"
#include "mainwindow/main_window.h"
#include "mainwindow/splash_window.h"
#include "mainwindow/wind_rose.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/context/program_dates.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/loopback_sensor.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/frame/program_initial_state.h"
#include "programs/pelvo3/frame/program_layout.h"
#include "programs/pelvo3/sensors/program_output.h"
#include "programs/pelvo3/frame/program_runtime.h"
#include "programs/pelvo3/frame/program_settings_notice.h"
#include "programs/pelvo3/frame/program_state.h"
#include "programs/pelvo3/display/program_symbols.h"
#include "programs/pelvo3/targets/program_target_page.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "sensors/autopilot_input.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_sentence_router.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/text/ship_time.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"
#include "support/view_wait.h"
#include "userobjects/object_painter.h"
#include "userobjects/object_store.h"

using namespace pelvo3;

using namespace mainwindow;

namespace {

bool AlertActive(const alerts::AlarmManager& manager, int32_t code) {
    for (const alerts::TAlarm& a : manager.Alerts())
        if (a.code == code && a.active) return true;
    return false;
}

QString Text(QWidget& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

class ProgramCyclesTest : public ::testing::Test {
protected:
    void SetUp() override { shell::startupGate = false; }
    void TearDown() override {
        cycles_.Stop();
        shell::startupGate = false;
        runtime_.Stop();
        chart_.Stop();
    }

    void Start() {
        ProgramStartSteps steps;
        steps.notice = [this](const std::string& caption, const std::string& text) {
            notices_ += caption + ": " + text + "\n";
        };
        steps.programFolder = [] { return LoadedProgramFolder(); };
        steps.startupProcedure = [this] {
            const bool loaded =
                LoadProgramState([this](const ProgramStartMessage& m) { notices_ += m.text + "\n"; });
            if (loaded && afterProcedure_) afterProcedure_();
            return loaded;
        };
        steps.startChartSide = [this] {
            chart_.viewNotify = cycles_.MainViewNotify();
            std::string why;
            chartShown_ = chart_.Start(LoadedProgramFolder(), BundledDemoEncRoot(), window_.ChartArea(), &why);
            RuntimeHost host;
            host.programFolder = QString::fromStdString(LoadedProgramFolder().string());
            host.mainWindow = &window_;
            host.alertsChanged = [this] { cycles_.Requests().alarmIndication.Set(); };
            runtime_.Start(host);
        };
        steps.applyLanguage = [this](const std::string& name) { applied_ = name; };
        steps.sensorSecond = [this] { runtime_.Tick1s(); };
        steps.sensorTick = [this] { runtime_.Tick100ms(); };
        steps.replayDeadReckoning = [this] { return replay_; };
        window_.resize(1280, 900);
        window_.show();
        cycles_.Start(std::move(steps));
        cycles_.StartupTick();
    }

    template <class Done>
    bool TickUntil(Done done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            cycles_.MainTick();
            QApplication::processEvents();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    testsupport::TempDir home_;
    FreshProgram fresh_{home_.path()};
    std::string notices_;
    std::string applied_;
    bool chartShown_ = false;
    cycles::ReplayDeadReckoning replay_;  // what the replay dialog reports
    std::function<void()> afterProcedure_;  // the parts a test adds to the start-up procedure
    ProgramContext context_ = MakeProgramContext();
    MainWindow window_;
    ChartDisplay chart_{context_};
    ProgramRuntime runtime_{context_};
    ProgramCycles cycles_{context_, window_, nullptr};
};

// The exit button's second question has No as its default: answering the
// first with Yes and the second with Enter (its default button) ends the
// program and leaves the bridge computer on.
TEST_F(ProgramCyclesTest, TheSwitchOffQuestionDefaultsToNo) {
    Start();
    auto* exit = window_.findChild<QAbstractButton*>("ExitBtn");
    ASSERT_NE(exit, nullptr);
    std::vector<QString> asked;
    bool switchOffDefaultIsNo = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        asked.push_back(box->text());
        if (asked.size() == 1) {
            box->button(QMessageBox::Yes)->click();
            return;
        }
        QAbstractButton* byEnter = box->defaultButton();
        switchOffDefaultIsNo = byEnter && byEnter == box->button(QMessageBox::No);
        (byEnter ? byEnter : box->button(QMessageBox::Yes))->click();
    });
    answer.start();
    exit->click();
    answer.stop();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "Do you really want to switch off Kestra computer ?");
    EXPECT_TRUE(switchOffDefaultIsNo);
    EXPECT_FALSE(window_.isVisible());
    EXPECT_FALSE(std::filesystem::exists(home_.path() / "Log" / "switch_off.log"));
}

// While the MMSI is the new block's nothing is saved, and the main window
// says so in its status bar with how to set it, until the MMSI is set.
TEST(ProgramSettingsNoticeTest, TheWindowSaysSettingsAreNotKeptUntilTheMmsiIsSet) {
    ProgramContext context = MakeProgramContext();
    MainWindow window;
    window.resize(1280, 800);
    window.show();
    context.records.settings.mmsi = shell::kNewBlockMmsi;
    ProgramSettingsNotice notice(context);
    notice.ConnectMainWindow(window);
    const auto* label = window.findChild<QLabel*>("lbSettingsNotSaved");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(label->text().contains("not saved"));
    EXPECT_TRUE(label->text().contains("mmsi=")) << "how to set it";
    EXPECT_TRUE(label->text().contains("[ShipData]"));
    // By night it is as dim as the alert box, not a bright bar.
    context.records.settings.colourScheme = 2;
    notice.SecondTick();
    const QImage night = const_cast<QLabel*>(label)->grab().toImage();
    ASSERT_FALSE(night.isNull());
    EXPECT_LT(night.pixelColor(2, 2).lightness(), 60) << label->styleSheet().toStdString();
    context.records.settings.mmsi = 257123450;
    notice.SecondTick();
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(notice.Shown());
}

TEST_F(ProgramCyclesTest, ThePanelLayoutWaitsForTheStartThenPlacesDialogsAndKeepsTheCentre) {
    ProgramLayout layout(context_, window_, cycles_, nullptr);
    layout.Start();
    EXPECT_FALSE(layout.Input().running);
    EXPECT_FALSE(window_.Layout().LayoutPanels());
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    // The first layout follows the start on its own.
    ASSERT_TRUE(testsupport::RunEventsUntil([this] { return window_.Layout().Last().ran; }));
    // A dialog shown now goes to its place at the chart area's right edge
    // (the window may still settle its size: each change lays out again).
    window_.Windows().Register("TReplayDlg", [] {
        auto w = std::make_unique<QWidget>(nullptr, Qt::Tool);
        w->resize(200, 120);
        return w;
    });
    window_.Windows().Show("TReplayDlg");
    const QWidget* replay = window_.Windows().Find("TReplayDlg");
    const auto settled = [&] {
        return window_.Layout().Last().centreX == (window_.width() + 1) / 2 &&
               replay->frameGeometry().right() == window_.Layout().ChartAreaOnScreen().right();
    };
    EXPECT_TRUE(testsupport::RunEventsUntil(settled));
    EXPECT_EQ(shell::windowCentreX, (window_.width() + 1) / 2);
    const QWidget& chart = *window_.centralWidget();
    EXPECT_EQ(replay->frameGeometry().right(), chart.mapToGlobal(QPoint(chart.width() - 1, 0)).x());
    layout.Stop();
}

TEST_F(ProgramCyclesTest, StartupFillsThePanelsAndIndicatesAlerts) {
    LoopbackSensor sensor;
    ASSERT_GT(sensor.port(), 0);
    home_.write("DIDidazo.ini",
                "[NmeaPort]\n"
                "sensor_port_1=13\nsensor_id_1=1\n"   // position 1: GGA on TCP input 1
                "sensor_port_3=13\nsensor_id_3=10\n"  // COG/SOG 1: VTG
                "sensor_port_5=13\nsensor_id_5=20\n"  // heading 1: HDT
                "tcp_adr_1=127.0.0.1\ntcp_port_1=" +
                    std::to_string(sensor.port()) + "\n[ShipData]\nmmsi=257123450\nlanguage=1\n" +
                    "[Setup]\ndraught=75\ndraught_min=20\ndraught_max=120\n");
    home_.write("english.lng", "[Main]\n");
    home_.write("deutsch.lng", "[Main]\n");
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    EXPECT_TRUE(shell::startupGate);
    EXPECT_EQ(cycles_.Languages(), (std::vector<std::string>{"deutsch", "english"}));
    EXPECT_EQ(applied_, "english");
    EXPECT_EQ(shell::SettingsBlock.draught, 75) << "the saved draught, not the deepest";

    ASSERT_TRUE(TickUntil([&] { return sensor.TryAccept(0); }));
    const std::string stream = Sentence("$GPGGA,120000.00,5853.000,N,01039.000,E,1,08,0.9,10.0,M,45.0,M,,") +
                               Sentence("$GPVTG,045.0,T,,M,12.5,N,23.2,K,A") + Sentence("$HEHDT,047.5,T");
    ASSERT_TRUE(sensor.Send(stream));
    ASSERT_TRUE(TickUntil([] { return sensors::ownShip.ownPositionValid && sensors::ownShip.heading > 47.0f; }));
    cycles_.StartupTick();  // maximise, then the one-second cycle
    cycles_.StartupTick();
    EXPECT_EQ(Text(window_, "txGPS"), "GPS");
    EXPECT_TRUE(Text(window_, "txLat").startsWith(" 58")) << Text(window_, "txLat").toStdString();
    EXPECT_EQ(Text(window_, "txHDT"), QString::fromUtf8("047.5 \u00B0"));
    EXPECT_EQ(Text(window_, "txSOG"), "12.5");
    EXPECT_FALSE(Text(window_, "TimeHrLabel").contains('-'));

    // An alarm reaches the alert box, the counters and the contact.
    alerts::AlarmManager* manager = context_.alerts->manager();
    ASSERT_NE(manager, nullptr);
    manager->RaiseAlert(1257, 257);
    ASSERT_TRUE(TickUntil([&] { return Text(window_, "txAlarms") == "1"; }));
    EXPECT_EQ(cycles_.Indication().NoticeState(), 3);
    EXPECT_TRUE(cycles_.Indication().AlarmSounding());
    EXPECT_FALSE(Text(window_, "Notice").isEmpty());

    const char* names[] = {"day", "dusk", "night"};
    QDir().mkpath(PELVO3_PNG_DIR);
    QImage shots[3];
    for (int scheme = 0; scheme < 3; ++scheme) {
        cycles_.SetColourScheme(scheme);
        // The grab shows the chart redrawn in the new scheme.
        if (context_.mainView) {
            EXPECT_TRUE(testsupport::WaitForChartIdle(*context_.mainView));
        }
        for (int i = 0; i < 5; ++i) cycles_.BlinkTick();
        QApplication::processEvents();
        // The mouse-button hints in the scheme's info colours.
        const mainwindow::WindowColours colours = MakeWindowColours(scheme);
        auto* hint = window_.findChild<QWidget*>("pnBrgHint");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->palette().color(hint->backgroundRole()), chart::view::ColorRefColour(colours.Sys(SysColour::InfoBk)))
            << names[scheme];
        const QLabel* line = hint->findChild<QLabel*>("txBrgHintC");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->palette().color(line->foregroundRole()),
                  chart::view::ColorRefColour(colours.Sys(SysColour::InfoText)));
        shots[scheme] = window_.grab().toImage();
        shots[scheme].save(QStringLiteral(PELVO3_PNG_DIR "/main_window_") + names[scheme] + ".png");
    }
    EXPECT_NE(shots[0], shots[2]);
    EXPECT_EQ(shell::colourScheme, 2);

    // On the equator the ship still has its reference position and texts.
    ASSERT_TRUE(sensor.Send(Sentence("$GPGGA,120001.00,0000.000,N,01039.000,E,1,08,0.9,10.0,M,45.0,M,,")));
    ASSERT_TRUE(TickUntil([] { return sensors::ownShip.ownPosition.lat == 0; }));
    for (int i = 0; i < 25; ++i) cycles_.MainTick();
    ASSERT_TRUE(cycles_.Reference());
    EXPECT_NEAR(nrm2deg(cycles_.Reference()->reference.lat), 0.0, 1e-4);
    EXPECT_EQ(cycles_.Reference()->predicted.lon, cycles_.Reference()->reference.lon) << "no antenna offset set";
    cycles_.StartupTick();
    EXPECT_TRUE(Text(window_, "txLat").startsWith(" 00")) << Text(window_, "txLat").toStdString();
}

// The one-second supervision: a slot whose data stop blanks its panel once,
// track control below its minimum speed raises its alert; the 200 ms samples
// fill the five-second depth graph and the distance log.
TEST_F(ProgramCyclesTest, SupervisionBlanksLostDataAndFillsTheDepthGraph) {
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    cycles_.StartupTick();  // maximise; the next runs are the one-second cycle

    sensors::OwnShipState& ship = context_.records.ownShip;
    ship.depth = 12.5f;
    ship.sog = 18.0f;
    ship.windSpeedMs = 7.0f;
    shell::sensorTimeouts[shell::kTimeoutDepth] = 30;
    shell::sensorTimeouts[shell::kTimeoutRelativeWind] = 2;
    settingsfile::settingsFileValues.mainWindow.distance_odometer = 100.0;
    for (int i = 0; i < 25; ++i) cycles_.BlinkTick();
    cycles_.FiveSecondTick();
    auto* graph = window_.findChild<DepthGraph*>("DepthGraph");
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->Depths().size(), 73u);
    EXPECT_NEAR(graph->Depths()[0], 12.5, 1e-6);
    EXPECT_NEAR(settingsfile::settingsFileValues.mainWindow.distance_odometer, 100.0 + 25 * 18.0 * 0.2 / 3600, 1e-9);

    window_.WindowControls().SetText("txWndSpd", "7.0");
    ship.relativeWindAngle = 30.0f;
    ship.trueWindSpeed = 9.0f;
    ship.trueWindDirection = 250.0f;
    cycles_.StartupTick();
    EXPECT_EQ(Text(window_, "txWndSpd"), "7.0");
    // The rose shows the relative wind until "T" is chosen, then the true wind.
    auto* rose = window_.findChild<WindRose*>("pbWind");
    auto* trueRelative = window_.findChild<QAbstractButton*>("btnTR");
    ASSERT_NE(rose, nullptr);
    ASSERT_NE(trueRelative, nullptr);
    EXPECT_TRUE(rose->Shown().relative);
    EXPECT_DOUBLE_EQ(rose->Shown().direction, 30.0);
    trueRelative->click();
    EXPECT_EQ(trueRelative->text(), "T");
    EXPECT_FALSE(rose->Shown().relative);
    EXPECT_DOUBLE_EQ(rose->Shown().direction, 250.0);
    EXPECT_DOUBLE_EQ(rose->Shown().speed, 9.0);
    trueRelative->click();
    EXPECT_EQ(trueRelative->text(), "R");
    EXPECT_TRUE(rose->Shown().relative);
    cycles_.StartupTick();  // the wind's data stop now
    EXPECT_EQ(Text(window_, "txWndSpd"), "---");
    EXPECT_EQ(ship.windSpeedMs, -1.0f);
    EXPECT_EQ(Text(window_, "iOdometer1"), "100.0");

    alerts::AlarmManager* manager = context_.alerts->manager();
    ASSERT_NE(manager, nullptr);
    shell::SettingsBlock.tcApType = 0;
    shell::SettingsBlock.tcSpeedMin = 3;
    int alarms = 0, warnings = 0, cautions = 0;
    manager->CountAlerts(&alarms, &warnings, &cautions);
    const int before = alarms + warnings + cautions;
    ship.autopilotMode = 'T';
    ship.sog = 2.0f;
    cycles_.StartupTick();
    EXPECT_TRUE(manager->HasUnacknowledged(277));
    manager->AcknowledgeByKey(1277);
    ship.sog = 8.0f;
    cycles_.StartupTick();  // up to speed: the alert clears
    manager->CountAlerts(&alarms, &warnings, &cautions);
    EXPECT_EQ(alarms + warnings + cautions, before);
    ship.autopilotMode = '-';

    // Operator activity reaches the output side's idle counter (the watch alarm).
    ASSERT_NE(context_.output, nullptr);
    cycles_.Console().Activity().NoteOperatorActivity(0);
    cycles_.StartupTick();
    EXPECT_EQ(context_.output->publisher().state().operatorIdleCounter, 1);
}

// The own-ship update hands the main view the ship at its reference position
// (the conning position 20 m ahead of the antenna), carries a target on
// from its report, enables the event mark under way, and clears the view's
// ship when the fix is lost.
TEST_F(ProgramCyclesTest, OwnShipUpdateHandsTheReferencePositionOn) {
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    // The follow button (the chart interaction puts it on the tool bar).
    if (!window_.findChild<QAbstractButton*>("AutoBtn")) (new QToolButton(&window_))->setObjectName("AutoBtn");
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    shell::SettingsRecord& b = context_.records.settings;
    b.connBow = 30;
    b.connStbd = 0;
    b.gpsBow1 = 50;
    b.gpsStbd1 = 0;
    b.curvedVector = 0;
    sensors::OwnShipState& ship = context_.records.ownShip;
    const GeoPoint antenna{deg2nrm(10.5), deg2nrm(53.5)};
    ship.primaryPositionSource = 0;
    ship.ownPosition = sensors::ChartPosition{antenna.lon, antenna.lat};
    ship.ownPositionValid = true;
    ship.cog = 0.0f;
    ship.sog = 0.5f;  // no latency prediction below a knot
    shell::Arpa_typ& target = context_.records.targets[5];
    target.slotInUse = 257000001;
    target.refLon = target.lon = antenna.lon;
    target.refLat = target.lat = deg2nrm(53.6);
    target.speed = 36.0f;
    target.course = 90.0f;
    target.ageSeconds = 4;

    // The chart follows the ship where it is drawn, not where its antenna is.
    std::optional<GeoPoint> followed;
    bool lookAhead = true;
    cycles_.OwnShip().autoFollow = [&](const GeoPoint& at, bool ahead) {
        followed = at;
        lookAhead = ahead;
        return false;
    };
    ASSERT_TRUE(TickUntil([&] { return cycles_.Reference().has_value(); }, 40));
    // One more run of the block with no timer in between: the target's age
    // is the one it was carried on by.
    for (int i = 0; i < 11; ++i) cycles_.MainTick();
    double metres = 0, bearing = 0;
    InvPosComputation(antenna, cycles_.Reference()->reference, &metres, &bearing);
    EXPECT_NEAR(metres * 1852.0, 20.0, 0.05) << "the conning position lies 20 m ahead";
    EXPECT_TRUE(cycles_.OwnShip().ViewShip().show);
    EXPECT_EQ(cycles_.OwnShip().ViewShip().at, cycles_.Reference()->reference);
    ASSERT_TRUE(followed.has_value());
    EXPECT_EQ(*followed, cycles_.Reference()->reference);
    EXPECT_FALSE(lookAhead) << "no display mode asks for the look-ahead";
    cycles_.OwnShip().autoFollow = nullptr;
    EXPECT_TRUE(window_.WindowControls().IsEnabled("EventMarkBtn") || !window_.WindowControls().Has("EventMarkBtn"));
    EXPECT_TRUE(window_.WindowControls().IsEnabled("AutoBtn"));
    EXPECT_GT(target.lon, antenna.lon) << "carried east from its report";
    double run = 0;
    InvPosComputation(GeoPoint{target.refLon, target.refLat}, GeoPoint{target.lon, target.lat}, &run, nullptr);
    EXPECT_NEAR(run, target.ageSeconds * 36.0 / 3600.0, 1e-3) << "its age at its speed";
    if (chartShown_ && context_.mainView) {
        chart::view::MapView& view = *context_.mainView;
        ASSERT_TRUE(TickUntil([&] { return view.Dangers().OwnShip().set; }, 40));
        EXPECT_EQ(view.Dangers().OwnShip().position, cycles_.Reference()->reference);
    }

    ship.ownPositionValid = false;
    cycles_.MainTick();
    EXPECT_FALSE(cycles_.OwnShip().ViewShip().show);
    EXPECT_FALSE(window_.WindowControls().IsEnabled("AutoBtn")) << "nothing to follow without a position";
    if (chartShown_ && context_.mainView) {
        EXPECT_FALSE(context_.mainView->Dangers().OwnShip().set);
    }
    target.slotInUse = -1;
}

// A replay between its recorded minutes: the replayed ship runs on along its
// course by the replay's speed, until own-ship data come again.
TEST_F(ProgramCyclesTest, AReplayDeadReckonsItsShipBetweenItsRecords) {
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    sensors::InputFlags& flags = context_.records.inputFlags;
    sensors::OwnShipState& ship = context_.records.ownShip;
    const GeoPoint start{deg2nrm(10.5), deg2nrm(53.5)};
    const auto place = [&] {
        ship.ownPosition = sensors::ChartPosition{start.lon, start.lat};
        ship.ownPositionValid = true;
        ship.cog = 90.0f;
        ship.sog = 36.0f;  // 0.01 NM a second
    };
    const auto runOn = [&] {
        double miles = 0, bearing = 0;
        InvPosComputation(start, GeoPoint{ship.ownPosition.lon, ship.ownPosition.lat}, &miles, &bearing);
        return miles;
    };
    flags.replayMode = true;
    flags.replayDataSeen = false;
    replay_ = {true, true, true, 2};
    place();
    ASSERT_TRUE(TickUntil([&] { return runOn() > 0; }, 40)) << "the replayed ship stood still";
    const double step = runOn();
    EXPECT_NEAR(step, 0.02, 1e-4) << "two seconds of the voyage at 36 kn";
    EXPECT_GT(ship.ownPosition.lon, start.lon) << "along its course, east";
    EXPECT_EQ(ship.ownPosition.lat, start.lat);

    // A record of this second stands: nothing is added on top.
    place();
    flags.replayDataSeen = true;
    for (int i = 0; i < 25; ++i) cycles_.MainTick();
    EXPECT_EQ(runOn(), 0.0);
    // Paused, or at the file's end, the ship stays where the record put it.
    flags.replayDataSeen = false;
    for (const cycles::ReplayDeadReckoning still :
         {cycles::ReplayDeadReckoning{false, true, true, 2}, cycles::ReplayDeadReckoning{true, true, false, 2},
          cycles::ReplayDeadReckoning{true, false, true, 2}}) {
        replay_ = still;
        for (int i = 0; i < 25; ++i) cycles_.MainTick();
        EXPECT_EQ(runOn(), 0.0);
    }
    flags.replayMode = false;
    ship.ownPositionValid = false;
}

// The navigation system's heartbeat and status report both run out: its
// integrity letters are blanked and the alert is raised once. The steering
// countdowns run down; track mode ended on the autopilot's side takes the
// ship to heading mode.
TEST_F(ProgramCyclesTest, IntegrityLossAndTrackStopAreSupervised) {
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n[Setup]\nalarm_legacy_mode=0\n");
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    cycles_.StartupTick();  // maximise; the next runs are the one-second cycle
    alerts::AlarmManager* manager = context_.alerts->manager();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->LegacyMode()) << "the integrity alert belongs to the alert-management mode";

    targets::TargetSentenceRouter& router = context_.sensors.targetRouter;
    router.heartbeatCountdown = 3;
    router.nsr.validity = 2;
    router.nsr.letters[0] = 'P';
    cycles_.StartupTick();
    cycles_.StartupTick();
    EXPECT_FALSE(AlertActive(*manager, 1038)) << "the heartbeat still runs";
    EXPECT_EQ(router.nsr.letters[0], 'P');
    cycles_.StartupTick();
    EXPECT_TRUE(AlertActive(*manager, 1038));
    EXPECT_EQ(router.nsr.letters[0], 'N');

    // The autopilot's turn into the track and the hold after a route change run down.
    sensors::RouteMonitorLink& link = sensors::routeMonitorLink;
    link.turnCountdown = 2;
    link.routeChangeHold = 1;
    cycles_.StartupTick();
    EXPECT_EQ(link.turnCountdown, 1);
    EXPECT_EQ(link.routeChangeHold, 0);
    cycles_.StartupTick();
    EXPECT_EQ(link.turnCountdown, 0);

    shell::SettingsBlock.tcApType = 2;
    context_.records.ownShip.autopilotMode = 'T';
    static bool headingAsked;
    headingAsked = false;
    window_.SetContext(&context_);
    ASSERT_TRUE(window_.Commands().Register("btnApHdgClick", [](ProgramContext&, Controls&) { headingAsked = true; }));
    sensors::routeMonitorLink.trackStopDelay = 3;
    cycles_.StartupTick();
    EXPECT_EQ(sensors::routeMonitorLink.trackStopDelay, 2);
    EXPECT_TRUE(headingAsked);
    EXPECT_TRUE(AlertActive(*manager, 560));
    context_.records.ownShip.autopilotMode = '-';
    sensors::routeMonitorLink.trackStopDelay = 0;
    shell::SettingsBlock.tcApType = 0;
}

// A type 2 autopilot that confirms track mode on a new leg is sent the
// waypoint after the next, once.
TEST_F(ProgramCyclesTest, NewLegConfirmedByTheAutopilotSendsTheWaypointAfterTheNext) {
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n[Setup]\ntc_ap_type=2\n");
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    cycles_.StartupTick();  // maximise; the next runs are the one-second cycle
    ASSERT_EQ(shell::SettingsBlock.tcApType, 2);
    int32_t leg = 3;
    std::vector<std::tuple<unsigned, char, float>> sent;
    cycles_.Supervision().steeredWaypoint = [&leg] { return leg; };
    cycles_.Supervision().autopilotSent = [&sent](unsigned kind, char letter, float value) {
        sent.emplace_back(kind, letter, value);
    };
    context_.records.primaryRoute.count = 10;
    sensors::RouteMonitorLink& link = sensors::routeMonitorLink;
    link.trackModeConfirm = 0;
    cycles_.StartupTick();
    leg = 4;
    cycles_.StartupTick();
    EXPECT_EQ(link.trackModeConfirm, 1) << "the leg change waits for the autopilot";
    EXPECT_TRUE(sent.empty());
    link.trackModeConfirm = 2;  // the autopilot's status confirmed track mode
    cycles_.StartupTick();
    cycles_.StartupTick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_tuple(11u, 'D', 6.0f));
    EXPECT_EQ(link.trackModeConfirm, 0);
    cycles_.Supervision().steeredWaypoint = nullptr;
    cycles_.Supervision().autopilotSent = nullptr;
    context_.records.primaryRoute.count = 0;
    shell::SettingsBlock.tcApType = 0;
}

// The stored symbol set is the main view's from the start; the S-52 and
// INT 1 commands switch the view and the setting together.
TEST_F(ProgramCyclesTest, SymbolSetFollowsTheSettingAndTheCommands) {
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n[Dialogs]\npres_mode=1\n");
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    if (!chartShown_ || !context_.mainView) GTEST_SKIP() << "no chart view";
    chart::view::MapView& view = *context_.mainView;
    EXPECT_EQ(view.presentationName, "Z-Ivi");
    EXPECT_EQ(shell::SettingsBlock.presMode, 1);
    window_.SetContext(&context_);
    ASSERT_TRUE(window_.RunCommand("btnS52Click"));
    EXPECT_EQ(view.presentationName, "S52");
    EXPECT_EQ(shell::SettingsBlock.presMode, 0);
    // The windows' system colours follow the set: the paper-chart set's are the fixed ones.
    const auto windowColour = [](int mode) {
        return chart::view::ColorRefColour(MakeWindowColours(shell::colourScheme, mode).Sys(SysColour::Window));
    };
    ASSERT_NE(windowColour(0), windowColour(1));
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), windowColour(0));
    ASSERT_TRUE(window_.RunCommand("btnInt1Click"));
    EXPECT_EQ(view.presentationName, "Z-Ivi");
    EXPECT_EQ(shell::SettingsBlock.presMode, 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), windowColour(1));

    // The AIO layer draws with the set; the supplementary-data window
    // learns which set is on and closes.
    auto host = std::make_shared<razava::AioMapViewHost>(&view, nullptr);
    razava::SetAioChartHost(host);
    ASSERT_NE(context_.windows, nullptr);
    WindowRegistry& windows = *context_.windows;
    if (!windows.IsRegistered(windowname::kSupplementary))
        windows.Register(windowname::kSupplementary, [] { return std::make_unique<display::ui::TSupplementaryDlg>(); });
    auto* supplementary = windows.Get<display::ui::TSupplementaryDlg>(windowname::kSupplementary);
    ASSERT_NE(supplementary, nullptr);
    windows.Show(windowname::kSupplementary);
    Controls& controls = window_.WindowControls();
    ASSERT_TRUE(controls.Has("btnSupData"));
    controls.SetChecked("btnSupData", true);
    ASSERT_TRUE(window_.RunCommand("btnS52Click"));
    EXPECT_EQ(host->SymbolizationKind(), "S52");
    EXPECT_TRUE(supplementary->s52Active);
    EXPECT_FALSE(supplementary->isVisible());
    EXPECT_FALSE(controls.IsChecked("btnSupData")) << "its button is released with it";
    ASSERT_TRUE(window_.RunCommand("btnInt1Click"));
    EXPECT_EQ(host->SymbolizationKind(), "Z-Ivi");
    EXPECT_FALSE(supplementary->s52Active);
    ASSERT_TRUE(window_.RunCommand("btnS52Click"));
    razava::SetAioChartHost(nullptr);
}

// The symbol set buttons show the set in use; the mariner's switch is kept
// in the display state byte, the program's own at start is not. Each set
// keeps its magnification, and the chart's presentations take it two
// seconds after the last step.
TEST_F(ProgramCyclesTest, SymbolSetButtonsAndMagnification) {
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n[Dialogs]\npres_mode=1\n[MenuSetup]\nuser_res=12\n"
                                "user_chart=1\n");
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    if (!chartShown_ || !context_.mainView) GTEST_SKIP() << "no chart view";
    Controls& controls = window_.WindowControls();
    EXPECT_TRUE(controls.IsChecked("btnInt1"));
    EXPECT_FALSE(controls.IsChecked("btnS52"));
    EXPECT_EQ(shell::SettingsBlock.userChart, 1) << "the start leaves the state byte";
    EXPECT_EQ(controls.Value("udXfact"), 12);
    EXPECT_EQ(controls.Text("edXfact"), "x1.2");

    // The chart takes x1.2 when the countdown ends (at the monitor's 100 %),
    // and keeps drawing with the INT 1 symbols.
    shell::SettingsBlock.symbolScale = 1.0f;
    const auto scale = [this] {
        for (const chart::manager::TMapSymbolization& s : context_.chartManager->Symbolizations()) {
            chartkernel::ComPtr<chartkernel::IGeoPresentation> p;
            int32_t a = 0, b = 0;
            if (chartkernel::SUCCEEDED(s.presentation.As(&p)) && p && chartkernel::SUCCEEDED(p->GetSymbolScale(&a, &b)))
                return a;
        }
        return -1;
    };
    cycles_.StartupTick();  // maximise
    for (int i = 0; i < 3; ++i) cycles_.StartupTick();
    EXPECT_EQ(scale(), 5860);
    EXPECT_EQ(context_.mainView->presentationName, "Z-Ivi");

    window_.SetContext(&context_);
    ASSERT_TRUE(window_.RunCommand("btnS52Click"));
    EXPECT_TRUE(controls.IsChecked("btnS52"));
    EXPECT_FALSE(controls.IsChecked("btnInt1"));
    EXPECT_EQ(controls.Value("udXfact"), 10) << "S-52 has its own, x1.0";
    EXPECT_EQ(controls.Text("edXfact"), "x1.0");
    EXPECT_EQ(shell::SettingsBlock.userChart & 0x04, 0);
    // The user display is on (not the standard display): the step is stored.
    if (controls.Has("UserBtn")) controls.SetChecked("UserBtn", true);
    controls.SetChecked("StdBtn", false);
    controls.SetValue("udXfact", 8);  // the mariner steps down
    EXPECT_EQ(controls.Text("edXfact"), "x0.8");
    EXPECT_EQ(shell::SettingsBlock.userRes, 8) << "kept while the user display is on";
    ASSERT_TRUE(window_.RunCommand("btnInt1Click"));
    EXPECT_EQ(controls.Value("udXfact"), 12) << "INT 1 kept x1.2";
    EXPECT_EQ(shell::SettingsBlock.userChart & 0x04, 0x04) << "the mariner chose INT 1";
    ASSERT_TRUE(window_.RunCommand("btnS52Click"));
    EXPECT_EQ(controls.Value("udXfact"), 8) << "S-52 kept x0.8";
}

// The products that go with a symbol set: the paper-chart products of the
// chart product bases, the AIO product of the AIO bases, nothing for others.
TEST(SymbolSetProducts, PaperChartProductsFollowTheSet) {
    const std::vector<std::string> installed{"Demo", "Professional+", "(S63-GB)", "CAES"};
    const auto s52 = SymbolSetProducts(kSymbolsS52, installed);
    ASSERT_EQ(s52.size(), 6u);  // 185, 193, 229 of Professional+ and of CAES
    for (const SymbolSetProduct& p : s52) {
        EXPECT_FALSE(p.restore);
        EXPECT_NE(p.code, 80);
        EXPECT_TRUE(p.database == "Professional+" || p.database == "CAES");
    }
    EXPECT_EQ(s52[2].code, 229);
    const auto int1 = SymbolSetProducts(kSymbolsInt1, installed);
    ASSERT_EQ(int1.size(), 8u);  // and the AIO product of (S63-GB) and CAES
    for (const SymbolSetProduct& p : int1) EXPECT_TRUE(p.restore);
    EXPECT_EQ(int1[3].database, "(S63-GB)");
    EXPECT_EQ(int1[3].code, 80);
    EXPECT_TRUE(SymbolSetProducts(kSymbolsInt1, {"Demo", "World"}).empty());
}

// A start whose stored settings throw while they are applied sets the block
// aside, tells the mariner and ends without writing the suspect settings.
TEST_F(ProgramCyclesTest, ExceptionWhileApplyingSettingsSetsTheBlockAside) {
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    ProgramStartSteps steps;
    steps.notice = [this](const std::string& caption, const std::string& text) {
        notices_ += caption + ": " + text + "\n";
    };
    steps.programFolder = [] { return LoadedProgramFolder(); };
    steps.startupProcedure = [] { return LoadProgramState([](const ProgramStartMessage&) {}); };
    steps.applyLanguage = [](const std::string&) { throw std::runtime_error("bad language"); };
    home_.write("english.lng", "[Main]\n");
    shell::SettingsRecord stored{};
    shell::SetNewBlockValues(stored);
    stored.mmsi = 257123450;
    ASSERT_TRUE(shell::WriteSettingsFile(stored, home_.path()));
    cycles_.Start(std::move(steps));
    cycles_.StartupTick();
    EXPECT_TRUE(cycles_.exitRequested);
    EXPECT_TRUE(cycles_.StartFailed());
    EXPECT_EQ(cycles_.StartFailures().Count(win::FailureKind::Standard), 1u);
    EXPECT_NE(notices_.find("Corrupted setup parameters"), std::string::npos) << notices_;
    EXPECT_TRUE(std::filesystem::exists(home_.file("dta4.res.damaged")));
    EXPECT_FALSE(std::filesystem::exists(home_.file("dta4.res")));
}


// A target lost beyond the mariner's lost-target range goes at once; one
// inside it, or with the range off, stays marked lost soon.
TEST_F(ProgramCyclesTest, LostTargetsBeyondTheLostTargetRangeGoAtOnce) {
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    cycles_.StartupTick();  // maximise; the next runs are the one-second cycle

    for (shell::Arpa_typ& t : context_.records.targets) t.slotInUse = -1;
    auto lostSoon = [this](int slot, float nm) -> shell::Arpa_typ& {
        shell::Arpa_typ& t = context_.records.targets[static_cast<std::size_t>(slot)];
        t.slotInUse = 211000000 + slot;
        t.kind = 4;
        t.navStatus = 0;  // under way
        t.speed = 12.0f;
        t.range = nm;
        t.status = 'L';
        t.ageSeconds = 130;  // past lost soon, before lost
        return t;
    };
    const struct {
        int lostItem;  // "0 (off)", "1 NM", "2 NM", ...
        float nm;
        bool stays;
    } cases[] = {{2, 5.0f, false}, {2, 1.0f, true}, {0, 5.0f, true}, {5, 5.0f, true}};
    for (const auto& c : cases) {
        shell::SettingsBlock.aisLost = static_cast<int16_t>(c.lostItem);
        ApplyRestoredTargetSettings(context_);
        shell::Arpa_typ& target = lostSoon(600, c.nm);
        cycles_.StartupTick();
        EXPECT_EQ(target.slotInUse != -1, c.stays) << "item " << c.lostItem << ", " << c.nm << " NM";
    }
}

}  // namespace

namespace {

// What the start makes of stored settings out of range, with or without
// track control: the ship's size, the dates, and the waypoint standards,
// which reach both routes and a route loaded later that carries none.
class InitialStateTest : public ProgramCyclesTest {
protected:
    void StartWith(const std::string& setup) {
        home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\nboat_length=0\nboat_width=0\nconn_bow=35\n"
                                    "gps_bow1=12\ngps_stbd1=9\n[Dialogs]\ncopy_after=52001\ntrk_sel_from=0\n"
                                    "trk_sel_to=45000\ntrk_sel_after=1975-06-01\nobj_sel_from=29220\n"
                                    "obj_sel_to=52000\nobj_sel_after=45100\n[Setup]\n" +
                                        setup);
        afterProcedure_ = [this] {
            UserObjectsHost host;
            host.message = [](userobjects::BoxKind, const std::string&, const std::string&) {};
            host.askYesNo = [](const std::string&, const std::string&) { return false; };
            ASSERT_TRUE(objects_.Start(LoadedProgramFolder(), host));
        };
        ResetRoute(context_.records.primaryRoute);
        ResetRoute(context_.records.secondaryRoute);
        Start();
        ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    }
    void TearDown() override {
        objects_.Stop();
        ProgramCyclesTest::TearDown();
    }

    // A route of three waypoints stored without defaults of its own.
    shell::R_typ& LoadBareRoute() {
        userobjects::TDbObj& store = *objects_.store();
        userobjects::ObjectRecord rec;
        rec.type = userobjects::kRoute;
        rec.id = store.NewObjectId(userobjects::kRoute);
        rec.SetName("Bare");
        rec.style = 2;
        EXPECT_EQ(store.AddObject(&rec), 0);
        for (int i = 0; i < 3; ++i) {
            userobjects::PointRecord p;
            p.objectId = rec.id;
            p.number = static_cast<int16_t>(i + 1);
            p.lat = 35100000 + i * 6000;
            p.lon = 6000000 + i * 6000;
            store.SavePoint(p);
        }
        shell::R_typ& route = context_.records.secondaryRoute;
        EXPECT_TRUE(interaction::LoadStoredRoute(store, route, rec.id, true, nullptr));
        return route;
    }

    void ExpectStandards(int16_t speed, int16_t lane, int16_t turn) {
        const shell::SettingsRecord& b = context_.records.settings;
        EXPECT_EQ(+b.wpSpdStd, speed);
        EXPECT_EQ(+b.wpIndexStd, lane);
        EXPECT_EQ(+b.wpTurnStd, turn);
        for (const shell::R_typ* route : {&context_.records.primaryRoute, &context_.records.secondaryRoute}) {
            EXPECT_EQ(route->defaultSpeed, speed);
            EXPECT_EQ(route->defaultLane, lane);
            EXPECT_EQ(route->defaultTurnRadius, turn);
            EXPECT_EQ(route->routeZoomStep, 6);
        }
        const shell::R_typ& loaded = LoadBareRoute();
        ASSERT_EQ(loaded.count, 3);
        EXPECT_EQ(loaded.defaultSpeed, speed);
        EXPECT_EQ(loaded.defaultLane, lane);
        EXPECT_EQ(loaded.defaultTurnRadius, turn);
    }

    ProgramUserObjects objects_{context_};
};

TEST_F(InitialStateTest, WithoutTrackControlTheMarinersStandardsAreRaisedAboveZero) {
    StartWith("tc_ap_type=3\nwp_spd_std=80\nwp_index_std=0\nwp_turn_std=0\ninfo_lane=0\n");
    ExpectStandards(80, 10, 20);
    const shell::SettingsRecord& b = context_.records.settings;
    EXPECT_EQ(+b.infoLane, 0);
    EXPECT_EQ(+b.boatLength, 20);
    EXPECT_EQ(+b.boatWidth, 5);
    EXPECT_EQ(+b.connBow, 20);
    EXPECT_EQ(+b.gpsBow1, 12);
    EXPECT_EQ(+b.gpsStbd1, 5);

    EXPECT_EQ(+b.copyAfter, 29221);
    EXPECT_EQ(+b.trkSelFrom, 29221);
    EXPECT_EQ(+b.trkSelTo, 45000);
    EXPECT_EQ(+b.trkSelAfter, 29221);
    EXPECT_EQ(+b.objSelFrom, 29221);
    EXPECT_EQ(+b.objSelTo, 52000);
    EXPECT_EQ(+b.objSelAfter, 45100);
    // The object selection works on the times of those dates.
    const userobjects::ObjectFilter& objects = objects_.painter()->env.objects;
    double day = 45100;
    EXPECT_EQ(objects.after, shell::text::DateToTimeT(day));
    day = 29221;
    EXPECT_EQ(objects.from, shell::text::DateToTimeT(day));
}

TEST_F(InitialStateTest, WithTrackControlItsStandardsAreTheWaypointStandards) {
    StartWith("tc_ap_type=0\ntc_spd_std=12\ntc_index_std=30\ntc_turn_std=3\nwp_spd_std=80\nwp_index_std=0\n"
              "wp_turn_std=0\ninfo_lane=0\n");
    ExpectStandards(120, 30, 30);
    EXPECT_EQ(+context_.records.settings.infoLane, 1);
}

// The ten-second cycle of the running program: the own-ship track of the
// day starts once the position is known and again on the next day (and
// only there: the user objects' second keeps no copy of the rule), and the
// edited route goes to its autosave file when the mariner changed it.
TEST_F(InitialStateTest, ANewDayStartsANewOwnShipTrackOnceThePositionIsKnown) {
    StartWith("");
    userobjects::TDbObj& store = *objects_.store();
    sensors::OwnShipState& own = context_.records.ownShip;
    own.ownPositionValid = false;
    const int32_t before = store.CurrentTrackId;
    cycles_.TenSecondTick();
    EXPECT_EQ(store.CurrentTrackId, before) << "no track starts without a position";

    own.ownPosition.lat = 35100000;  // chart units
    own.ownPosition.lon = 6000000;
    own.ownPositionValid = true;
    cycles_.TenSecondTick();
    const int32_t first = store.CurrentTrackId;
    EXPECT_NE(first, 0);
    EXPECT_NE(first, before);
    for (int second = 0; second < 20; ++second) objects_.Tick1s();
    cycles_.TenSecondTick();
    EXPECT_EQ(store.CurrentTrackId, first) << "the same day keeps its track";

    // The track's day was yesterday: the next run closes it and starts today's.
    --cycles_.Ten()->trackDay;
    cycles_.TenSecondTick();
    EXPECT_NE(store.CurrentTrackId, first);
    EXPECT_EQ(store.PreviousTrackId, first);
    userobjects::ObjectRecord rec;
    EXPECT_EQ(store.ReadObject(userobjects::kTrack, store.CurrentTrackId, &rec), 0);
}

TEST_F(InitialStateTest, TheChangedRouteIsWrittenToItsAutosaveFileAtTheNextRun) {
    StartWith("");
    shell::R_typ& route = LoadBareRoute();  // the secondary route
    context_.records.editedRoute = &route;
    const std::filesystem::path data = LoadedProgramFolder() / "Data";
    cycles_.TenSecondTick();
    EXPECT_FALSE(std::filesystem::exists(data / "SecondaryRoute.lst")) << "nothing changed, nothing written";

    cycles_.ArmRouteAutosave();
    cycles_.TenSecondTick();
    ASSERT_TRUE(std::filesystem::exists(data / "SecondaryRoute.lst"));
    EXPECT_FALSE(std::filesystem::exists(data / "PrimaryRoute.lst"));
    std::ifstream in(data / "SecondaryRoute.lst");
    std::string line, text;
    int points = 0;
    while (std::getline(in, line)) {
        text += line + "\n";
        if (line.rfind("$PODNP,", 0) == 0) ++points;
    }
    EXPECT_NE(text.find("$PODNR,0,0,Bare"), std::string::npos) << text;
    EXPECT_GE(points, 3) << text;

    // Once written, the countdown is idle until the next change.
    std::filesystem::remove(data / "SecondaryRoute.lst");
    cycles_.TenSecondTick();
    EXPECT_FALSE(std::filesystem::exists(data / "SecondaryRoute.lst"));
}

// unit_3 keeps the route files: the autosave writes none, as the activation.
TEST_F(InitialStateTest, WithUnit3TheChangedRouteWritesNoAutosaveFile) {
    StartWith("unit_3=1\n");
    ASSERT_TRUE(context_.records.settingsFile.program.unit_3);
    context_.records.editedRoute = &LoadBareRoute();
    cycles_.ArmRouteAutosave();
    cycles_.TenSecondTick();
    EXPECT_FALSE(std::filesystem::exists(LoadedProgramFolder() / "Data" / "SecondaryRoute.lst"));
    EXPECT_FALSE(std::filesystem::exists(LoadedProgramFolder() / "Data" / "PrimaryRoute.lst"));
}

// The routes of the last run come back at start by their stored ids (the
// primary one with the route button down), to be checked again before use.
TEST_F(InitialStateTest, TheLastRunsRoutesComeBackAtStart) {
    int32_t id = 0;
    home_.write("DIDidazo.ini", "[ShipData]\nmmsi=257123450\n");
    afterProcedure_ = [this, &id] {
        UserObjectsHost host;
        host.message = [](userobjects::BoxKind, const std::string&, const std::string&) {};
        host.askYesNo = [](const std::string&, const std::string&) { return false; };
        ASSERT_TRUE(objects_.Start(LoadedProgramFolder(), host));
        userobjects::TDbObj& store = *objects_.store();
        userobjects::ObjectRecord rec;
        rec.type = userobjects::kRoute;
        rec.id = id = store.NewObjectId(userobjects::kRoute);
        rec.SetName("Kept");
        rec.style = 2;
        ASSERT_EQ(store.AddObject(&rec), 0);
        for (int i = 0; i < 4; ++i) {
            userobjects::PointRecord p;
            p.objectId = rec.id;
            p.number = static_cast<int16_t>(i + 1);
            p.lat = 35100000 + i * 6000;
            p.lon = 6000000 + i * 6000;
            store.SavePoint(p);
        }
        shell::SettingsBlock.primaryRouteDbId = static_cast<uint32_t>(id);
        shell::SettingsBlock.secondaryRouteDbId = 987654;  // gone from the store: the slot stays empty
    };
    ResetRoute(context_.records.primaryRoute);
    ResetRoute(context_.records.secondaryRoute);
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    const shell::R_typ& route = context_.records.primaryRoute;
    EXPECT_EQ(route.routeId, id);
    EXPECT_EQ(route.count, 4);
    EXPECT_EQ(route.modified, 1);
    EXPECT_EQ(context_.records.secondaryRoute.routeId, 0);
}

// The console's keep-alive: each second in which the main cycle ran sends
// the next counter to the console library; a second without it sends none.
TEST_F(ProgramCyclesTest, TheConsoleHearsTheKeepAliveWhileTheMainCycleRuns) {
    const std::filesystem::path library = home_.path() / "libonkey9x.so";
    std::filesystem::copy_file(std::filesystem::path(FAKE_CONSOLE_DIR) / "libonkey9x.so", library);
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr) << "the program did not load the console library";
    const auto last = reinterpret_cast<int (*)()>(dlsym(handle, "FakeKeepAliveLast"));
    const auto calls = reinterpret_cast<int (*)()>(dlsym(handle, "FakeKeepAliveCalls"));
    ASSERT_TRUE(last && calls);
    const int before = calls();
    cycles_.MainTick();
    cycles_.StartupTick();
    EXPECT_EQ(calls(), before + 1);
    const int counter = last();
    EXPECT_GE(counter, 1);
    cycles_.StartupTick();  // no main cycle in this second
    EXPECT_EQ(calls(), before + 1);
    cycles_.MainTick();
    cycles_.StartupTick();
    EXPECT_EQ(last(), counter + 1);
    dlclose(handle);
}

// The chart manager's events reach the program: a change of its chart sets
// the chart-set list's request.
TEST(ProgramChartEventsTest, TheChartManagersProgressReachesTheSplash) {
    ProgramContext context = MakeProgramContext();
    MainWindow window;
    SplashWindow splash;
    ProgramCycles cycles(context, window, &splash);
    chart::manager::MapManager manager;
    manager.callback = cycles.ManagerEvents();
    EXPECT_FALSE(cycles.Requests().chartSetListDirty.Pending());
    manager.callback(4, 0, nullptr, 0, "");
    EXPECT_TRUE(cycles.Requests().chartSetListDirty.Pending());
}

// The main cycle's requests in the running program: a route changed by the
// mariner is not activated again until it has been checked; the Auto
// request puts both Auto buttons down.
TEST_F(ProgramCyclesTest, TheMainCycleWaitsForAChangedRouteAndTakesTheAutoRequest) {
    Start();
    ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
    shell::R_typ* edited = context_.records.editedRoute;
    context_.records.editedRoute = &context_.records.primaryRoute;
    context_.records.primaryRoute.modified = 1;
    cycles_.Requests().routeReactivate.Set();
    cycles_.MainTick();
    EXPECT_TRUE(cycles_.Requests().routeReactivate.Pending()) << "a modified route waits";
    context_.records.primaryRoute.modified = 0;
    cycles_.MainTick();
    EXPECT_FALSE(cycles_.Requests().routeReactivate.Pending());
    context_.records.editedRoute = edited;

    mainwindow::Controls& controls = window_.WindowControls();
    for (const char* button : {"AutoBtn", "AutoBtn2"})
        if (controls.Has(button)) controls.SetChecked(button, false);
    cycles_.Requests().autoButton.Set();
    cycles_.MainTick();
    EXPECT_FALSE(cycles_.Requests().autoButton.Pending());
    ASSERT_TRUE(controls.Has("AutoBtn"));
    EXPECT_TRUE(controls.IsChecked("AutoBtn"));
}

// The NAVTEX store is read at start only with NAVTEX on; a store that was
// not read is never written over.
class NavtexStartTest : public ProgramCyclesTest {
protected:
    void StartWithNavtex(bool on) {
        home_.write("Navtex.txt", unread_);
        home_.write("DIDidazo.ini", std::string("[ShipData]\nmmsi=257123450\n[Setup]\nshow_navtex=") +
                                        (on ? "1" : "0") + "\n");
        Start();
        ASSERT_TRUE(cycles_.StartupCompleted()) << notices_;
        SaveProgramState();
    }
    const std::string unread_ = std::string(4096, '#') + "\r\n";
};

TEST_F(NavtexStartTest, WithNavtexOnTheStoreIsRead) {
    StartWithNavtex(true);
    // Read: the damaged store was set aside.
    EXPECT_EQ(testsupport::TempDir::read(home_.file("Navtex.txt.damaged")), unread_);
}

TEST_F(NavtexStartTest, WithNavtexOffTheStoreIsNeitherReadNorWrittenOver) {
    StartWithNavtex(false);
    EXPECT_FALSE(std::filesystem::exists(home_.file("Navtex.txt.damaged")));
    EXPECT_EQ(testsupport::TempDir::read(home_.file("Navtex.txt")), unread_);
}

// The windows that show what the start set: the waypoint list's "Info" is
// fixed on with track control and the mariner's own without it; the data
// page's copy date is the stored one, and a date picked is kept.
TEST(InitialStateWindows, LegInfoAndCopyDateFollowTheSettings) {
    ProgramContext context = MakeProgramContext();
    shell::SettingsRecord& b = context.records.settings;
    const struct {
        int apType;
        uint8_t infoLane;
        bool checked, enabled;
    } cases[] = {{0, 1, true, false}, {2, 0, true, false}, {3, 0, false, true}, {3, 1, true, true}};
    for (const auto& c : cases) {
        b.tcApType = static_cast<uint8_t>(c.apType);
        context.records.settingsFile.trackControl.trackControlOff = c.apType == 3;
        b.infoLane = c.infoLane;
        interaction::ui::WaypointListWindow list;
        ShowLegInfoSetting(list, context);
        SCOPED_TRACE(testing::Message() << "autopilot type " << c.apType << ", info " << int(c.infoLane));
        EXPECT_EQ(list.legInfo()->objectName(), "ckShowInfo");
        EXPECT_EQ(list.legInfo()->isChecked(), c.checked);
        EXPECT_EQ(list.legInfo()->isEnabled(), c.enabled);
        if (c.enabled) {
            list.legInfo()->click();
            EXPECT_EQ(+b.infoLane, c.checked ? 0 : 1);
        }
    }

    mainwindow::SettingsPages pages;
    b.copyAfter = 0;  // never set
    ConnectCopyDate(pages, context);
    EXPECT_EQ(pages.CopyFrom(), QDate(1980, 1, 1));
    EXPECT_EQ(+b.copyAfter, 0) << "shown, not written";
    pages.findChild<QDateEdit*>("dtCopyFrom")->setDate(QDate(2026, 3, 4));
    EXPECT_EQ(+b.copyAfter, DateTimeOfDate(QDate(2026, 3, 4)));
    EXPECT_EQ(DateOfDateTime(b.copyAfter), QDate(2026, 3, 4));
    EXPECT_EQ(DateTimeOfDate(QDate(1980, 1, 1)), 29221);
}

}  // namespace

