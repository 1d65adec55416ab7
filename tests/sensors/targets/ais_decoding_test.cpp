// AIS sentence streams through the VDM/VDO handler into the target table.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "sensors/targets/ais_bits.h"
#include "sensors/targets/ais_decoder.h"
#include "sensors/targets/target_sentence_router.h"
#include "sensors/targets/target_store.h"
#include "target_fixture.h"

using namespace targettest;
using targets::TargetSentenceRouter;

struct AisFeed : TargetTableFixture {
    TargetSentenceRouter router{in};
    int aisTimeouts = 0;

    AisFeed() {
        router.sources.accepted = [](int function, int slot, int queue) {
            return function == targets::kFunctionAis && slot == 2 && queue == -1;
        };
        router.sources.setSensorTimeout = [this](int id, int seconds) {
            if (id == 11 && seconds == 180) ++aisTimeouts;
        };
    }
    unsigned Feed(const std::string& sentence, int slot = 2) {
        return router.Handle(sentence.rfind("!AIVDO", 0) == 0 ? targets::kCodeVDO : targets::kCodeVDM, slot, -1,
                             sentence);
    }
    unsigned Feed(const std::vector<std::string>& sentences, int slot = 2) {
        unsigned flags = 0;
        for (const std::string& s : sentences) flags |= Feed(s, slot);
        return flags;
    }
    const shell::Arpa_typ& Target(uint32_t mmsi) const {
        const int slot = SlotOf(static_cast<int32_t>(mmsi));
        EXPECT_GE(slot, 0) << mmsi;
        return table[std::size_t(slot < 0 ? 1999 : slot)];
    }
};

TEST(AisBits, SixBitCharactersAndSignedFields) {
    EXPECT_EQ(targets::AisSixBit('0'), 0);
    EXPECT_EQ(targets::AisSixBit('W'), 39);
    EXPECT_EQ(targets::AisSixBit('`'), 40);
    EXPECT_EQ(targets::AisSixBit('w'), 63);
    EXPECT_EQ(targets::AisSixBit('X'), 0);
    // All 28 longitude bits set: -1/10000 minute.
    BitWriter w;
    w.Put(0xFFFFFFF, 28);
    int fill = 0;
    const std::string p = w.Armour(fill);
    EXPECT_EQ(targets::AisBits(p, fill).SignedField(0, 28), -1);
    // Reads past the end give zero bits instead of touching memory.
    EXPECT_EQ(targets::AisBits(p, fill).Field(20, 32), 0xFFu << 24);

    // Twenty characters of value 0 ('@') are an empty name; trailing blanks go.
    BitWriter names;
    names.PutText("", 20).PutText("NORD  ", 6);
    const std::string text = names.Armour(fill);
    char name[21];
    targets::AisBits(text, fill).Text(0, 20, name, sizeof name);
    EXPECT_STREQ(name, "");
    targets::AisBits(text, fill).Text(120, 6, name, sizeof name);
    EXPECT_STREQ(name, "NORD");
}

// Fields are read a word at a time: whatever the byte alignment, the fill
// bits and everything past the message read as zero.
TEST(AisBits, FieldsAtEveryAlignmentAndTheFillBits) {
    const std::string ones(40, 'w');  // 240 bits, all set
    for (int fill = 0; fill <= 5; ++fill) {
        const targets::AisBits b(ones, fill);
        const std::size_t bits = 240 - static_cast<std::size_t>(fill);
        ASSERT_EQ(b.BitCount(), bits);
        for (std::size_t offset = 0; offset < 250; ++offset)
            for (int width : {1, 6, 13, 27, 32}) {
                const std::size_t inside =
                    offset >= bits ? 0 : std::min<std::size_t>(bits - offset, std::size_t(width));
                const uint32_t want = inside == 0 ? 0 : ((1ull << inside) - 1) << (std::size_t(width) - inside);
                ASSERT_EQ(b.Field(offset, width), want)
                    << "fill " << fill << " offset " << offset << " width " << width;
            }
    }
    // Characters past the longest message count as absent.
    const std::string huge(targets::AisBits::kMaxChars + 10, 'w');
    EXPECT_EQ(targets::AisBits(huge, 0).BitCount(), targets::AisBits::kMaxChars * 6);
}

