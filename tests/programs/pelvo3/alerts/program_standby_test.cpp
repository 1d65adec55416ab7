// Standby of the running program: its switch on the main window runs the
// registered command, the alert manager and the chart-area check read it,
// the check's look-ahead and sector go to the harbour values and come back
// when it ends, and the main cycle's limits end it above the maximum speed.
// A replay the mariner starts puts the alerts and the sensor input in
// replay mode; the back-up navigator call reaches the output composer.
#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include "alerts/alarm_manager.h"
#include "mainwindow/main_window.h"
#include "platform/sound/sound_sink.h"
#include "programs/pelvo3/fresh_program.h"
#include "programs/pelvo3/alerts/program_alerts_chart.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/sensors/program_output.h"
#include "programs/pelvo3/reports/program_reports.h"
#include "programs/pelvo3/frame/program_runtime.h"
#include "programs/pelvo3/alerts/program_standby.h"
#include "programs/pelvo3/userobjects/program_user_objects.h"
#include "platform/geodesy/geodesy.h"
#include "userobjects/object_store.h"
#include "chart/view/map_view_state.h"
#include <cmath>
#include "programs/pelvo3/frame/program_state.h"
#include "mainwindow/window_names.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/sentence_dispatch.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/temp_dir.h"

using namespace pelvo3;

namespace {

class ProgramStandbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadProgramState([](const ProgramStartMessage&) {}));
        context_.windows = &window_.Windows();
        window_.SetContext(&context_);
        RuntimeHost host;
        host.programFolder = QString::fromStdString(home_.path().string());
        host.sound = &sound_;
        runtime_.Start(host);
        ASSERT_NE(runtime_.alerts().manager(), nullptr);
        standby_.Connect();
        context_.records.settings.safeFwd = 8;     // 5 min.
        context_.records.settings.safeSector = 7;  // 0.1 NM
        context_.records.settings.alarmLane = 1;
    }
    void TearDown() override { runtime_.Stop(); }

    QAbstractButton& Switch() { return *window_.findChild<QAbstractButton*>("ckNoAlarm"); }

    testsupport::TempDir home_;
    FreshProgram fresh_{home_.path()};
    platform::sound::RecordingSoundSink sound_;
    ProgramContext context_ = MakeProgramContext();
    mainwindow::MainWindow window_;
    ProgramRuntime runtime_{context_};
    ProgramStandby standby_{context_, window_};
};

TEST_F(ProgramStandbyTest, TheSwitchSilencesTheChartChecksAndItsEndRestoresThem) {
    alerts::AlarmManager& manager = *runtime_.alerts().manager();
    EXPECT_FALSE(manager.program.Standby());
    EXPECT_FALSE(ChartAlertSwitchesFrom(context_).standbyMode);

    Switch().click();
    EXPECT_TRUE(standby_.On());
    EXPECT_TRUE(manager.program.Standby());
    EXPECT_TRUE(ChartAlertSwitchesFrom(context_).standbyMode);
    EXPECT_EQ(context_.records.settings.safeFwd, 0);
    EXPECT_EQ(context_.records.settings.safeFwdValue, 1);
    EXPECT_EQ(context_.records.settings.safeSector, 0);

    Switch().click();
    EXPECT_FALSE(standby_.On());
    EXPECT_FALSE(manager.program.Standby());
    EXPECT_EQ(context_.records.settings.safeFwd, 8);
    EXPECT_EQ(context_.records.settings.safeFwdValue, 300);
    EXPECT_EQ(context_.records.settings.safeSector, 7);
}

TEST_F(ProgramStandbyTest, AboveTheMaximumSpeedStandbyIsRefusedOrEnded) {
    context_.records.settingsFile.program.harbourModeMaxSpeed = 3.0;
    context_.records.ownShip.sog = 5.0f;
    Switch().click();
    EXPECT_FALSE(standby_.On());
    EXPECT_FALSE(Switch().isChecked());

    context_.records.ownShip.sog = 2.0f;
    Switch().click();
    ASSERT_TRUE(standby_.On());
    context_.records.ownShip.sog = 4.0f;
    standby_.LimitsStep();
    EXPECT_FALSE(standby_.On());
    EXPECT_FALSE(Switch().isChecked());
    EXPECT_FALSE(Switch().isEnabled());
    EXPECT_EQ(context_.records.settings.safeFwd, 8);
    context_.records.ownShip.sog = 3.0f;
    standby_.LimitsStep();
    EXPECT_TRUE(Switch().isEnabled());
    EXPECT_FALSE(standby_.On());
}

TEST_F(ProgramStandbyTest, StandbyEndsAfterItsMaximumTime) {
    context_.records.settingsFile.program.harbourModeMaxTime = 30;
    static std::time_t now = 1'000'000;
    standby_.clock = [](std::time_t*) { return now; };
    Switch().click();
    ASSERT_TRUE(standby_.On());
    now += 30 * 60;
    standby_.LimitsStep();
    EXPECT_TRUE(standby_.On());
    now += 1;
    standby_.LimitsStep();
    EXPECT_FALSE(standby_.On());
}

