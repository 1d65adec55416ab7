// The alerts of the running program, end to end: a position sensor on one
// serial port goes quiet, the alert manager raises its lost-sensor alert and
// the bridge alert sentences leave on the alert-system port (a pty) with
// their checksums; an acknowledge from the alert system comes back over the
// same port and changes the alert's state; a bad one is refused and counted.
// Then own ship steams toward the demo chart's wreck: the main view's
// anti-grounding check finds it and the hazard alert goes out the same way.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTableWidget>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "alerts/alarm_manager.h"
#include "chart/view/map_view_danger_checks.h"
#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "platform/sound/sound_sink.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_settings_pages.h"
#include "mainwindow/commands/settings_pages.h"
#include "programs/pelvo3/display/chart_display.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/alerts/program_alerts_windows.h"
#include "programs/pelvo3/frame/program_runtime.h"
#include "programs/pelvo3/frame/program_state.h"
#include "sensors/output/monitor_frame.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/temp_dir.h"
#include "tests/sensors/test_pty.h"
#include "tools/s57demo/demo_chart.h"

using namespace pelvo3;

namespace {

// "$...*hh\r\n", framed as the sensor ports frame what they send.
std::string Sentence(std::string body) {
    sensors::AppendNmeaChecksum(body);
    return body;
}

// True when the line is "$...*hh" with the right checksum.
bool ChecksumHolds(const std::string& line) {
    const std::size_t star = line.rfind('*');
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 != line.size()) return false;
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return line.compare(star + 1, 2, hex) == 0;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line.substr(0, line.rfind('*'))) {
        if (c == ',')
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

class ProgramAlertsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(alertPort_.slavePath().empty());
        ASSERT_FALSE(gpsPort_.slavePath().empty());
        ::setenv("PELVO3_HOME", home_.path().c_str(), 1);
        shell::SettingsBlock = shell::SettingsRecord{};
        settingsfile::settingsFileValues = settingsfile::SettingsFileValues{};
        shell::ResetSensorTimeouts();
        sensors::ResetOwnShipState();
        sensors::ResetSensorSources();
        sensors::ResetSentenceHandlers();
    }
    void TearDown() override {
        runtime_.Stop();
        ::unsetenv("PELVO3_HOME");
    }

    // COM1 the alert system (bridge alert management), COM2 the position
    // sensor (GGA, or RMC with course and speed).
    void Start(bool rmc = false) {
        home_.write("DIDidazo.ini",
                    "[NmeaPort]\n" +
                        std::string(rmc ? "sensor_port_1=2\nsensor_id_1=3\nsensor_port_3=2\nsensor_id_3=11\n"
                                        : "sensor_port_1=2\nsensor_id_1=1\n") +
                        "port_active_1=1\nport_active_2=1\n"
                        "port_alarm=0\n"
                        "[ShipData]\nalarm_com_type=2\n"
                        // Five minutes ahead, 0.1 NM to either side.
                        "[MenuSetup]\nsafe_fwd=8\nsafe_sector=7\n"
                        "[SerialDevices]\nCOM1=" +
                        alertPort_.slavePath() + "\nCOM2=" + gpsPort_.slavePath() + "\n");
        ASSERT_TRUE(LoadProgramState([this](const ProgramStartMessage& m) { messages_ += m.text + "\n"; }));
        RuntimeHost host;
        host.portFailed = [this](const std::string& text) { messages_ += text + "\n"; };
        host.programFolder = QString::fromStdString(home_.path().string());
        host.sound = &sound_;
        runtime_.Start(host);
        ASSERT_TRUE(runtime_.StartupComplete());
        ASSERT_EQ(messages_, "");
        ASSERT_NE(runtime_.alerts().manager(), nullptr);
    }

    // Runs 100 ms cycles and collects what the alert-system port wrote
    // until `done` holds for one of its sentences.
    template <class Done>
    bool CycleUntilSentence(Done done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            runtime_.Tick100ms();
            received_ += alertPort_.Receive(10);
            std::size_t end;
            while ((end = received_.find("\r\n")) != std::string::npos) {
                lines_.push_back(received_.substr(0, end));
                received_.erase(0, end + 2);
                if (done(lines_.back())) return true;
            }
        }
        return false;
    }

    const alerts::TAlarm* FindAlert(int code) {
        for (const alerts::TAlarm& a : runtime_.alerts().manager()->Alerts())
            if (a.code == code) return &a;
        return nullptr;
    }

    testsupport::TempDir home_;
    sensortest::PtyPair alertPort_, gpsPort_;
    platform::sound::RecordingSoundSink sound_;
    std::string messages_;
    ProgramContext context_ = MakeProgramContext();
    ProgramRuntime runtime_{context_};
    std::string received_;
    std::vector<std::string> lines_;
};