TEST_F(AisFeed, PublishedClassAPositionReport) {
    in.own.lon = deg2nrm(-122.4);
    in.own.lat = deg2nrm(47.6);
    EXPECT_EQ(Feed("!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C"), 2u);
    const shell::Arpa_typ& t = Target(477553000);
    EXPECT_EQ(t.kind, targets::kReportAisDynamic);
    EXPECT_EQ(t.ais.navStatus, 5);
    EXPECT_NEAR(nrm2deg(t.lon), -122.345832, 1e-5);
    EXPECT_NEAR(nrm2deg(t.lat), 47.582833, 1e-5);
    EXPECT_FLOAT_EQ(t.speed, 0.0f);
    EXPECT_NEAR(t.course, 51.0f, 1e-4);
    EXPECT_EQ(t.ais.heading, 1810);
    EXPECT_EQ(t.ais.aisFlags, 'B');
    EXPECT_EQ(t.status, 'T');
    EXPECT_EQ(aisTimeouts, 1);
}

TEST_F(AisFeed, PublishedTwoPartStaticReportNamesTheTarget) {
    in.own.lon = deg2nrm(-74.0);
    in.own.lat = deg2nrm(40.5);
    // Static data alone never creates a target.
    const std::vector<std::string> static5 = {
        "!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C",
        "!AIVDM,2,2,1,A,88888888880,2*25"};
    EXPECT_EQ(Feed(static5), 0u);
    EXPECT_EQ(Occupied(), 0);

    Feed(VdmSentences(ClassAPosition(351759000, -74.02, 40.55)));
    Feed(static5);
    const shell::Arpa_typ& t = Target(351759000);
    EXPECT_STREQ(t.name, "EVER DIADEM");
    EXPECT_STREQ(t.ais.stat.callSign, "3FOF8");
    EXPECT_STREQ(t.ais.stat.destination, "NEW YORK");
    EXPECT_EQ(t.ais.stat.imo, 9134270);
    EXPECT_EQ(t.ais.stat.shipType, 70);
    EXPECT_EQ(t.ais.stat.toBow, 225);
    EXPECT_EQ(t.ais.stat.toStern, 70);
    EXPECT_EQ(t.ais.stat.draught, 122);
    EXPECT_EQ(t.ais.stat.etaMonth, 5);
    EXPECT_EQ(t.ais.stat.etaDay, 15);
}

