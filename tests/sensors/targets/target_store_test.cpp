// The target table's door: slot search, insertion, repeats, radar updates.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "sensors/targets/target_store.h"
#include "target_fixture.h"

using namespace targettest;
using namespace targets;

struct Store : TargetTableFixture {
    int Ais(uint32_t mmsi, double lon, double lat, int repeat = 0, uint8_t navStatus = 0) {
        in.aisReport = shell::AisTargetData{};
        in.aisReport.mmsi = mmsi;
        in.aisReport.aisLon = deg2nrm(lon);
        in.aisReport.aisLat = deg2nrm(lat);
        in.aisReport.sog = 100;
        in.aisReport.cog = 900;
        in.aisReport.repeat = static_cast<uint8_t>(repeat);
        in.aisReport.navStatus = navStatus;
        in.radarReport = RadarTargetReport{};
        in.radarReport.num = static_cast<int32_t>(mmsi);
        return StoreTargetReport(in, kReportAisDynamic);
    }
    int Radar(int32_t key, float distance, float bearing, char status = 'T', const char* name = "") {
        in.radarReport = RadarTargetReport{};
        in.radarReport.num = key;
        in.radarReport.distance = distance;
        in.radarReport.bearing = bearing;
        in.radarReport.speed = 10.0f;
        in.radarReport.course = 90.0f;
        in.radarReport.status = status;
        CopyText(in.radarReport.name, sizeof in.radarReport.name, name);
        in.ttdFlags = TtdReportFlags{};
        return StoreTargetReport(in, kReportRadar);
    }
};

struct MapShipDatabase : ShipDatabase {
    std::map<uint32_t, ShipDatabaseRecord> records;
    bool Find(uint32_t mmsi, ShipDatabaseRecord& r) override {
        auto it = records.find(mmsi);
        if (it == records.end()) return false;
        r = it->second;
        return true;
    }
    void Store(uint32_t mmsi, const ShipDatabaseRecord& r) override { records[mmsi] = r; }
};

TEST_F(Store, NothingBeforeTheFirstCycle) {
    in.cycleHasRun = false;
    EXPECT_EQ(Ais(230000001, 11.5, 57.6), 0);
    EXPECT_EQ(Occupied(), 0);
}

TEST_F(Store, FarTargetsOnlyIntoTheFirst501Slots) {
    for (int i = 0; i < 501; ++i) table[std::size_t(i)].slotInUse = 100 + i;
    // 40 NM: beyond the integer (20) and real (24) limits.
    EXPECT_EQ(Ais(230000001, kOwnLon, kOwnLat + 40.0 / 60.0), 0);
    EXPECT_EQ(in.counters.tableFull, 1u);
    EXPECT_EQ(Ais(230000002, kOwnLon, kOwnLat + 10.0 / 60.0), 2);
    EXPECT_EQ(SlotOf(230000002), 501);
    FreeTargetSlot(in, 300);
    EXPECT_EQ(Ais(230000001, kOwnLon, kOwnLat + 40.0 / 60.0), 2);
    EXPECT_EQ(SlotOf(230000001), 300);
}

TEST_F(Store, RelayedReportNeverOverwritesADirectOne) {
    ASSERT_EQ(Ais(230000001, 11.6, 57.6, 0), 2);
    const int slot = SlotOf(230000001);
    table[std::size_t(slot)].ageSeconds = 7;
    EXPECT_EQ(Ais(230000001, 11.7, 57.7, 2), 0);
    EXPECT_NEAR(nrm2deg(table[std::size_t(slot)].lon), 11.6, 1e-6);
    EXPECT_EQ(table[std::size_t(slot)].ageSeconds, 7);
}

TEST_F(Store, FreedAisSlotComesBackWithItsStaticData) {
    ASSERT_EQ(Ais(230000001, 11.6, 57.6), 2);
    ASSERT_EQ(Ais(230000002, 11.6, 57.6), 2);
    const int slot = SlotOf(230000001);
    std::strcpy(table[std::size_t(slot)].ais.stat.shipName, "OLD NAME");
    FreeTargetSlot(in, slot);  // as the cyclic handling frees it
    ASSERT_EQ(Ais(230000001, 11.6, 57.61), 2);
    EXPECT_EQ(SlotOf(230000001), slot);
    EXPECT_STREQ(table[std::size_t(slot)].ais.stat.shipName, "OLD NAME");
}

TEST_F(Store, RadarNamesAndLostTargets) {
    const struct {
        const char* name;
        const char* stored;
    } names[] = {{"0", ""}, {"99", ""}, {"9", ""}, {"9A", ""}, {"9TH WAVE", "9TH WAVE"}, {"TUG", "TUG"}};
    int32_t key = 1001;
    for (const auto& n : names) {
        ASSERT_EQ(Radar(key, 2.0f, 45.0f, 'T', n.name), 2);
        EXPECT_STREQ(table[std::size_t(SlotOf(key))].name, n.stored) << n.name;
        ++key;
    }
    // A lost report of an unknown target: nothing, current index 0.
    in.currentTargetIndex = 5;
    EXPECT_EQ(Radar(1099, 0, 0, 'L'), 0);
    EXPECT_EQ(in.currentTargetIndex, 0);
    // A known one is aged to 61.
    EXPECT_EQ(Radar(1001, 0, 0, 'L'), 2);
    EXPECT_EQ(table[std::size_t(SlotOf(1001))].ageSeconds, 61);
}