constexpr int kLostPosition1 = 263;

TEST_F(ProgramAlertsTest, LostPositionSensorGoesToTheAlertSystemAndItsAcknowledgeComesBack) {
    Start();
    alerts::AlarmManager& manager = *runtime_.alerts().manager();
    EXPECT_EQ(manager.OutputMode(), 2);

    // The heartbeat leaves at the first tick, with its checksum.
    runtime_.Tick1s();
    ASSERT_TRUE(CycleUntilSentence([](const std::string& s) { return s.rfind("$EIHBT,28.0,A,", 0) == 0; }));
    EXPECT_TRUE(ChecksumHolds(lines_.back())) << lines_.back();

    ASSERT_TRUE(gpsPort_.Send(Sentence("$GPGGA,120000.00,5854.008,N,01039.703,E,1,08,0.9,10.0,M,45.0,M,,")));
    for (int i = 0; i < 300 && !sensors::ownShip.ownPositionValid; ++i) {
        runtime_.Tick100ms();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(sensors::ownShip.ownPositionValid);
    EXPECT_EQ(manager.GetSensorStatus(shell::kTimeoutPosition1), 1);
    EXPECT_EQ(FindAlert(kLostPosition1), nullptr);

    // The sensor stays quiet: its countdown runs out one second at a time.
    for (int second = 0; second < 30 && FindAlert(kLostPosition1) == nullptr; ++second) runtime_.Tick1s();
    const alerts::TAlarm* lost = FindAlert(kLostPosition1);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(manager.GetSensorStatus(shell::kTimeoutPosition1), 0);
    EXPECT_EQ(lost->category, 'B');
    const std::string manufacturer = lost->manufacturer;
    const std::string alertId = std::to_string(lost->alertId);
    const std::string instance = lost->instance == 0 ? "" : std::to_string(lost->instance);

    const auto alfOfLost = [&](char state) {
        return [&, state](const std::string& s) {
            const auto f = Fields(s);
            return s.rfind("$EIALF,", 0) == 0 && f.size() >= 14 && f[2] == "1" && f[7] == std::string(1, state) &&
                   f[8] == manufacturer && f[9] == alertId && f[10] == instance;
        };
    };
    ASSERT_TRUE(CycleUntilSentence(alfOfLost('V')));
    const std::string raised = lines_.back();
    EXPECT_TRUE(ChecksumHolds(raised)) << raised;
    EXPECT_EQ(Fields(raised)[5], "B");
    // The alarm sound follows the unacknowledged alert; no sound file is in
    // the program folder, so the built-in tone plays.
    for (int i = 0; i < 300 && sound_.played().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(sound_.played().empty());

    // The alert system acknowledges it over the same port (the input takes
    // the instance only as a number).
    const std::string ackInstance = instance.empty() ? "0" : instance;
    ASSERT_TRUE(
        alertPort_.Send(Sentence("$BAACN,120001.00," + manufacturer + "," + alertId + "," + ackInstance + ",A,C")));
    ASSERT_TRUE(CycleUntilSentence(alfOfLost('A')));
    EXPECT_TRUE(ChecksumHolds(lines_.back())) << lines_.back();
    ASSERT_NE(FindAlert(kLostPosition1), nullptr);
    EXPECT_TRUE(FindAlert(kLostPosition1)->acknowledged);
    EXPECT_GT(std::stoi(Fields(lines_.back())[11]), std::stoi(Fields(raised)[11]));  // revision stepped

    // An acknowledge with a command letter that does not exist is refused
    // and counted; the alert keeps its state.
    const uint64_t refusedBefore = manager.Stats().acnRefused;
    ASSERT_TRUE(
        alertPort_.Send(Sentence("$BAACN,120002.00," + manufacturer + "," + alertId + "," + ackInstance + ",Z,C")));
    for (int i = 0; i < 300 && manager.Stats().acnRefused == refusedBefore; ++i) {
        runtime_.Tick100ms();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(manager.Stats().acnRefused, refusedBefore + 1);
    EXPECT_TRUE(FindAlert(kLostPosition1)->acknowledged);

    // The alert system's heartbeat keeps its link watchdog running; a
    // heartbeat with a status that does not exist is refused and counted.
    ASSERT_TRUE(alertPort_.Send(Sentence("$BAHBT,30.0,A,1")));
    for (int i = 0; i < 300 && manager.GetSensorStatus(shell::kTimeoutAlertHeartbeat) == 0; ++i) {
        runtime_.Tick100ms();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(manager.GetSensorStatus(shell::kTimeoutAlertHeartbeat), 1);
    EXPECT_GT(shell::sensorTimeouts[shell::kTimeoutAlertHeartbeat], 0);
    const uint64_t hbtRefusedBefore = manager.Stats().hbtRefused;
    ASSERT_TRUE(alertPort_.Send(Sentence("$BAHBT,30.0,X,2")));
    for (int i = 0; i < 300 && manager.Stats().hbtRefused == hbtRefusedBefore; ++i) {
        runtime_.Tick100ms();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(manager.Stats().hbtRefused, hbtRefusedBefore + 1);

    // The sensor comes back: the alert is rectified, and being acknowledged
    // it leaves the list with its final ALF.
    ASSERT_TRUE(gpsPort_.Send(Sentence("$GPGGA,120003.00,5854.008,N,01039.703,E,1,08,0.9,10.0,M,45.0,M,,")));
    ASSERT_TRUE(CycleUntilSentence(alfOfLost('N')));
    EXPECT_TRUE(ChecksumHolds(lines_.back())) << lines_.back();
    EXPECT_EQ(FindAlert(kLostPosition1), nullptr);

    // Stopping drops every hook into the manager before the manager goes.
    runtime_.Stop();
    EXPECT_EQ(runtime_.alerts().manager(), nullptr);
    EXPECT_EQ(runtime_.alertWindows(), nullptr);
}

// An RMC fix at a point of the demo chart (metres east and north of the
// island's centre), with course and speed.
std::string DemoRmc(double x, double y, double course, double speed) {
    const s57demo::LatLon p = s57demo::demoPosition(x, y);
    const auto dm = [](double deg, int width) {
        const double a = std::fabs(deg);
        const int d = static_cast<int>(a);
        char text[32];
        std::snprintf(text, sizeof text, "%0*d%07.4f", width, d, (a - d) * 60.0);
        return std::string(text);
    };
    char body[160];
    std::snprintf(body, sizeof body, "$GPRMC,120000.00,A,%s,N,%s,E,%.1f,%.1f,121226,,,A", dm(p.lat, 2).c_str(),
                  dm(p.lon, 3).c_str(), speed, course);
    return Sentence(body);
}

TEST_F(ProgramAlertsTest, OwnShipHeadingForTheWreckRaisesTheHazardAlert) {
    if (!std::filesystem::exists(BundledDemoEncRoot() / "CATALOG.031"))
        GTEST_SKIP() << "demo exchange set not built: " << BundledDemoEncRoot();
    Start(true);
    chart::view::MapViewWidget widget;
    widget.resize(800, 600);
    widget.show();
    ChartDisplay chart(context_);
    std::string why;
    ASSERT_TRUE(chart.Start(home_.path(), BundledDemoEncRoot(), widget, &why)) << why;
    ASSERT_TRUE(runtime_.AttachChartView(*chart.View(), &why)) << why;

    // Own ship 2.2 km west of the island, steaming north at 10 knots: the
    // wreck lies 450 m ahead, 100 m to port.
    const auto hazard = [&]() -> const alerts::TAlarm* {
        const alerts::TAlarm* a = FindAlert(538);
        return a ? a : FindAlert(1034);
    };
    for (int second = 0; second < 40 && hazard() == nullptr; ++second) {
        ASSERT_TRUE(gpsPort_.Send(DemoRmc(-2200.0, 0.0, 0.0, 10.0)));
        for (int i = 0; i < 10; ++i) {
            runtime_.Tick100ms();
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        runtime_.Tick1s();
    }
    ASSERT_TRUE(sensors::ownShip.ownPositionValid);
    EXPECT_NEAR(sensors::ownShip.sog, 10.0f, 1e-3);
    const alerts::TAlarm* found = hazard();
    ASSERT_NE(found, nullptr) << "no hazard alert after " << runtime_.chartAlerts().reportsSeen() << " checks";
    EXPECT_EQ(found->text, "Navigational hazard, see danger list.");
    // The overlay and the mini map outline the check's zone round the own ship.
    const ChartAlertCheck::DangerZone& zone = runtime_.chartAlerts().Zone();
    EXPECT_TRUE(zone.Shown());
    for (const GeoPoint& corner : zone.points) {
        EXPECT_NEAR(nrm2deg(corner.lat), nrm2deg(sensors::ownShip.ownPosition.lat), 0.05);
        EXPECT_NEAR(nrm2deg(corner.lon), nrm2deg(sensors::ownShip.ownPosition.lon), 0.1);
    }
    const std::string alertId = std::to_string(found->alertId);
    ASSERT_TRUE(CycleUntilSentence([&](const std::string& s) {
        const auto f = Fields(s);
        return s.rfind("$EIALF,", 0) == 0 && f.size() >= 14 && f[2] == "1" && f[9] == alertId;
    }));
    EXPECT_TRUE(ChecksumHolds(lines_.back())) << lines_.back();

    // The results window lists the wreck among the own-ship results.
    ProgramAlertWindows& windows = *runtime_.alertWindows();
    windows.ShowOwnShipResults();
    const auto& rows = windows.routeCheck().results().rows;
    int wreckRow = 0;
    for (std::size_t i = 0; i < rows.size() && wreckRow == 0; ++i)
        if (rows[i].objectClass == 159) wreckRow = static_cast<int>(i) + 1;
    ASSERT_GT(wreckRow, 0) << "wreck not listed";
    // Choosing its row highlights the wreck on the main chart.
    const std::array<uint8_t, 16> wreckId = rows[static_cast<std::size_t>(wreckRow - 1)].objectId;
    emit windows.routeCheck().resultSelected(wreckRow, true);
    EXPECT_EQ(std::memcmp(&chart.View()->Search().SelectedObject(), wreckId.data(), wreckId.size()), 0);
    windows.ShowAlertList();
    ASSERT_NE(windows.alertList(), nullptr);
    EXPECT_GE(windows.alertList()->grid()->rowCount(), 2);
    QApplication::processEvents();
    QDir().mkpath(PELVO3_PNG_DIR);
    windows.alertList()->grab().toImage().save(QStringLiteral(PELVO3_PNG_DIR "/program_alert_list.png"));
    windows.routeCheck().grab().toImage().save(QStringLiteral(PELVO3_PNG_DIR "/program_own_ship_results.png"));

    // A look-ahead and sector chosen on the Safety page reach the running check.
    auto* running = dynamic_cast<chart::view::MapViewDangerChecks*>(chart.View()->Dangers().DangerPlugin());
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->OwnShip().Params().lookAheadSeconds, 300);
    mainwindow::SafetyValues safety;
    safety.safetyContour = context_.records.settings.safety;
    safety.safetyDepth = context_.records.settings.safetyDepth;
    safety.lookAheadIndex = 10;  // 10 min.
    safety.sectorIndex = 11;     // 1.0 NM
    ApplySafetyPage(context_, safety);
    EXPECT_EQ(running->OwnShip().Params().lookAheadSeconds, 600);
    EXPECT_DOUBLE_EQ(running->OwnShip().Params().halfWidthNm, 1.0);

    // Stopped, the program leaves the view with its check halted.
    runtime_.Stop();
    EXPECT_FALSE(runtime_.chartAlerts().attached());
    auto* checks = dynamic_cast<chart::view::MapViewDangerChecks*>(chart.View()->Dangers().DangerPlugin());
    ASSERT_NE(checks, nullptr);
    EXPECT_FALSE(checks->OwnShip().WorkerRunning());
    chart.Stop();
}

// The monitor commands are framed from the monitor file as the start read
// it: each scheme's backlight, the picture levels, the screen type and the
// minimum backlight its type gives; the slider's level stays the program's.
TEST_F(ProgramAlertsTest, MonitorCommandsCarryTheMonitorFilesLevels) {
    home_.write("Color/Monitor.cfg",
                "[Monitor]\nScreentype=1\nBackDay=200\nBackDusk=150\nBackNight=40\nContrast=90\n"
                "RedLevel=100\nType=HD 26T21\n");
    Start();
    const sensors::output::MonitorSettings& s = runtime_.alerts().monitorSettings();
    EXPECT_EQ(s.screentype, 1);
    EXPECT_EQ(s.backDay, 200);
    EXPECT_EQ(s.backDusk, 150);
    EXPECT_EQ(s.backNight, 40);
    EXPECT_EQ(s.contrast, 90);
    EXPECT_EQ(s.redLevel, 100);
    EXPECT_EQ(s.greenLevel, 128);  // not in the file: its default
    EXPECT_EQ(s.backMin, 42);

    // The dusk command carries the dusk level, not the built-in 240.
    sensors::output::MonitorSettings framed = s;
    sensors::output::MonitorState state;
    uint8_t withFile[32], withDefaults[32];
    const int length = sensors::output::MonitorCommandFrame(3, framed, state, withFile, sizeof withFile);
    sensors::output::MonitorSettings defaults;
    ASSERT_EQ(sensors::output::MonitorCommandFrame(3, defaults, state, withDefaults, sizeof withDefaults), length);
    EXPECT_EQ(state.brightness, 240);
    EXPECT_NE(std::memcmp(withFile, withDefaults, static_cast<std::size_t>(length)), 0);
    EXPECT_EQ(sensors::output::MonitorCommandFrame(3, framed, state, withFile, sizeof withFile), length);
    EXPECT_EQ(state.brightness, 150);

    // Read again (the setup menu's reload): the next command takes the new level.
    context_.records.settings.monBackDusk = 120;
    runtime_.alerts().manager()->hooks.monitorCommand(3);
    EXPECT_EQ(runtime_.alerts().monitorSettings().backDusk, 120);
}

// Without an alert manager there is no alert list: asking for it shows
// nothing, and the results window still works.
TEST(ProgramAlertWindows, WithoutAnAlertManagerNoListIsShown) {
    ProgramContext context = MakeProgramContext();
    mainwindow::WindowRegistry registry;
    context.windows = &registry;
    ProgramAlertWindows windows(context, nullptr);
    EXPECT_EQ(windows.alertList(), nullptr);
    windows.ShowAlertList();
    windows.OnAlertsChanged();
    EXPECT_EQ(registry.Find(mainwindow::windowname::kAlertList), nullptr);
    windows.ShowOwnShipResults();
    EXPECT_TRUE(windows.routeCheck().isVisible());
}

}  // namespace
