// Byte streams through the input dispatcher into the program-wide target
// table, the own-ship state, the NAVTEX ring and the primary route.

#include <gtest/gtest.h>

#include "program_targets.h"
#include "sensors/input_fixture.h"
#include "shell/navtex/navtex_store.h"
#include "target_fixture.h"

using namespace targettest;

class DispatchBinding : public sensortest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        PrepareProgramTargets();
    }
    void TearDown() override {
        sensors::ResetSentenceHandlers();
        shell::ClearTargetTable();
        InputTest::TearDown();
    }
    static int SlotOf(int32_t key) { return ProgramSlotOf(key); }
};

TEST_F(DispatchBinding, AisAndRadarStreamsReachTheTable) {
    Source(sensors::kFnAis, 2, 0);
    std::string stream;
    for (const std::string& s : VdmSentences(ClassAPosition(230000001, 11.6, 57.6))) stream += s + "\r\n";
    stream += "!AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0*00\r\n";  // wrong checksum
    EXPECT_EQ(Feed(2, stream) & sensors::kResultTargets, sensors::kResultTargets);
    EXPECT_GE(SlotOf(230000001), 0);
    EXPECT_EQ(sensors::SlotCounters(2).checksumErrors, 1u);
    EXPECT_EQ(shell::sensorTimeouts[11], 180);
    // From another input AIS is not taken.
    std::string other;
    for (const std::string& s : VdmSentences(ClassAPosition(230000002, 11.6, 57.6))) other += s + "\r\n";
    EXPECT_EQ(Feed(4, other), 0u);
    EXPECT_EQ(SlotOf(230000002), -1);

    // TTM on TCP input 5, even without configuration.
    EXPECT_EQ(Feed(16, WithChecksum("$RATTM,07,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,TUG,T,,,A") + "\r\n"),
              unsigned(sensors::kResultTargets));
    EXPECT_GE(SlotOf(2007), 0);
}

TEST_F(DispatchBinding, OwnVdoFeedsPositionOne) {
    Source(sensors::kFnAis, 2, 0);
    Source(sensors::kFnPosition1, 2, 4);
    const auto vdo = VdmSentences(ClassAPosition(265000001, 11.45, 57.45), 0, 'A', "!AIVDO");
    Feed(2, vdo[0] + "\r\n");
    // The first report arms position 1's countdown; the next one is taken.
    EXPECT_EQ(shell::sensorTimeouts[0], 10);
    sensors::inputFlags.tcpClientConnected = true;
    Feed(2, vdo[0] + "\r\n");
    EXPECT_STREQ(sensors::ownShip.positionText, "5727.000,N,01127.000,E");
    EXPECT_EQ(sensors::ownShip.positionSource[0].quality, 9);
    EXPECT_EQ(sensors::ownShip.positionSource[0].talkerIndex, 10);
    EXPECT_NEAR(nrm2deg(sensors::ownShip.positionSource[0].position.lat), 57.45, 1e-6);
    EXPECT_EQ(shell::targetTable[2000].ais.mmsi, 265000001u);
    EXPECT_EQ(sensors::inputFlags.ownAisInputSlot, 2);
}

TEST_F(DispatchBinding, RouteAndNavtexAndObjectTransfer) {
    Source(sensors::kFnRouteInput, 5, 0);
    Source(sensors::kFnNavtex, 6, 0);
    Feed(5, WithChecksum("$GPWPL,5730.000,N,01130.000,E,12") + "\r\n" + WithChecksum("$GPRTE,1,1,c,0,12") + "\r\n");
    EXPECT_NEAR(nrm2deg(shell::primaryRoute.wp[12].lat), 57.5, 1e-6);
    EXPECT_EQ(targets::ProgramTargetRouter().receivedRoute.delay, 5);
    EXPECT_EQ(shell::sensorTimeouts[14], 10);
    targets::ProgramTargetRouter().receivedRoute.delay = 0;

    for (shell::navtexmsgtyp& m : shell::navtexRing) m = shell::navtexmsgtyp{};
    const int32_t before = shell::navtex::navtexNewest;
    targets::ProgramTargetRouter().hooks.now = [] { return 37069.7; };
    Feed(6, WithChecksum("$CRNRX,001,001,03,BA01,1,120000,27,06,2001,10,0,A,ZCZC_BA01_TEST_NNNN") + "\r\n");
    EXPECT_NE(shell::navtex::navtexNewest, before);
    EXPECT_EQ(shell::navtexRing[shell::navtex::navtexNewest].text, "ZCZC BA01 TEST NNNN");

    // Object transfers from an input the settings do not name are refused.
    int taken = 0;
    targets::ProgramTargetRouter().hooks.objectTransfer = [&](std::string_view, bool) { ++taken; };
    Feed(7, WithChecksum("$PODNP,1,X") + "\r\n");
    EXPECT_EQ(taken, 0);
    settingsfile::settingsFileValues.sensors.serialPodnPort = 7;
    Feed(7, WithChecksum("$PODNP,1,X") + "\r\n");
    EXPECT_EQ(taken, 1);
    settingsfile::settingsFileValues.sensors.serialPodnPort = -1;
    targets::ProgramTargetRouter().hooks.objectTransfer = nullptr;
}