TEST_F(AisFeed, MessageTypesIntoTheTable) {
    // 2 and 3 are class A reports like 1; 4 (base station) is not a target.
    Feed(VdmSentences(ClassAPosition(230000002, 11.6, 57.55, 0, 100, 900, 90, 0, 2)));
    Feed(VdmSentences(ClassAPosition(230000003, 11.6, 57.56, 0, 100, 900, 90, 0, 3)));
    BitWriter base;
    base.Put(4, 6).Put(0, 2).Put(2300004, 30).Put(2026, 14).Put(12, 4).Put(12, 5).Put(0, 5).Put(0, 6).Put(0, 6);
    base.Put(1, 1)
        .PutSigned(Ten000Min(11.6), 28)
        .PutSigned(Ten000Min(57.6), 27)
        .Put(7, 4)
        .Put(0, 10)
        .Put(0, 1)
        .Put(0, 1)
        .Put(0, 19);
    Feed(VdmSentences(base));
    EXPECT_GE(SlotOf(230000002), 0);
    EXPECT_GE(SlotOf(230000003), 0);
    EXPECT_EQ(SlotOf(2300004), -1);
    EXPECT_EQ(in.counters.aisUnhandledType, 1u);

    // 18: class B position; 19: extended class B with name and size.
    BitWriter b18;
    b18.Put(18, 6).Put(0, 2).Put(211000018, 30).Put(0, 8).Put(55, 10).Put(1, 1).PutSigned(Ten000Min(11.55), 28);
    b18.PutSigned(Ten000Min(57.45), 27).Put(2700, 12).Put(511, 9).Put(20, 6).Put(0, 2).Put(0, 8).Put(0, 20);
    EXPECT_EQ(Feed(VdmSentences(b18)), 2u);
    const shell::Arpa_typ& classB = Target(211000018);
    EXPECT_EQ(classB.ais.navStatus, 9);
    EXPECT_EQ(classB.ais.heading, 4094);
    EXPECT_EQ(classB.ais.rot, -128);
    EXPECT_FLOAT_EQ(classB.speed, 5.5f);
    EXPECT_STREQ(classB.ais.stat.destination, "AiS class B");

    BitWriter b19;
    b19.Put(19, 6).Put(0, 2).Put(211000019, 30).Put(0, 8).Put(60, 10).Put(0, 1).PutSigned(Ten000Min(11.52), 28);
    b19.PutSigned(Ten000Min(57.47), 27).Put(1800, 12).Put(180, 9).Put(10, 6).Put(0, 4).PutText("SEA BREEZE", 20);
    b19.Put(37, 8).Put(12, 9).Put(4, 9).Put(2, 6).Put(3, 6).Put(1, 4).Put(0, 1).Put(0, 1).Put(0, 1).Put(0, 4);
    EXPECT_EQ(Feed(VdmSentences(b19)), 2u);
    const shell::Arpa_typ& extended = Target(211000019);
    EXPECT_STREQ(extended.name, "SEA BREEZE");
    EXPECT_EQ(extended.ais.stat.shipType, 37);
    EXPECT_EQ(extended.ais.stat.toBow, 12);
    EXPECT_EQ(extended.ais.heading, 1800);

    // 21: aid to navigation, virtual and off position.
    BitWriter b21;
    b21.Put(21, 6).Put(0, 2).Put(992650021, 30).Put(14, 5).PutText("GOTA ALV N", 20).Put(1, 1);
    b21.PutSigned(Ten000Min(11.7), 28).PutSigned(Ten000Min(57.7), 27).Put(0, 9).Put(0, 9).Put(0, 6).Put(0, 6);
    b21.Put(1, 4).Put(33, 6).Put(1, 1).Put(0, 8).Put(0, 1).Put(1, 1).Put(0, 1).Put(0, 1);
    EXPECT_EQ(Feed(VdmSentences(b21)), 2u);
    const shell::Arpa_typ& aton = Target(992650021);
    EXPECT_EQ(aton.kind, targets::kReportAisOther);
    EXPECT_EQ(aton.ais.navStatus, 10);
    EXPECT_STREQ(aton.name, "GOTA ALV N");
    EXPECT_EQ(aton.ais.aisFlags, 3);  // off position (2) + virtual (1)
    EXPECT_EQ(aton.ais.timeStamp, 33);

    // 24: part B before any position report is dropped; A after it names.
    BitWriter partB;
    partB.Put(24, 6).Put(0, 2).Put(211000018, 30).Put(1, 2).Put(36, 8).PutText("SRTVEND", 7).PutText("SB1234", 7);
    partB.Put(8, 9).Put(3, 9).Put(1, 6).Put(2, 6).Put(0, 6);
    BitWriter partA;
    partA.Put(24, 6).Put(0, 2).Put(211000018, 30).Put(0, 2).PutText("LITTLE WING", 20);
    EXPECT_EQ(Feed(VdmSentences(partB)), 0u);
    EXPECT_STREQ(classB.ais.stat.destination, "SRTVEND AiS class B");
    EXPECT_STREQ(classB.ais.stat.callSign, "SB1234");
    EXPECT_STREQ(classB.name, "");
    EXPECT_EQ(Feed(VdmSentences(partA)), 0u);
    EXPECT_STREQ(classB.name, "LITTLE WING");
    EXPECT_STREQ(classB.ais.stat.destination, "SRTVEND AiS class B");  // part A leaves it
}

