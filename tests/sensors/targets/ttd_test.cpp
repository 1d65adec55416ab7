// TTD sentences: bit-packed radar target records over one or more sentences.

#include <gtest/gtest.h>

#include "sensors/targets/ttd_parser.h"
#include "target_fixture.h"

using namespace targettest;
using namespace targets;

struct TtdRecord {
    int number = 1;
    int bearing = 450;  // 0.1 degree
    int speed = 120;
    int course = 900;
    int heading = 4095;
    int status = 4;
    int test = 0;
    int distance = 250;  // 0.01 NM
    int relative = 0;
    int water = 0;
    int correlation = 0;
};

void Put(BitWriter& w, const TtdRecord& r) {
    w.Put(0, 2).Put(uint64_t(r.number), 10).Put(uint64_t(r.bearing), 12).Put(uint64_t(r.speed), 12);
    w.Put(uint64_t(r.course), 12).Put(uint64_t(r.heading), 12).Put(uint64_t(r.status), 3).Put(uint64_t(r.test), 1);
    w.Put(uint64_t(r.distance), 14).Put(uint64_t(r.relative), 1).Put(uint64_t(r.water), 1);
    w.Put(uint64_t(r.correlation), 8).Put(0, 2);
}

std::string Payload(const std::vector<TtdRecord>& records, bool trailingVersion1 = false) {
    BitWriter w;
    for (const TtdRecord& r : records) Put(w, r);
    if (trailingVersion1) w.Put(1, 2).Put(0, 40);
    int fill = 0;
    return w.Armour(fill);
}

std::string Sentence(int total, int number, const char* sequence, const std::string& payload) {
    char head[48];
    std::snprintf(head, sizeof head, "!RATTD,%02X,%02X,%s,", total, number, sequence);
    return WithChecksum(head + payload + ",0");
}

struct Ttd : TargetTableFixture {
    encaps_collector collector;
    Ttd() { in.settings.ttdTargetMode = true; }
    int Feed(const std::string& s) { return ParseTTD(in, collector, 0, 1000, s); }
};

TEST_F(Ttd, TwoRecordsAndASkippedVersion1Record) {
    TtdRecord a;
    a.number = 12;
    a.heading = 1200;
    a.status = 1;  // acquiring with heading: tracked
    a.correlation = 7;
    TtdRecord b;
    b.number = 13;
    b.status = 6;  // CPA alarm
    b.water = 1;
    const std::string payload = Payload({a, b}, true);
    ASSERT_EQ(payload.size(), 37u);
    EXPECT_EQ(Feed(Sentence(1, 1, "", payload)), 2);
    const shell::Arpa_typ& ta = table[std::size_t(SlotOf(1012))];
    EXPECT_EQ(ta.status, 'T');
    EXPECT_EQ(ta.ttdFlags & 0x90, 0x90);  // has TTD, acquiring
    EXPECT_EQ(ta.ais.heading, 1200);
    EXPECT_EQ(ta.ais.aisFlags, 7);
    EXPECT_NEAR(ta.range, 2.5f, 0.01f);
    const shell::Arpa_typ& tb = table[std::size_t(SlotOf(1013))];
    EXPECT_EQ(tb.ttdFlags & 0x2C, 0x2C);  // CPA alarm, through the water
    EXPECT_EQ(in.radar[0].ttdCountdown, 10);
}

TEST_F(Ttd, RecordRules) {
    TtdRecord lost;
    lost.number = 20;
    lost.status = 2;
    lost.distance = 16383;
    TtdRecord badHeading;
    badHeading.number = 21;
    badHeading.heading = 3700;
    TtdRecord noDistance;
    noDistance.number = 22;
    noDistance.distance = 16383;
    TtdRecord zero;
    zero.number = 0;
    Feed(Sentence(1, 1, "", Payload({lost, badHeading, noDistance, zero})));
    EXPECT_EQ(SlotOf(1021), -1);
    EXPECT_EQ(SlotOf(1022), -1);
    EXPECT_EQ(in.counters.ttdRecordsRejected, 3u);
    // A lost record of an unknown target stores nothing; once known it is aged.
    EXPECT_EQ(SlotOf(1020), -1);
    TtdRecord known;
    known.number = 20;
    Feed(Sentence(1, 1, "", Payload({known})));
    Feed(Sentence(1, 1, "", Payload({lost})));
    EXPECT_EQ(table[std::size_t(SlotOf(1020))].ageSeconds, 61);
}

TEST_F(Ttd, PartsCollectedOutOfOrderAndRepeats) {
    std::vector<TtdRecord> records(3);
    for (int i = 0; i < 3; ++i) records[std::size_t(i)].number = 30 + i;
    const std::string payload = Payload(records);  // 45 characters
    const std::string p1 = payload.substr(0, 15), p2 = payload.substr(15, 15), p3 = payload.substr(30);
    EXPECT_EQ(Feed(Sentence(3, 1, "4", p1)), 0);
    EXPECT_EQ(Feed(Sentence(3, 3, "4", p3)), 0);
    EXPECT_EQ(Occupied(), 0);
    EXPECT_EQ(Feed(Sentence(3, 2, "4", p2)), 2);
    EXPECT_EQ(Occupied(), 3);

    // A repeated part 2 does not complete a message whose part 3 is missing.
    for (shell::Arpa_typ& t : table) t.slotInUse = -1;
    RebuildTargetIndex(in);
    EXPECT_EQ(Feed(Sentence(3, 1, "5", p1)), 0);
    EXPECT_EQ(Feed(Sentence(3, 2, "5", p2)), 0);
    EXPECT_EQ(Feed(Sentence(3, 2, "5", p2)), 0);
    EXPECT_EQ(Occupied(), 0);
    // The third sentence of another message drops the unfinished one.
    EXPECT_EQ(Feed(Sentence(3, 3, "6", p3)), 0);
    EXPECT_EQ(Feed(Sentence(3, 3, "5", p3)), 0);
    EXPECT_EQ(Occupied(), 0);
}

TEST_F(Ttd, SentenceRules) {
    const std::string p = Payload({TtdRecord{}});
    EXPECT_EQ(Feed(Sentence(1, 2, "", p)), 0);                      // number above total
    EXPECT_EQ(Feed(Sentence(2, 1, "", p)), 0);                      // multi-part without id
    EXPECT_EQ(Feed(WithChecksum("!RATTD,1,1,," + p + ",0")), 0);    // one hex digit
    EXPECT_EQ(Feed(WithChecksum("!RATTD,01,01,," + p + ",6")), 0);  // fill bits
    EXPECT_EQ(Occupied(), 0);
    in.settings.ttdTargetMode = false;
    EXPECT_EQ(Feed(Sentence(1, 1, "", p)), 0);
    EXPECT_EQ(Occupied(), 0);
}
