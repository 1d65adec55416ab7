#include <cstring>

#include "platform/geodesy/geodesy.h"
#include "settings_fixture.h"
#include "tests/platform/win/file_size_limit.h"

namespace settingsfile {
namespace {

class MainSettingsTest : public SettingsFixture {};

TEST_F(MainSettingsTest, EmptyFileWithNewBlockGivesTheFixedDefaults) {
    shell::SetNewBlockValues(*block);
    WriteIni("");
    const SettingsReadResult r = Start();

    EXPECT_TRUE(r.fileFound);
    EXPECT_FALSE(r.hasErrors());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(block->menuToolbar, 2);
    EXPECT_EQ(block->aisActive, 8);
    EXPECT_EQ(values.targets.activeAisRangeNm, 9999);
    EXPECT_EQ(block->alarmComType, 0);
    EXPECT_EQ(block->rtActivate, 0);
    EXPECT_EQ(block->alarmLane, 1);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(values.navtex.areaFlags[i], i < 28) << i;
        EXPECT_EQ(values.navtex.typeFlags[i], i < 28) << i;
    }
    EXPECT_FLOAT_EQ(values.trackControl.offCourseLimitDeg, 90.0f);
    EXPECT_EQ(values.mainWindow.route_to_radar_port, 15003);
    EXPECT_EQ(values.mainWindow.udp_from_radar_port, 10028);
    EXPECT_EQ(values.program.harbour_mode_safety_contour, 1000);
    EXPECT_EQ(shell::routeToRadarLocalIp, "0.0.0.0");
    EXPECT_EQ(values.sensors.serialPodnPort, -1);
    EXPECT_EQ(block->boatLength, 100);  // from the block
}

TEST_F(MainSettingsTest, AlarmComTypeFollowsTheAcknowledgeSwitchWhenUnset) {
    block->alrAckAlarm = 1;
    Start();
    EXPECT_EQ(block->alarmComType, 1);
    WriteIni("[ShipData]\nalarm_com_type=2\n");
    Start();
    EXPECT_EQ(block->alarmComType, 2);
}

TEST_F(MainSettingsTest, SensorPort17ReadsAsTheNetworkSource) {
    WriteIni("[NmeaPort]\nsensor_port_1=17\nsensor_port_2=13\nsensor_port_3=20\n");
    block->sensorPort[2] = 5;
    const SettingsReadResult r = Start();
    EXPECT_EQ(block->sensorPort[0], 19);
    EXPECT_EQ(block->sensorPort[1], 13);  // TCP input 1 stays
    EXPECT_EQ(block->sensorPort[2], 5);   // no such source: the block's value stays
    EXPECT_TRUE(r.hasErrors());
}

TEST_F(MainSettingsTest, SourceIdentifierIsTakenOnlyAtSixCharactersAndOnlyForTheNetwork) {
    WriteIni(
        "[NmeaPort]\n"
        "sensor_port_1=19\nsensor_iec_port_1=2\nsensor_iec_sfi_1=GP0001\n"
        "sensor_port_2=3\nsensor_iec_port_2=2\nsensor_iec_sfi_2=GP0002\n"
        "sensor_port_3=19\nsensor_iec_sfi_3=GP001\n"
        "sensor_port_4=19\nsensor_iec_sfi_4=GP0000001\n");
    values.sensors.sensor_iec_sfi[2] = "II0003";
    values.sensors.sensor_iec_sfi[3] = "II0004";
    const SettingsReadResult r = Start();

    EXPECT_EQ(values.sensors.sensor_iec_sfi[0], "GP0001");
    EXPECT_EQ(values.sensors.sensor_iec_port[0], 2);
    EXPECT_EQ(values.sensors.sensor_iec_sfi[1], "");  // not a network source: cleared
    EXPECT_EQ(values.sensors.sensor_iec_port[1], 0);
    EXPECT_EQ(values.sensors.sensor_iec_sfi[2], "II0003");  // five characters: ignored
    EXPECT_EQ(values.sensors.sensor_iec_sfi[3], "II0004");  // nine characters: ignored
    EXPECT_FALSE(r.hasErrors());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainSettingsTest, RadarTargetKindTwoSelectsTtd) {
    WriteIni("[NmeaPort]\nsensor_id_8=50\n");
    Start();
    EXPECT_TRUE(values.sensors.radarTargets1AsTtd);
    WriteIni("[NmeaPort]\nsensor_id_8=49\n");
    Start();
    EXPECT_FALSE(values.sensors.radarTargets1AsTtd);
}

TEST_F(MainSettingsTest, LongTextsAreCutToTheirBlockFields) {
    block->portAlarm = 77;  // the byte after the last TCP port
    WriteIni(
        "[ShipData]\nname=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
        "[NmeaPort]\ntcp_adr_6=192.168.100.200:1234\nsensor_txt_30=0123456789012345678901234\n");
    const SettingsReadResult r = Start();
    EXPECT_STREQ(block->name, "ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_STREQ(block->tcpAdr[5], "192.168.100.200");
    EXPECT_EQ(std::string(block->sensorTxt[29], strnlen(block->sensorTxt[29], 21)), "01234567890123456789");
    EXPECT_EQ(block->portAlarm, 77);
    EXPECT_FALSE(r.hasErrors());  // only notes
    EXPECT_EQ(r.issues.size(), 3u);
}

TEST_F(MainSettingsTest, DisplayFlagTextSetsOnlyFlagsMarkedOne) {
    std::memset(block->showStd, 1, sizeof block->showStd);
    WriteIni("[MenuSetup]\nshow_std=1\nshow_1=0120x1\n");
    Start();
    EXPECT_EQ(block->showStd[0], 1);
    for (int i = 1; i < 22; ++i) EXPECT_EQ(block->showStd[i], 0) << i;
    const uint8_t show1[6] = {0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(block->show1[i], show1[i]) << i;
}

TEST_F(MainSettingsTest, SafetyDepthDefaultsToTheSafetyContourJustRead) {
    block->safetyDepth = 30;
    WriteIni("[MenuSetup]\nsafety=10\n");
    Start();
    EXPECT_EQ(block->safety, 10);
    EXPECT_EQ(block->safetyDepth, 10);
}

TEST_F(MainSettingsTest, SymbolImagesAbove49Become40) {
    WriteIni("[Dialogs]\nsymb_imsge_1=49\nsymb_imsge_2=50\nsymb_imsge_17=255\n");
    Start();
    EXPECT_EQ(block->symbImage[0], 49);
    EXPECT_EQ(block->symbImage[1], 40);
    EXPECT_EQ(block->symbImage[16], 40);
}

TEST_F(MainSettingsTest, DraughtInDecimetresWhenTheUnitOptionIsSet) {
    WriteIni("[Setup]\ndraught_set_to_desi=1\ndraught_max=75\ndraught_min=20\ndraught=80\n");
    Start();
    EXPECT_EQ(block->draughtMax, 750);
    EXPECT_EQ(block->draughtMin, 200);
    EXPECT_EQ(block->safeDepth, 75);
    EXPECT_EQ(block->draught, 80);  // draught is not scaled

    WriteIni("[Setup]\ndraught_set_to_desi=1\ndraught_max=75.1\n");
    block->draughtMax = 751;
    Start();  // a bad value reads as the stored one, already scaled
    EXPECT_EQ(block->draughtMax, 751);
    EXPECT_EQ(block->safeDepth, 76);  // rounded up
}

// A unit option scales the value read from the file once; the stored value
// is already in the scaled unit and never grows at the next start.
TEST_F(MainSettingsTest, UnitOptionsDoNotMultiplyStoredValuesAgainAtEveryStart) {
    block->mmsi = 211000000;
    struct Case {
        const char* file;
        const char* transducerInFile;  // the file's key after all runs
    };
    const Case cases[] = {
        // Keys present: the file's value scaled, every time.
        {"[ShipData]\nsounder_set_to_desi=1\nboat_transducer=5\n"
         "[Setup]\ndraught_set_to_desi=1\ndraught_max=75\n",
         "5"},
        // Keys absent: the stored (already scaled) value stays.
        {"[ShipData]\nsounder_set_to_desi=1\n[Setup]\ndraught_set_to_desi=1\n", "<missing>"},
    };
    for (const Case& c : cases) {
        block->boatTransducer = 50;
        block->draughtMax = 750;
        WriteIni(c.file);
        for (int run = 0; run < 4; ++run) {
            Restart();
            EXPECT_EQ(+block->boatTransducer, 50) << c.file << " run " << run;
            EXPECT_EQ(block->draughtMax, 750) << c.file << " run " << run;
            EXPECT_EQ(block->safeDepth, 75);
            ASSERT_TRUE(Save());
        }
        // The file keeps what the user wrote: the keys are never written.
        EXPECT_EQ(IniValue("ShipData", "sounder_set_to_desi"), "1");
        EXPECT_EQ(IniValue("ShipData", "boat_transducer"), c.transducerInFile);
    }
}

TEST_F(MainSettingsTest, TrackControlTypeRules) {
    WriteIni("[Setup]\ntc_ap_type=2\n[MenuSetup]\nalarm_wp=1\n");
    Start();
    EXPECT_EQ(block->alarmWp, 0);
    EXPECT_FALSE(values.trackControl.trackControlOff);

    WriteIni("[Setup]\ntc_ap_type=3\ntc_rot_max=20\n[NmeaPort]\nsensor_port_29=4\n");
    Start();
    EXPECT_TRUE(values.trackControl.trackControlOff);
    ApplySettingsLimits(*block, values);
    ApplySettingsPortRules(*block, values);
    EXPECT_EQ(block->tcRotMax, 8);
    EXPECT_EQ(block->sensorPort[28], 0);
}

TEST_F(MainSettingsTest, InsPortFallsBackToThePositionSourceAndSwitchesItOn) {
    WriteIni("[NmeaPort]\nsensor_port_1=4\n");
    Start();
    EXPECT_EQ(values.sensors.insOutputPort, 4);
    EXPECT_EQ(block->portActive[3], 1);

    WriteIni("[NmeaPort]\nsensor_port_1=19\n[Setup]\nins_port=6\n");
    Start();
    EXPECT_EQ(values.sensors.insOutputPort, 6);
    EXPECT_EQ(block->portActive[5], 1);
}

TEST_F(MainSettingsTest, LimitsAtTheEndOfTheStartUp) {
    struct Case {
        const char* key;
        int value;
        int expected;
        uint8_t* (*field)(shell::SettingsRecord&);
    };
    // Byte fields; the 16-bit waypoint defaults follow below.
    const Case cases[] = {
        {"tc_crs_delta", 0, 5, [](shell::SettingsRecord& b) { return &b.tcCrsDelta; }},
        {"tc_crs_delta", 61, 60, [](shell::SettingsRecord& b) { return &b.tcCrsDelta; }},
        {"tc_lane_delta", 9, 5, [](shell::SettingsRecord& b) { return &b.tcLaneDelta; }},
        {"tc_speed_min", 6, 5, [](shell::SettingsRecord& b) { return &b.tcSpeedMin; }},
        {"tc_spd_std", 4, 5, [](shell::SettingsRecord& b) { return &b.tcSpdStd; }},
        {"tc_index_std", 200, 100, [](shell::SettingsRecord& b) { return &b.tcIndexStd; }},
        {"tc_turn_std", 0, 1, [](shell::SettingsRecord& b) { return &b.tcTurnStd; }},
        {"tc_radius_min", 0, 1, [](shell::SettingsRecord& b) { return &b.tcRadiusMin; }},
        {"tc_max_wol", 9, 10, [](shell::SettingsRecord& b) { return &b.tcMaxWol; }},
        {"tc_rot_max", 1, 2, [](shell::SettingsRecord& b) { return &b.tcRotMax; }},
        {"tc_rot_max", 36, 35, [](shell::SettingsRecord& b) { return &b.tcRotMax; }},
        {"tc_heading_diff", 31, 30, [](shell::SettingsRecord& b) { return &b.tcHeadingDiff; }},
        {"tc_position_diff", 0, 1, [](shell::SettingsRecord& b) { return &b.tcPositionDiff; }},
        {"tc_position_diff", 50, 50, [](shell::SettingsRecord& b) { return &b.tcPositionDiff; }},
    };
    for (const Case& c : cases) {
        WriteIni(std::string("[Setup]\n") + c.key + "=" + std::to_string(c.value) + "\n");
        Start();
        ApplySettingsLimits(*block, values);
        EXPECT_EQ(*c.field(*block), c.expected) << c.key << "=" << c.value;
    }

    WriteIni("[Setup]\nwp_spd_std=4\nwp_index_std=-1\nwp_turn_std=101\n[AnchorGuard]\nanchor_range=0\n");
    Start();
    ApplySettingsLimits(*block, values);
    EXPECT_EQ(block->wpSpdStd, 5);
    EXPECT_EQ(block->wpIndexStd, 0);
    EXPECT_EQ(block->wpTurnStd, 100);
    EXPECT_EQ(block->anchorRange, 1);
    block->anchorRange = 101;
    ApplySettingsLimits(*block, values);
    EXPECT_EQ(block->anchorRange, 1);
    block->anchorRange = 100;
    ApplySettingsLimits(*block, values);
    EXPECT_EQ(block->anchorRange, 100);
}

TEST_F(MainSettingsTest, WarningLimitDependsOnTheAutopilotType) {
    const struct {
        int apType, warning, expectedWarning, expectedType;
    } cases[] = {{1, 9, 4, 1}, {0, 4, 4, 0}, {2, 9, 3, 2}, {3, 4, 3, 3}, {5, 9, 3, 0}};
    for (const auto& c : cases) {
        block->tcApType = static_cast<uint8_t>(c.apType);
        block->tcWarning = static_cast<uint8_t>(c.warning);
        ApplySettingsLimits(*block, values);
        EXPECT_EQ(block->tcWarning, c.expectedWarning) << "type " << c.apType;
        EXPECT_EQ(block->tcApType, c.expectedType);
    }
}

TEST_F(MainSettingsTest, FitnessAlarmPortIsSwitchedOn) {
    WriteIni("[Setup]\nfitness_alarm_port=7\n");
    Start();
    ApplySettingsPortRules(*block, values);
    EXPECT_EQ(block->portActive[6], 1);
}

TEST_F(MainSettingsTest, ProprietaryPortIsCountedFromOneInTheFile) {
    block->mmsi = 211000000;
    WriteIni("[Options]\nserial_PODN_port=3\n");
    Start();
    EXPECT_EQ(values.sensors.serialPodnPort, 2);
    EXPECT_EQ(block->portActive[2], 1);
    ASSERT_TRUE(Save());
    EXPECT_EQ(IniValue("Options", "serial_PODN_port"), "3");
}

TEST_F(MainSettingsTest, WithdrawnAreaAlarmsAreNotedOnceAndWrittenOff) {
    block->mmsi = 211000000;
    WriteIni("[MenuSetup]\nalarm_resare=1\n");
    Start();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Kestra");
    EXPECT_EQ(messages[0].text.substr(0, 50), "PLEASE NOTE THE FOLLOWING ALARM BEHAVIOUR CHANGE:\n");
    EXPECT_EQ(block->alarmResare, 0);
    ASSERT_TRUE(Save());
    EXPECT_EQ(IniValue("MenuSetup", "alarm_resare"), "0");
    EXPECT_EQ(IniValue("MenuSetup", "alarm_caution"), "0");
    EXPECT_EQ(IniValue("MenuSetup", "alarm_posdanger"), "0");
    Restart();
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MainSettingsTest, HarbourModeKeysFallBackToTheOlderNames) {
    WriteIni("[Options]\nstandby_mode_max_time=15\nstandby_mode_max_speed=6\nharbour_mode_safety_contour=5000\n");
    Start();
    EXPECT_EQ(values.program.harbourModeMaxTime, 15);
    EXPECT_DOUBLE_EQ(values.program.harbourModeMaxSpeed, 6.0);
    EXPECT_EQ(values.program.harbour_mode_safety_contour, 1000);

    WriteIni("[Options]\nstandby_mode_max_time=15\nharbour_mode_max_time=20\nharbour_mode_safety_contour=-5\n");
    Start();
    EXPECT_EQ(values.program.harbourModeMaxTime, 20);
    EXPECT_DOUBLE_EQ(values.program.harbourModeMaxSpeed, 0.0);
    EXPECT_EQ(values.program.harbour_mode_safety_contour, 0);
}

TEST_F(MainSettingsTest, EcdisIdUsesTheFirstCharacterAndTheNcsIdWhenUnset) {
    WriteIni("[Options]\necdis_id=0\nncs_ecdis_id=BX\n");
    Start();
    EXPECT_EQ(shell::ecdisId, "B");
    WriteIni("[Options]\necdis_id=AZ\nncs_ecdis_id=B\n");
    Start();
    EXPECT_EQ(shell::ecdisId, "A");
}

TEST_F(MainSettingsTest, CoastalHintSizeOnlyInCoastalMode) {
    WriteIni("[Options]\ncoastal_hint_size=24\n");
    Start();
    EXPECT_EQ(values.mainWindow.hintFontSize, 0);
    EXPECT_EQ(values.program.coastal_hint_size, 18);
    WriteIni("[Options]\ncoastal_ecdis_mode=1\ncoastal_hint_size=24\n");
    Start();
    EXPECT_EQ(values.mainWindow.hintFontSize, 24);
}

TEST_F(MainSettingsTest, SynchronisationOffsetIsRecomputedAndItsPositionSwitchReset) {
    values.program.enable_zuderidsync_pos = true;
    WriteIni("[Options]\nenable_zuderidsync=1\nzuderidsync_m_to_stbd=4\n");
    Start();
    EXPECT_FALSE(values.program.enable_zuderidsync_pos);
    EXPECT_EQ(values.program.zuderidsync_m_to_stbd, 4);
    EXPECT_EQ(antennaOffsetCalls, 1);
}

TEST_F(MainSettingsTest, AnchorPositionIsStoredInChartUnits) {
    block->mmsi = 211000000;
    WriteIni("[AnchorGuard]\nanchor_N=54.5\nanchor_E=-3.25\n");
    Start();
    EXPECT_EQ(+block->anchorLat, deg2nrm(54.5));
    EXPECT_EQ(+block->anchorLon, deg2nrm(-3.25));

    // An absent or impossible key leaves the stored position alone.
    block->anchorLat = deg2nrm(10.0);
    WriteIni("[AnchorGuard]\nanchor_N=91\n");
    const SettingsReadResult r = Start();
    EXPECT_EQ(+block->anchorLat, deg2nrm(10.0));
    EXPECT_EQ(+block->anchorLon, deg2nrm(-3.25));
    EXPECT_TRUE(r.hasErrors());

    ASSERT_TRUE(Save());
    EXPECT_NEAR(std::stod(IniValue("AnchorGuard", "anchor_N")), 10.0, 1e-7);
}

TEST_F(MainSettingsTest, WheelOverDistanceIsWrittenFromItsControl) {
    block->mmsi = 211000000;
    block->wolDist = 12;
    ASSERT_TRUE(Save());
    EXPECT_EQ(IniValue("MenuSetup", "wol_dist"), "12");  // control not set up yet
    values.mainWindow.wheelOverDistance = 30;
    ASSERT_TRUE(Save());
    EXPECT_EQ(IniValue("MenuSetup", "wol_dist"), "30");
    // Switched off by the mariner while track mode left its distance (or its
    // -1 in a turn) in the setting: the mariner's value is kept.
    block->wolDist = 108;
    values.mainWindow.wheelOverDistance = -1;
    ASSERT_TRUE(Save());
    EXPECT_EQ(IniValue("MenuSetup", "wol_dist"), "-1");
    block->wolDist = -1;
    values.mainWindow.wheelOverDistance = 45;
    ASSERT_TRUE(Save());
    EXPECT_EQ(IniValue("MenuSetup", "wol_dist"), "45");
}

// The type 2 autopilot's authorisation is the installation's: eight
// characters from [Setup], another length ignored for the default.
TEST_F(MainSettingsTest, TheAutopilotAuthorisationIsTheInstallations) {
    WriteIni("[Setup]\ntc_ap_authorisation=0A0B0C0D\n");
    Start();
    EXPECT_STREQ(values.trackControl.tc_ap_authorisation, "0A0B0C0D");
    values = SettingsFileValues{};
    WriteIni("[Setup]\ntc_ap_authorisation=0A0B\n");
    Start();
    EXPECT_STREQ(values.trackControl.tc_ap_authorisation, "1EC61162");
}

TEST_F(MainSettingsTest, SelectedChartDatabasesAreKeyedByTheirName) {
    block->mmsi = 211000000;
    values.mainWindow.chartDbList = {{"  World [C:\\Charts\\World]", true},
                                     {"[only brackets]", false},
                                     {"   ", true},
                                     {"a=b [x]", true},
                                     {"Harbour", false}};
    ASSERT_TRUE(Save());
    EXPECT_EQ(IniValue("SelectedChartDBs", "World"), "1");
    EXPECT_EQ(IniValue("SelectedChartDBs", "Harbour"), "0");
    // A key the file could not give back (a section line, an '=') is left out.
    EXPECT_EQ(win::IniFile(iniPath()).ReadSection("SelectedChartDBs").size(), 2u);
    EXPECT_EQ(IniText().find("only brackets"), std::string::npos);
}

TEST_F(MainSettingsTest, ReportKeysOnlyWhileTheReportWindowExists) {
    block->mmsi = 211000000;
    WriteIni("[Reports]\ncharts_report_last_db_name=Harbour\n");
    Start();
    EXPECT_EQ(values.chartReport.charts_report_last_db_name, "");
    values.chartReport.windowExists = true;
    Start();
    EXPECT_EQ(values.chartReport.charts_report_last_db_name, "Harbour");
    values.chartReport.charts_report_last_db_name = "World";
    ASSERT_TRUE(Save());
    EXPECT_EQ(IniValue("Reports", "charts_report_last_db_name"), "World");
}

TEST_F(MainSettingsTest, GarbageGetsOneClearResultAndNothingIsLost) {
    block->mmsi = 211000000;
    block->boatWidth = 25;
    WriteIni(
        "; ship of the fleet\n"
        "stray=1\n"
        "[ShipData]\n"
        "boat_length=120\n"
        "@@@@ broken line\n"
        "boat_width=wide\n"
        "my_own_key=keep me\n"
        "[Dialogs]\n"
        "copy_after=yesterday\n"
        "[Setup]\n"
        "[broken\n"
        "alarm_volume=30000\n"
        "[Customer]\n"
        "contract=42\n");
    const SettingsReadResult r = Start();

    // One box, and every problem listed with where it is.
    EXPECT_EQ(ErrorBoxes(), 1);
    EXPECT_TRUE(r.errorShown);
    const std::string d = r.describe();
    EXPECT_NE(d.find("line 2: key outside any section"), std::string::npos) << d;
    EXPECT_NE(d.find("line 5: not a section or key=value line: '@@@@ broken line'"), std::string::npos) << d;
    EXPECT_NE(d.find("line 11: not a section"), std::string::npos) << d;
    EXPECT_NE(d.find("[ShipData] boat_width: 'wide' is not an integer"), std::string::npos) << d;
    EXPECT_NE(d.find("[Dialogs] copy_after: 'yesterday' is not a date-time"), std::string::npos) << d;
    EXPECT_EQ(r.issues.size(), 5u) << d;

    // Reading went on past every bad line and value.
    EXPECT_EQ(block->boatLength, 120);
    EXPECT_EQ(block->boatWidth, 25);
    EXPECT_EQ(+block->alarmVolume, 30000);

    // The save keeps what the program does not know and the lines it cannot read.
    ASSERT_TRUE(Save());
    const std::string text = IniText();
    for (const char* kept : {"; ship of the fleet", "stray=1", "@@@@ broken line", "my_own_key=keep me",
                             "boat_width=wide", "[broken", "[Customer]", "contract=42", "alarm_volume=30000"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

TEST_F(MainSettingsTest, AFileFullOfRubbishIsSummedUp) {
    std::string text = "[ShipData]\nboat_length=120\n";
    for (int i = 0; i < 150; ++i) text += "\x01\x02 rubbish\n";
    WriteIni(text);
    const SettingsReadResult r = Start();
    ASSERT_EQ(r.issues.size(), 101u);
    EXPECT_EQ(r.issues[0].text, "not a section or key=value line: '?? rubbish'");
    EXPECT_EQ(r.issues.back().text, "50 further lines not understood");
    EXPECT_EQ(ErrorBoxes(), 1);
    EXPECT_EQ(block->boatLength, 120);
}

TEST_F(MainSettingsTest, ByteOrderMarkAndWindowsLineBreaksAreNoRubbish) {
    WriteIni("\xEF\xBB\xBF[ShipData]\r\nboat_length=120\r\n\r\n@@ broken\r\nboat_width=25\r\n");
    const SettingsReadResult r = Start();
    ASSERT_EQ(r.issues.size(), 1u);
    EXPECT_EQ(r.issues[0].line, 4);
    EXPECT_EQ(r.issues[0].text, "not a section or key=value line: '@@ broken'");
    EXPECT_EQ(block->boatLength, 120);
    EXPECT_EQ(block->boatWidth, 25);
}

TEST_F(MainSettingsTest, AFailedWriteLeavesTheOldFileAsItWas) {
    block->mmsi = 211000000;
    std::string old = "[ShipData]\nlanguage=2\n";
    old += "; " + std::string(300, 'x') + "\n";
    WriteIni(old);
    Start();
    block->language = 5;

    // No file may grow past 64 bytes: the new file cannot be written.
    testsupport::FileSizeLimit limit(64);
    const bool written = Save();
    limit.Lift();

    EXPECT_FALSE(written);
    EXPECT_EQ(IniText(), old);
    // The next save, with room again, goes through.
    ASSERT_TRUE(Save());
    EXPECT_EQ(IniValue("ShipData", "language"), "5");
}

TEST_F(MainSettingsTest, AnUnreadableFileIsReportedAndNeverOverwritten) {
    block->mmsi = 211000000;
    std::filesystem::create_directory(iniPath());  // exists, but is no file
    const SettingsReadResult r = Start();
    EXPECT_TRUE(r.unreadable);
    EXPECT_EQ(ErrorBoxes(), 1);
    EXPECT_FALSE(Save());
    EXPECT_TRUE(std::filesystem::is_directory(iniPath()));
}

TEST_F(MainSettingsTest, MissingFileIsCreatedByTheFirstSave) {
    block->mmsi = 211000000;
    const SettingsReadResult r = Start();
    EXPECT_FALSE(r.fileFound);
    EXPECT_FALSE(r.hasErrors());
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(Save());
    const win::IniFile ini(iniPath());
    // [SelectedChartDBs] is there only with entries, [Reports] only with its window.
    const std::vector<std::string> want = {"ShipData",    "MenuSetup", "Dialogs", "Setup",
                                           "AnchorGuard", "Options",   "CEBL",    "Info"};
    EXPECT_EQ(ini.ReadSections(), want);
}

}  // namespace
}  // namespace settingsfile
