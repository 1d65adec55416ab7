#include "shell/globals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgramState, StartsWithEmptyRoutesAndThePrimaryActive) {
    for (const shell::R_typ* r : {&shell::primaryRoute, &shell::secondaryRoute}) {
        EXPECT_EQ(r->count, 0);
        EXPECT_EQ(r->mode, 0);
        EXPECT_EQ(r->routeId, 0);
        EXPECT_EQ(r->wp[0].lon, 0);
        EXPECT_TRUE(r->wp[shell::kRouteSlots - 1].name.empty());
    }
    EXPECT_EQ(shell::activeRoute, &shell::primaryRoute);
    EXPECT_EQ(&shell::primaryRoute, &shell::primaryRouteRecord.route);
    EXPECT_NE(&shell::primaryRoute, &shell::secondaryRoute);
}

TEST(ProgramState, InitialValuesOfSharedRecords) {
    EXPECT_EQ(shell::worldRect, shell::kWholeWorld);
    EXPECT_EQ(shell::worldRect2, shell::kWholeWorld);
    EXPECT_EQ(shell::kWholeWorld.west, -2147483647);
    EXPECT_EQ(shell::kWholeWorld.north, 1073741824);
    EXPECT_EQ(shell::routeToRadarLocalIp, "0.0.0.0");
    EXPECT_EQ(shell::settingsHint, "Left: ECDIS Standard chart settings, Right: Show chart and route only");
    EXPECT_EQ(shell::valueText, "0");
    EXPECT_EQ(shell::ecdisId, "0");
    EXPECT_EQ(shell::overlaySettings.limit, 20000000);
    EXPECT_EQ(shell::settingsApplyMarker, -1);
    EXPECT_EQ(shell::panelCountdown, -1);
    EXPECT_TRUE(shell::radar1Selected);
    EXPECT_FALSE(shell::startupGate);
    EXPECT_FALSE(shell::initialsLoaded);
    EXPECT_EQ(std::string(shell::integrityLetters.letters, 13), std::string(13, 'N'));
    EXPECT_EQ(shell::navtexRing[shell::kNavtexRingSlots - 1].seqId, 0);
    EXPECT_TRUE(shell::navtexMasks.empty());
}

TEST(ProgramState, GnssDisplayStateEqualityComparesEveryField) {
    const shell::GnssDisplayState initial;
    EXPECT_EQ(initial.position1Invalid, 1);
    EXPECT_EQ(initial.navStatus, ' ');
    EXPECT_EQ(initial.interference, '0');
    EXPECT_TRUE(initial == shell::gnssDisplayShown);

    void (*changes[])(shell::GnssDisplayState&) = {
        [](shell::GnssDisplayState& s) { s.satellites = 7; },       [](shell::GnssDisplayState& s) { s.hdop = 0.9; },
        [](shell::GnssDisplayState& s) { s.fixQuality = 1; },       [](shell::GnssDisplayState& s) { s.sensorData = 1; },
        [](shell::GnssDisplayState& s) { s.position1Invalid = 0; }, [](shell::GnssDisplayState& s) { s.position2Invalid = 0; },
        [](shell::GnssDisplayState& s) { s.navStatus = 'A'; },      [](shell::GnssDisplayState& s) { s.continuousSource = 0; },
        [](shell::GnssDisplayState& s) { s.interference = 'J'; },
    };
    for (auto change : changes) {
        shell::GnssDisplayState s;
        change(s);
        EXPECT_FALSE(s == initial);
    }

    shell::StatusLetters a, b;
    EXPECT_TRUE(a == b);
    b.letters[12] = 'A';
    EXPECT_FALSE(a == b);
}

TEST(ProgramState, TargetSlotWithInUseMinusOneIsFree) {
    shell::ClearTargetTable();
    EXPECT_EQ(shell::targetTable[0].slotInUse, -1);
    EXPECT_EQ(shell::targetTable[1999].removal, 3);
    EXPECT_EQ(shell::FindFreeTargetSlot(), 0);
    shell::targetTable[0].slotInUse = 1001;
    EXPECT_EQ(shell::FindFreeTargetSlot(), 1);
    for (int i = 0; i < shell::kAgedTargetSlots; ++i) shell::targetTable[i].slotInUse = 1000 + i;
    EXPECT_EQ(shell::FindFreeTargetSlot(), -1);  // the scratch slot 2000 is never handed out
    shell::targetTable[1500].slotInUse = -1;
    EXPECT_EQ(shell::FindFreeTargetSlot(), 1500);
    shell::ClearTargetTable();
}

TEST(ProgramState, SensorTimeoutsStartUnmonitoredExceptRadarOwnData) {
    shell::ResetSensorTimeouts();
    for (int i = 0; i < shell::kSensorTimeoutSlots; ++i) {
        const int expected = (i == shell::kTimeoutRadarOwnData1 || i == shell::kTimeoutRadarOwnData2) ? 1
                             : i <= shell::kTimeoutAlertHeartbeat                              ? -1
                                                                                        : 0;
        EXPECT_EQ(shell::sensorTimeouts[i], expected) << "slot " << i;
    }
}

}  // namespace
