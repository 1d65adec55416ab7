// The program's alert side without the rest of the program: the alarm
// sound, the sensor watchdogs' road into the manager and what a lost sensor
// does to its targets, and the hand-over of the anti-grounding results.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/alerts/program_alerts.h"
#include "programs/pelvo3/alerts/program_alerts_chart.h"
#include "sensors/input_hooks.h"
#include "sensors/targets/target_handlers.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/temp_dir.h"

using namespace pelvo3;

namespace {

// A PCM wave file: 8-bit mono, `samples` bytes of silence.
std::string WaveFile(uint32_t samples) {
    std::string w;
    const auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
    };
    const auto u16 = [&w](uint16_t v) {
        for (int i = 0; i < 2; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
    };
    w += "RIFF";
    u32(36 + samples);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    w += "data";
    u32(samples);
    w.append(samples, '\x80');
    return w;
}

class ProgramAlertLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell::SettingsBlock = shell::SettingsRecord{};
        settingsfile::settingsFileValues = settingsfile::SettingsFileValues{};
        shell::ResetSensorTimeouts();
        shell::ClearTargetTable();
    }
    void TearDown() override {
        alerts_.Stop();
        shell::ClearTargetTable();
    }
    void Start() {
        ProgramAlertsHost host;
        host.soundFolder = folder_.path();
        host.sound = &sound_;
        alerts_.Start(host);
        ASSERT_NE(alerts_.manager(), nullptr);
    }
    bool Has(int code) {
        for (const alerts::TAlarm& a : alerts_.manager()->Alerts())
            if (a.code == code) return true;
        return false;
    }

    testsupport::TempDir folder_;
    platform::sound::RecordingSoundSink sound_;
    ProgramContext context_ = MakeProgramContext();
    ProgramAlerts alerts_{context_};
};

TEST_F(ProgramAlertLinksTest, SoundComesFromTheProgramFolderOrTheBuiltInTone) {
    folder_.write("new_alarm.wav", WaveFile(800));
    folder_.write("new_warning.wav", "not a wave file");
    Start();
    const sensors::output::MonitorSoundLinks links = ProgramAlerts::SoundLinks();
    links.playSound("new_alarm.wav");
    links.playSound("new_warning.wav");
    auto played = sound_.played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].sampleRate, 8000u);
    EXPECT_EQ(played[0].bytes, 800u);
    // The broken file still sounds, and says why it was not used.
    EXPECT_EQ(played[1].bitsPerSample, 16);
    EXPECT_GT(played[1].bytes, 0u);
    EXPECT_NE(alerts_.lastSoundProblem().find("new_warning.wav"), std::string::npos);

    // The warning repeat of the monitor thread reaches the running manager.
    links.requestWarningRepeat();

    // Once stopped, the monitor thread's links do nothing.
    alerts_.Stop();
    links.playSound("new_alarm.wav");
    links.requestWarningRepeat();
    EXPECT_EQ(sound_.played().size(), 2u);
}

TEST_F(ProgramAlertLinksTest, LostSensorsRaiseTheirAlertsAndMarkTheirTargets) {
    struct Target {
        int32_t key;
        uint8_t kind;
        char lostAfter;
    };
    const Target targets[] = {
        {1007, 0, 'R'},       // radar 1: lost with radar 1
        {3007, 0, 'A'},       // radar 2: lost with radar 2
        {257123450, 4, 'I'},  // AIS: lost with the AIS input
        {992, 7, 'I'},        // AtoN: an AIS target too
    };
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        shell::targetTable[i].slotInUse = targets[i].key;
        shell::targetTable[i].kind = targets[i].kind;
        shell::targetTable[i].status = 0;
    }
    Start();
    sensors::InputHooks& hooks = sensors::Hooks();
    ASSERT_TRUE(hooks.setSensorStatus);
    EXPECT_NE(targets::ProgramTargetRouter().alerts, nullptr);

    // Radar 1's targets go; radar 2's and the AIS targets stay.
    hooks.setSensorStatus(7, 1);
    hooks.setSensorStatus(7, 0);
    EXPECT_EQ(shell::targetTable[0].status, 'L');
    EXPECT_EQ(shell::targetTable[1].status, 0);
    EXPECT_EQ(shell::targetTable[2].status, 0);

    // AIS data seen, then silent: the lost-AIS alert and every AIS target.
    EXPECT_FALSE(Has(534));
    hooks.setSensorStatus(11, 1);
    hooks.setSensorStatus(11, 0);
    EXPECT_TRUE(Has(534));
    EXPECT_EQ(shell::targetTable[2].status, 'L');
    EXPECT_EQ(shell::targetTable[3].status, 'L');
    EXPECT_EQ(shell::targetTable[1].status, 0);
    EXPECT_EQ(hooks.getSensorStatus(11), 0);

    // The sensors' alert calls reach the manager; after the stop they are gone.
    hooks.raiseAlert(1557, 557, "");
    EXPECT_TRUE(Has(557));
    alerts_.Stop();
    EXPECT_FALSE(sensors::Hooks().setSensorStatus);
    EXPECT_FALSE(sensors::Hooks().raiseAlert);
    EXPECT_EQ(targets::ProgramTargetRouter().alerts, nullptr);
}