TEST_F(Store, RadarTargetPositionFromTheAntenna) {
    ASSERT_EQ(Radar(1005, 6.0f, 90.0f), 2);
    const shell::Arpa_typ& t = table[std::size_t(SlotOf(1005))];
    EXPECT_NEAR(t.range, 6.0f, 0.02f);
    EXPECT_NEAR(t.bearing, 90.0f, 0.2f);
    EXPECT_EQ(t.kind, kReportRadar);
    EXPECT_EQ(t.colour, 3);
    EXPECT_EQ(t.ais.sog, 100);
    EXPECT_EQ(t.ais.cog, 900);
    EXPECT_EQ(t.ais.heading, 4095);
    EXPECT_EQ(t.acquisition, 'N');

    // Relative bearing adds the own heading.
    in.own.compassHeading = 30.0f;
    in.radarReport = RadarTargetReport{};
    in.radarReport.num = 1006;
    in.radarReport.distance = 3.0f;
    in.radarReport.bearing = 60.0f;
    in.radarReport.bearingRef = 'R';
    ASSERT_EQ(StoreTargetReport(in, kReportRadar), 2);
    EXPECT_NEAR(table[std::size_t(SlotOf(1006))].bearing, 90.0f, 0.2f);
}

// The own ship moves 0.5 NM north between reports: the range and bearing of
// an AIS target and of a radar target follow it; a conning radar's target
// keeps the range it measured, and without an own position nothing changes.
TEST_F(Store, RangeAndBearingFollowTheOwnShipBetweenReports) {
    ASSERT_EQ(Ais(230000001, kOwnLon, kOwnLat + 1.0 / 60), 2);  // 1 NM north
    ASSERT_EQ(Radar(1005, 2.0f, 0.0f), 2);                       // 2 NM north
    shell::Arpa_typ& ais = table[std::size_t(SlotOf(230000001))];
    shell::Arpa_typ& radar = table[std::size_t(SlotOf(1005))];
    OwnShipView moved = in.own;
    moved.lat = deg2nrm(kOwnLat + 0.5 / 60);
    const struct {
        bool positionValid, conning;
        float aisRange, radarRange;
    } cases[] = {{true, false, 0.5f, 1.5f}, {true, true, 0.5f, 2.0f}, {false, false, 1.0f, 2.0f}};
    for (const auto& c : cases) {
        ais.range = 1.0f;
        radar.range = 2.0f;
        moved.positionValid = c.positionValid;
        RangeBearingOfTargets(table, moved, c.conning);
        EXPECT_NEAR(ais.range, c.aisRange, 0.01f) << c.positionValid << c.conning;
        EXPECT_NEAR(radar.range, c.radarRange, 0.01f) << c.positionValid << c.conning;
    }
    moved.positionValid = true;
    moved.lat = deg2nrm(kOwnLat + 3.0 / 60);  // now past both, they bear south
    RangeBearingOfTargets(table, moved, false);
    EXPECT_NEAR(ais.bearing, 180.0f, 0.2f);
    EXPECT_NEAR(radar.bearing, 180.0f, 0.2f);
}

TEST_F(Store, RelativeVectorBecomesTrue) {
    in.own.cog = 0.0f;
    in.own.sog = 10.0f;
    in.radarReport = RadarTargetReport{};
    in.radarReport.speed = 10.0f;
    in.radarReport.course = 90.0f;
    ConvertRelativeVector(in, -1, false, false);
    EXPECT_NEAR(in.radarReport.speed, 14.142f, 1e-3);
    EXPECT_NEAR(in.radarReport.course, 45.0f, 1e-3);
    // Equal vectors add up: twice the speed, same course.
    in.radarReport.speed = 10.0f;
    in.radarReport.course = 0.0f;
    ConvertRelativeVector(in, -1, false, false);
    EXPECT_NEAR(in.radarReport.speed, 20.0f, 1e-3);
    EXPECT_NEAR(in.radarReport.course, 0.0f, 1e-3);
    // A relative vector that cancels the own one: the target lies still.
    in.radarReport.speed = 10.0f;
    in.radarReport.course = 180.0f;
    ConvertRelativeVector(in, -1, false, false);
    EXPECT_NEAR(in.radarReport.speed, 0.0f, 1e-3);
}

