#include "shell/globals.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgramState, StartsWithEmptyRoutesAndThePrimaryActive) {
    for (const R_typ* r : {&primaryRoute, &secondaryRoute}) {
        EXPECT_EQ(r->count, 0);
        EXPECT_EQ(r->mode, 0);
        EXPECT_EQ(r->routeId, 0);
        EXPECT_EQ(r->wp[0].lon, 0);
        EXPECT_TRUE(r->wp[kRouteSlots - 1].name.empty());
    }
    EXPECT_EQ(activeRoute, &primaryRoute);
    EXPECT_EQ(&primaryRoute, &primaryRouteRecord.route);
    EXPECT_NE(&primaryRoute, &secondaryRoute);
}

TEST(ProgramState, InitialValuesOfSharedRecords) {
    EXPECT_EQ(worldRect, kWholeWorld);
    EXPECT_EQ(worldRect2, kWholeWorld);
    EXPECT_EQ(kWholeWorld.west, -2147483647);
    EXPECT_EQ(kWholeWorld.north, 1073741824);
    EXPECT_EQ(routeToRadarLocalIp, "0.0.0.0");
    EXPECT_EQ(settingsHint, "Left: ECDIS Standard chart settings, Right: Show chart and route only");
    EXPECT_EQ(valueText, "0");
    EXPECT_EQ(ecdisId, "0");
    EXPECT_EQ(overlaySettings.limit, 20000000);
    EXPECT_EQ(settingsApplyMarker, -1);
    EXPECT_EQ(panelCountdown, -1);
    EXPECT_TRUE(radar1Selected);
    EXPECT_FALSE(startupGate);
    EXPECT_FALSE(initialsLoaded);
    EXPECT_EQ(std::string(integrityLetters.letters, 13), std::string(13, 'N'));
    EXPECT_EQ(navtexRing[kNavtexRingSlots - 1].seqId, 0);
    EXPECT_TRUE(navtexMasks.empty());
}

TEST(ProgramState, GnssDisplayStateEqualityComparesEveryField) {
    const GnssDisplayState initial;
    EXPECT_EQ(initial.position1Invalid, 1);
    EXPECT_EQ(initial.navStatus, ' ');
    EXPECT_EQ(initial.interference, '0');
    EXPECT_TRUE(initial == gnssDisplayShown);

    void (*changes[])(GnssDisplayState&) = {
        [](GnssDisplayState& s) { s.satellites = 7; },       [](GnssDisplayState& s) { s.hdop = 0.9; },
        [](GnssDisplayState& s) { s.fixQuality = 1; },       [](GnssDisplayState& s) { s.sensorData = 1; },
        [](GnssDisplayState& s) { s.position1Invalid = 0; }, [](GnssDisplayState& s) { s.position2Invalid = 0; },
        [](GnssDisplayState& s) { s.navStatus = 'A'; },      [](GnssDisplayState& s) { s.continuousSource = 0; },
        [](GnssDisplayState& s) { s.interference = 'J'; },
    };
    for (auto change : changes) {
        GnssDisplayState s;
        change(s);
        EXPECT_FALSE(s == initial);
    }

    StatusLetters a, b;
    EXPECT_TRUE(a == b);
    b.letters[12] = 'A';
    EXPECT_FALSE(a == b);
}

TEST(ProgramState, TargetSlotWithInUseMinusOneIsFree) {
    ClearTargetTable();
    EXPECT_EQ(targetTable[0].slotInUse, -1);
    EXPECT_EQ(targetTable[1999].removal, 3);
    EXPECT_EQ(FindFreeTargetSlot(), 0);
    targetTable[0].slotInUse = 1001;
    EXPECT_EQ(FindFreeTargetSlot(), 1);
    for (int i = 0; i < kAgedTargetSlots; ++i) targetTable[i].slotInUse = 1000 + i;
    EXPECT_EQ(FindFreeTargetSlot(), -1);  // the scratch slot 2000 is never handed out
    targetTable[1500].slotInUse = -1;
    EXPECT_EQ(FindFreeTargetSlot(), 1500);
    ClearTargetTable();
}

TEST(ProgramState, SensorTimeoutsStartUnmonitoredExceptRadarOwnData) {
    ResetSensorTimeouts();
    for (int i = 0; i < kSensorTimeoutSlots; ++i) {
        const int expected = (i == kTimeoutRadarOwnData1 || i == kTimeoutRadarOwnData2) ? 1
                             : i <= kTimeoutAlertHeartbeat                              ? -1
                                                                                        : 0;
        EXPECT_EQ(sensorTimeouts[i], expected) << "slot " << i;
    }
}

}  // namespace