TEST(ChartAlertHandOver, AFailedCheckIsNeverTakenForAClean) {
    alerts::DangerObject area;
    area.objectClass = 42;
    alerts::DangerObject failure;
    failure.objectClass = alerts::kCheckFailureClass;
    struct Case {
        chart::dangers::DangerCheckStatus status;
        std::vector<alerts::DangerObject> in;
        std::size_t failures;
    };
    const Case cases[] = {
        {chart::dangers::DangerCheckStatus::Clean, {}, 0},         {chart::dangers::DangerCheckStatus::Dangers, {area}, 0},
        {chart::dangers::DangerCheckStatus::Failed, {area}, 1},     // marker added
        {chart::dangers::DangerCheckStatus::Failed, {failure}, 1},  // the check's own record is enough
        {chart::dangers::DangerCheckStatus::NotRun, {}, 1},
    };
    for (const Case& c : cases) {
        std::vector<alerts::DangerObject> areas = c.in;
        MarkFailedCheck(c.status, areas);
        std::size_t failures = 0;
        for (const auto& d : areas) failures += d.objectClass == alerts::kCheckFailureClass;
        EXPECT_EQ(failures, c.failures) << static_cast<int>(c.status);
    }

    // The manager makes an area alert of the marker: the mariner sees that
    // the zone ahead was not checked.
    alerts::AlarmManager manager(true);
    std::vector<alerts::DangerObject> contour, areas;
    MarkFailedCheck(chart::dangers::DangerCheckStatus::NotRun, areas);
    alerts::ChartCheckContext context;
    manager.CheckChartAreaAlerts(&contour, &areas, context);
    ASSERT_EQ(manager.Alerts().size(), 1u);
    EXPECT_EQ(manager.Alerts()[0].text, "Check failure");
}

TEST(ChartAlertHandOver, ResultRecordsKeepIdentityFlagsAndPlace) {
    chart::dangers::TDangerObject d;
    d.guid.Data1 = 0x01020304;
    d.guid.Data4[7] = 0x99;
    d.name = "(S57)Demo";
    d.objectClass = 159;
    d.flags[0] = 1;  // danger
    d.flags[2] = 1;  // area
    d.flags[3] = 1;  // no longer current
    d.flags[7] = 1;  // S-57
    d.valueText = "3.5";
    d.leg = 2;
    d.piece = 0;
    d.turn = 1;
    d.indexes = {4, 9};

    const alerts::DangerObject a = ToAlertDanger(d);
    EXPECT_EQ(a.objectClass, 159);
    EXPECT_EQ(a.database, "(S57)Demo");
    EXPECT_TRUE(GuidFromBytes(a.objectId) == d.guid);

    const alerts::RouteCheckRecord r = ToRouteCheckRecord(d);
    EXPECT_TRUE(GuidFromBytes(r.objectId) == d.guid);
    EXPECT_TRUE(r.isDanger);
    EXPECT_FALSE(r.isCaution);
    EXPECT_TRUE(r.isArea);
    EXPECT_TRUE(r.notUpToDate);
    EXPECT_TRUE(r.isS57);
    EXPECT_FALSE(r.isS63);
    EXPECT_EQ(r.valueText, "3.5");
    EXPECT_EQ(r.leg, 2);
    EXPECT_EQ(r.part, 0);
    EXPECT_TRUE(r.inTurn);
    EXPECT_EQ(r.soundings, (std::vector<int32_t>{4, 9}));
}

TEST(ChartAlertHandOver, ZoneChoicesByStoredIndex) {
    struct Case {
        int index;
        int32_t seconds;
        double halfWidthNm;
    };
    const Case cases[] = {
        {-3, 1, 1 / 1852.0},                   // below the lists: their first entry
        {0, 1, 1 / 1852.0},  {8, 300, 0.2},    // " 5 min.", "± 0.2 NM"
        {11, 900, 1.0},      {13, 1800, 1.0},  // the sector list ends at 11
        {99, 1800, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookAheadSeconds(c.index), c.seconds) << c.index;
        EXPECT_DOUBLE_EQ(ZoneHalfWidthNm(c.index), c.halfWidthNm) << c.index;
    }
}

}  // namespace