TEST_F(Store, ShipDatabaseFillsNewTargetsAndLearnsStaticData) {
    MapShipDatabase db;
    in.shipDatabase = &db;
    ShipDatabaseRecord known;
    std::strcpy(known.stat.shipName, "KNOWN SHIP");
    known.imo = 9000001;
    db.records[230000001] = known;
    ASSERT_EQ(Ais(230000001, 11.6, 57.6), 2);
    const shell::Arpa_typ& k = table[std::size_t(SlotOf(230000001))];
    EXPECT_STREQ(k.name, "KNOWN SHIP");
    EXPECT_EQ(k.shipDbPending, 1);

    ASSERT_EQ(Ais(230000002, 11.6, 57.6), 2);
    const shell::Arpa_typ& unknown = table[std::size_t(SlotOf(230000002))];
    EXPECT_EQ(unknown.ais.stat.epfd, 99);
    in.aisReport.stat = shell::AisStaticData{};
    std::strcpy(in.aisReport.stat.shipName, "NEW SHIP");
    in.aisReport.stat.imo = 9000002;
    in.radarReport.num = 230000002;
    EXPECT_EQ(StoreTargetReport(in, kReportAisStatic), 0);
    EXPECT_STREQ(unknown.name, "NEW SHIP");
    EXPECT_EQ(unknown.shipDbPending, 0);
    ASSERT_EQ(db.records.count(230000002), 1u);
    EXPECT_STREQ(db.records[230000002].stat.shipName, "NEW SHIP");
    EXPECT_EQ(db.records[230000002].stat.epfd, 99);
}

TEST_F(Store, VesselWatchRaisesAndClears) {
    std::vector<int> raised, cleared;
    bool crossing = true;
    in.settings.aisVesselWatch = 1;
    in.hooks.raiseAlert = [&](int key, int code, const char* text) {
        EXPECT_EQ(code, 550);
        EXPECT_EQ(std::string(text).rfind("Ais vessel watch\n ", 0), 0u);
        raised.push_back(key);
    };
    in.hooks.clearAlert = [&](int key, int) { cleared.push_back(key); };
    in.hooks.legCrossesUserLines = [&](int32_t, int32_t, int32_t, int32_t) { return crossing; };
    ASSERT_EQ(Ais(230000001, 11.6, 57.6), 2);
    crossing = false;
    ASSERT_EQ(Ais(230000001, 11.6, 57.61), 2);
    const int slot = SlotOf(230000001);
    EXPECT_EQ(raised, std::vector<int>{slot + 1000});
    EXPECT_EQ(cleared, std::vector<int>{slot + 1000});
}

// The index beside the table: through any mix of new targets, updates,
// lost reports, time-outs, returning stations and a full table it agrees
// with the table slot by slot, and every search answers what a walk over
// the slots answers.
TEST_F(Store, IndexAgreesWithTheTableThroughMixedSequences) {
    const auto walk = [&](int32_t key, bool byMmsi) {
        for (int i = 0; i < kTargetSearchSlots; ++i) {
            const shell::Arpa_typ& t = table[std::size_t(i)];
            if ((byMmsi && t.ais.mmsi == static_cast<uint32_t>(key)) || (!byMmsi && t.slotInUse == key)) return i;
        }
        return -1;
    };
    const auto any = [](const shell::Arpa_typ&) { return true; };
    std::mt19937 random(7);
    int full = 0;
    for (int step = 0; step < 7000; ++step) {
        const int32_t mmsi = 230000000 + static_cast<int32_t>(random() % 4000);
        const int32_t radarKey = 1000 + static_cast<int32_t>(random() % 400);
        // The first half only fills the table; the second also frees.
        switch (random() % (step < 4000 ? 8 : 10)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5: Ais(static_cast<uint32_t>(mmsi), 11.5 + (random() % 100) / 1000.0, 57.5); break;
            case 6: Radar(radarKey, 2.0f, static_cast<float>(random() % 360)); break;
            case 7: Radar(radarKey, 0, 0, 'L'); break;
            default: FreeTargetSlot(in, static_cast<int>(random() % kTargetSearchSlots)); break;
        }
        full += Occupied() == kTargetSearchSlots;
        ASSERT_TRUE(TargetIndexAgrees(in)) << "step " << step;
        ASSERT_EQ(FirstTargetWithKey(in, mmsi, any), walk(mmsi, false)) << "step " << step;
        ASSERT_EQ(FirstTargetWithMmsi(in, static_cast<uint32_t>(mmsi), any), walk(mmsi, true)) << "step " << step;
        ASSERT_EQ(FirstTargetWithKey(in, radarKey, any), walk(radarKey, false)) << "step " << step;
        ASSERT_EQ(FirstFreeTarget(in), walk(-1, false)) << "step " << step;
    }
    EXPECT_GT(full, 0) << "the sequence never filled the table";
    EXPECT_EQ(in.counters.indexRepairs, 0u);
}

// A table edited past the index (here by hand) is noticed on the next
// search of an edited slot and the index is taken anew.
TEST_F(Store, IndexRepairsItselfAfterAnEditPastIt) {
    ASSERT_EQ(Ais(230000001, 11.6, 57.6), 2);
    const int slot = SlotOf(230000001);
    table[std::size_t(slot)].slotInUse = 230000009;
    table[std::size_t(slot)].ais.mmsi = 230000009;
    EXPECT_EQ(Ais(230000001, 11.6, 57.6), 2);
    EXPECT_EQ(in.counters.indexRepairs, 1u);
    EXPECT_NE(SlotOf(230000001), slot);
    EXPECT_TRUE(TargetIndexAgrees(in));
}