TEST_F(AisFeed, SarAircraftAndEmergencyDevices) {
    BitWriter sar;
    sar.Put(9, 6).Put(0, 2).Put(111265001, 30).Put(300, 12).Put(120, 10).Put(1, 1).PutSigned(Ten000Min(11.4), 28);
    sar.PutSigned(Ten000Min(57.4), 27).Put(1350, 12).Put(5, 6).Put(1, 1).Put(0, 7).Put(1, 1).Put(0, 25);
    EXPECT_EQ(Feed(VdmSentences(sar)), 2u);
    const shell::Arpa_typ& aircraft = Target(111265001);
    EXPECT_EQ(aircraft.ais.navStatus, 109);
    EXPECT_FLOAT_EQ(aircraft.speed, 120.0f);  // knots as transmitted
    EXPECT_EQ(aircraft.ais.heading, 300);     // altitude
    EXPECT_EQ(aircraft.active, 1);
    EXPECT_EQ(aircraft.activeLocked, 1);
    EXPECT_EQ(aircraft.ais.stat.dte, 1);

    Feed(VdmSentences(ClassAPosition(972123456, 11.51, 57.51, 15)));
    EXPECT_STREQ(Target(972123456).name, "MOB TEST");
    Feed(VdmSentences(ClassAPosition(970123456, 11.52, 57.52, 14)));
    EXPECT_STREQ(Target(970123456).name, "SART ACTIVE");
}

