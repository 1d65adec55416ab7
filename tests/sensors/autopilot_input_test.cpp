#include "sensors/autopilot_input.h"

#include <cstring>

#include "sensors/input_fixture.h"
#include "shell/settingsfile/settings_file_values.h"

namespace sensortest {
namespace {

using namespace sensors;

class AutopilotTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        routeMonitorLink = RouteMonitorLink{};
        ApHooks() = AutopilotHooks{};
        ApHooks().showMode = [this](char m, const std::string& text, int colours) {
            shown.push_back({m, text, colours});
        };
        Hooks().sendHeadingModeCommand = [this] { ++headingCommands; };
        inputFlags.startupCompleted = true;
        Source(kFnTrackControl, 4, 0);
    }
    void TearDown() override {
        ApHooks() = AutopilotHooks{};
        InputTest::TearDown();
    }
    static std::string Status(char status, char mode, const std::string& auth) {
        return Frame(std::string("$PANZSTA,") + status + "," + mode + ",0,0,0,A,0," + auth + ",500");
    }
    struct Shown {
        char mode;
        std::string text;
        int colours;
    };
    std::vector<Shown> shown;
    int headingCommands = 0;
};

TEST_F(AutopilotTest, TypeTwoWithoutItsAuthorisationFallsBackToHeadingMode) {
    shell::SettingsBlock.tcApType = 2;
    Feed(4, Status('A', 'T', "1EC61162"));  // the value an installation starts with
    EXPECT_EQ(ownShip.autopilotMode, 'T');
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Track control");
    EXPECT_EQ(shown[0].colours, 1);
    EXPECT_EQ(shell::sensorTimeouts[16], 20);
    Feed(4, Status('A', 'T', "DEADBEEF"));
    EXPECT_EQ(ownShip.autopilotMode, 'X');
    EXPECT_EQ(shown.back().text, "AP not IECed2");
    EXPECT_EQ(shown.back().colours, 2);
    EXPECT_EQ(headingCommands, 2) << "once when the lost autopilot reported track mode, once at the refusal";
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back().key, 1560) << "track mode ended by a refused autopilot";
}

// The authorisation is the installation's own, read from its settings as
// each status comes: the default one is then refused.
TEST_F(AutopilotTest, TypeTwoIsCheckedAgainstTheInstallationsAuthorisation) {
    shell::SettingsBlock.tcApType = 2;
    std::strcpy(settingsfile::settingsFileValues.trackControl.tc_ap_authorisation, "0A0B0C0D");
    Feed(4, Status('A', 'T', "1EC61162"));
    EXPECT_EQ(ownShip.autopilotMode, 'X');
    std::strcpy(settingsfile::settingsFileValues.trackControl.tc_ap_authorisation, "1EC61162");
    Feed(4, Status('A', 'H', "1EC61162"));
    EXPECT_EQ(ownShip.autopilotMode, 'H');
}

TEST_F(AutopilotTest, LeavingTrackModeClearsTheAlertAndRaisesOnlyWhenNotReady) {
    shell::SettingsBlock.tcApType = 2;
    const std::string auth = settingsfile::settingsFileValues.trackControl.tc_ap_authorisation;
    Feed(4, Status('A', 'T', auth) + Status('A', 'H', auth));
    EXPECT_EQ(ownShip.autopilotMode, 'H');
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].key, 1562);
    EXPECT_TRUE(raised.empty());
    Feed(4, Status('A', 'T', auth) + Status('V', 'T', auth));
    EXPECT_EQ(ownShip.autopilotMode, 'V');
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].key, 1560);
    EXPECT_EQ(raised[0].code, 560);
    const std::size_t before = shown.size();
    Feed(4, Status('V', 'T', auth));
    EXPECT_EQ(shown.size(), before) << "the same status twice changes nothing";
}

TEST_F(AutopilotTest, OtherReportsOfTheTrackPilot) {
    Feed(4, Frame("$IICTS,123.5"));
    EXPECT_FLOAT_EQ(ownShip.apCourseToSteer, 123.5f);
    Feed(5, Frame("$IICTS,99.0"));
    EXPECT_FLOAT_EQ(ownShip.apCourseToSteer, 123.5f) << "only from the track-control input";
    Feed(4, Frame("$PANZRSA,5.5,A,-3.0,V,1.0,2.0"));
    EXPECT_FLOAT_EQ(ownShip.rudderAngle1, 5.5f);
    EXPECT_FLOAT_EQ(ownShip.rudderAngle2, 0.0f);
}

TEST_F(AutopilotTest, CurvedEblTurnOnlyWithinItsRange) {
    Source(kFnTrackControl, 0, 0);
    sensorSources[kFnTrackControl].port = 0;
    Source(kFnAutopilot, 6, 45);
    std::vector<double> turns;
    ApHooks().curvedEblFollowsAutopilot = [] { return true; };
    ApHooks().setCurvedEbl = [&](double, double turn) { turns.push_back(turn); };
    Feed(6, Frame("$PESSD,1.0,X,10.0") + Frame("$PESSD,1.0,X,2.5"));
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_DOUBLE_EQ(turns[0], 2.5);
}

TEST_F(AutopilotTest, TypeThreeStatusOnlyWithStatusS) {
    shell::SettingsBlock.tcApType = 3;
    Feed(4, Frame("$PRTNTST,X,T"));
    EXPECT_EQ(shell::sensorTimeouts[16], -1);
    Feed(4, Frame("$PRTNTST,S,T"));
    EXPECT_EQ(shell::sensorTimeouts[16], 20);
    EXPECT_EQ(ownShip.autopilotMode, 'T');
    EXPECT_EQ(shown.back().text, "Track");
}

TEST_F(AutopilotTest, ReferencePositionsAndIntegrityStatus) {
    std::vector<int> points;
    ApHooks().referencePoint = [&](int, int point, double, double) { points.push_back(point); };
    Feed(0, Frame("$DNPSR,1,5330.00,N,00959.00,E") + Frame("$DNPET,1,5331.00,N,00958.00,E") +
                Frame("$DNPSR,1,5399.00,N,00959.00,E"));
    EXPECT_EQ(points, (std::vector<int>{120, 122}));
    EXPECT_EQ(shell::sensorTimeouts[19], 60);

    settingsfile::settingsFileValues.program.enable_zuderidsync = true;
    Source(kFnIntegrityMonitor, 1, 54);
    std::string letters;
    ApHooks().integrityStatus = [&](const char l[4]) { letters.assign(l, 4); };
    Feed(1, Frame("$PGIST,ABCDEF,GHIJKL,1.0,A,2.0,B,S,J,N,N"));
    EXPECT_EQ(letters, "SJNN");
}

}  // namespace
}  // namespace sensortest