TEST_F(ProgramStandbyTest, AReplayStartedByTheMarinerStopsLiveInputAndShowsReplay) {
    ProgramReports reports(context_, window_);
    reports.Start(home_.path(), home_.path());
    alerts::AlarmManager& manager = *runtime_.alerts().manager();
    auto* replay = window_.findChild<QAbstractButton*>("btnReplay");
    ASSERT_NE(replay, nullptr);

    const auto feed = [] {
        std::string gga = "$GPGGA,120000,5730.000,N,01130.000,E,1,08,1.0,10.0,M,0.0,M,,";
        sensors::AppendNmeaChecksum(gga);
        gga.copy(sensors::ReadBuffer(2), gga.size());
        sensors::ParseInput(2, 0, static_cast<int>(gga.size()));
        return sensors::SlotCounters(2).sentences;
    };
    sensors::ResetInputCounters();
    ASSERT_EQ(feed(), 1u);

    replay->click();
    EXPECT_TRUE(context_.records.inputFlags.replayMode);
    EXPECT_TRUE(manager.ReplayMode());
    alerts::AlarmManager::DisplayedAlert shown;
    manager.GetDisplayedAlert(&shown);
    EXPECT_EQ(shown.title, "  Replay !");
    QWidget* dialog = window_.Windows().Find(mainwindow::windowname::kReplay);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(feed(), 1u) << "live input taken during a replay";

    replay->click();
    EXPECT_FALSE(context_.records.inputFlags.replayMode);
    EXPECT_FALSE(manager.ReplayMode());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(feed(), 2u);
    reports.Stop();
}

TEST_F(ProgramStandbyTest, TheBackupNavigatorCallReachesTheOutputComposer) {
    alerts::AlarmManager& manager = *runtime_.alerts().manager();
    ASSERT_NE(context_.output, nullptr);
    static double now = 46000.0;
    manager.hooks.now = [] { return now; };
    const auto find = [&manager](int code) -> const alerts::TAlarm* {
        for (const alerts::TAlarm& a : manager.Alerts())
            if (a.code == code) return &a;
        return nullptr;
    };
    manager.RaiseAlert(1285, 285);
    ASSERT_NE(find(285), nullptr);
    ASSERT_EQ(find(285)->priority, 3);
    EXPECT_FALSE(context_.output->backupNavigator().Latch());
    now += 31.0 / 86400.0;
    manager.StateChanged();
    EXPECT_TRUE(manager.BackupNavigatorAlarm());
    EXPECT_TRUE(context_.output->backupNavigator().Latch()) << "the composer is told";
    manager.AcknowledgeAlert(1285, 285);
    EXPECT_FALSE(manager.BackupNavigatorAlarm());
    EXPECT_FALSE(context_.output->backupNavigator().Latch());
}

}  // namespace

namespace {

// The mariner's own danger line in the area the ship sweeps in the
// look-ahead time raises "Danger OBJ" (1267/267); heading away clears it.
TEST_F(ProgramStandbyTest, TheMarinersDangerLineAheadRaisesTheDangerObjectAlert) {
    ProgramUserObjects objects(context_);
    UserObjectsHost host;
    host.message = [](userobjects::BoxKind, const std::string&, const std::string&) {};
    host.askYesNo = [](const std::string&, const std::string&) { return false; };
    ASSERT_TRUE(objects.Start(home_.path(), host));
    userobjects::TDbObj& store = *objects.store();
    // A north-south danger line half a mile east of the ship.
    userobjects::ObjectRecord line;
    line.type = userobjects::kLine;
    line.id = store.NewObjectId(userobjects::kLine);
    line.style = 1;
    ASSERT_EQ(store.AddObject(&line), 0);
    const double east = 10.5 + 0.5 / (60.0 * std::cos(59.5 * M_PI / 180.0));
    for (int k = 1; k <= 2; ++k) {
        userobjects::PointRecord p;
        p.objectId = line.id;
        p.number = static_cast<int16_t>(k);
        p.lat = static_cast<int32_t>((k == 1 ? 59.49 : 59.51) * 600000);
        p.lon = static_cast<int32_t>(east * 600000);
        store.SavePoint(p);  // 1: added (or failed, which the read below shows)
        userobjects::PointRecord back;
        ASSERT_EQ(store.ReadPoint(line.id, k, &back), 0);
    }
    alerts::AlarmManager& manager = *runtime_.alerts().manager();
    ChartAlertCheck check(context_);
    chart::view::OwnShipState ship;
    ship.set = true;
    ship.position = GeoPoint{deg2nrm(10.5), deg2nrm(59.5)};
    ship.speed = 12;  // a mile in the five minutes ahead
    ship.course = 90;
    check.MarinerDangerCheck(manager, ship);
    EXPECT_TRUE(manager.HasUnacknowledged(ChartAlertCheck::kUserDangerCode));

    ship.course = 270;
    check.MarinerDangerCheck(manager, ship);
    bool active = false;
    for (const alerts::TAlarm& a : manager.Alerts())
        active = active || (a.code == ChartAlertCheck::kUserDangerCode && a.active);
    EXPECT_FALSE(active);
    objects.Stop();
}

}  // namespace