TEST_F(AisFeed, SafetyTextFromSartRenamesAndShowsOnlyWhenActive) {
    int shown = 0;
    std::string lastHeader;
    int lastSlot = -1;
    in.hooks.now = [] { return 46003.5; };  // 2025-12-12 12:00
    in.hooks.showTextMessage = [&](int slot, const char* header, const char*) {
        lastHeader = header;
        lastSlot = slot;
        ++shown;
    };
    auto text14 = [](uint32_t mmsi, const std::string& text) {
        BitWriter w;
        w.Put(14, 6).Put(0, 2).Put(mmsi, 30).Put(0, 2).PutText(text, static_cast<int>(text.size()));
        return VdmSentences(w);
    };
    Feed(VdmSentences(ClassAPosition(970000111, 11.52, 57.52, 15)));
    Feed(text14(970000111, "SART TEST"));
    EXPECT_STREQ(Target(970000111).name, "SART TEST");
    EXPECT_EQ(shown, 0);
    Feed(VdmSentences(ClassAPosition(970000111, 11.52, 57.52, 14)));
    Feed(text14(970000111, "SART ACTIVE"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(lastSlot, SlotOf(970000111));
    Feed(text14(970000999, "SART ACTIVE"));  // not in the table: shown on the spare slot
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(lastSlot, 2000);
    EXPECT_EQ(table[2000].kind, 6);
    EXPECT_EQ(lastHeader, "2025-12-12  12:00  970000999  Bd.Safe");
}

TEST_F(AisFeed, AddressedSafetyTextOnlyForUs) {
    std::vector<std::string> stored;
    in.hooks.storeTextMessage = [&](const char* record) { stored.emplace_back(record); };
    auto text12 = [](uint32_t to, const std::string& text) {
        BitWriter w;
        w.Put(12, 6).Put(0, 2).Put(230000001, 30).Put(0, 2).Put(to, 30).Put(0, 1).Put(0, 1);
        w.PutText(text, static_cast<int>(text.size()));
        return VdmSentences(w);
    };
    Feed(text12(230000009, "NOT FOR YOU"));
    Feed(text12(in.settings.ownMmsi, "KEEP CLEAR OF TOW"));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored[0].find("230000001  Ad.Safe\nKEEP CLEAR OF TOW"), std::string::npos);
}

TEST_F(AisFeed, RangeLimitAndUnavailablePosition) {
    // 60 NM north: beyond both limits (20 and 24 NM) and 50 NM.
    Feed(VdmSentences(ClassAPosition(230000060, kOwnLon, kOwnLat + 1.0)));
    EXPECT_EQ(SlotOf(230000060), -1);
    Feed(VdmSentences(ClassAPosition(230000045, kOwnLon, kOwnLat + 0.75)));
    EXPECT_GE(SlotOf(230000045), 0);
    Feed(VdmSentences(ClassAPosition(230000181, 181.0, kOwnLat)));
    EXPECT_EQ(SlotOf(230000181), -1);
    // Own MMSI on VDM is not a target.
    Feed(VdmSentences(ClassAPosition(in.settings.ownMmsi, kOwnLon, kOwnLat)));
    EXPECT_EQ(SlotOf(static_cast<int32_t>(in.settings.ownMmsi)), -1);
}

TEST_F(AisFeed, OwnVdoFeedsTheOwnSlotAndOwnShipHook) {
    double lon = 0, lat = 0;
    bool valid = false;
    in.hooks.ownVdoReport = [&](const shell::AisTargetData&, bool v, double x, double y) {
        valid = v;
        lon = x;
        lat = y;
    };
    const auto vdo =
        VdmSentences(ClassAPosition(in.settings.ownMmsi, 11.45, 57.45, 0, 112, 2010, 201), 0, 'A', "!AIVDO");
    EXPECT_EQ(Feed(vdo), 0u);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(lon, 11.45, 1e-6);
    EXPECT_NEAR(lat, 57.45, 1e-6);
    EXPECT_EQ(table[2000].ais.mmsi, in.settings.ownMmsi);
    EXPECT_EQ(table[2000].ais.heading, 2010);
    EXPECT_EQ(Occupied(), 0);
    EXPECT_EQ(router.ownAisSlot, 2);
    // Another station's VDO is ignored.
    valid = false;
    Feed(VdmSentences(ClassAPosition(230000001, 11.45, 57.45), 0, 'A', "!AIVDO"));
    EXPECT_FALSE(valid);
}

TEST_F(AisFeed, MeteorologicalStationWithStore) {
    struct MemoryMetStore : targets::MetStore {
        std::map<int32_t, targets::AisMetData> records;
        bool Find(int32_t key, targets::AisMetData& d) override {
            auto it = records.find(key);
            if (it == records.end()) return false;
            d = it->second;
            return true;
        }
        void Store(int32_t key, const targets::AisMetData& d) override { records[key] = d; }
    } store;
    in.metStore = &store;
    BitWriter w;
    w.Put(8, 6).Put(0, 2).Put(2655555, 30).Put(0, 2).Put(1, 10).Put(31, 6);
    w.PutSigned(Ten000Min(11.6) / 10, 25)
        .PutSigned(Ten000Min(57.6) / 10, 24)
        .Put(1, 1)
        .Put(12, 5)
        .Put(10, 5)
        .Put(30, 6);
    w.Put(14, 7).Put(20, 7).Put(270, 9).Put(275, 9);
    while (w.Size() < 360) w.Put(0, 1);
    EXPECT_EQ(Feed(VdmSentences(w)), 2u);
    ASSERT_EQ(store.records.size(), 1u);
    const targets::AisMetData& met = store.records.begin()->second;
    EXPECT_EQ(met.day, 12);
    EXPECT_EQ(met.windSpeed, 14);
    EXPECT_EQ(met.windDirection, 270);
    EXPECT_EQ(met.channel, 'A' + 20);
    const int slot = SlotOf(store.records.begin()->first);
    ASSERT_GE(slot, 0);
    EXPECT_STREQ(table[std::size_t(slot)].name, "METO/HYDRO");
    EXPECT_EQ(table[std::size_t(slot)].ais.navStatus, 11);
    // A second message updates the store and marks the station.
    EXPECT_EQ(Feed(VdmSentences(w)), 0u);
    EXPECT_EQ(table[std::size_t(slot)].ais.stat.epfd, 98);
}
