#include <gtest/gtest.h>

#include "translator/nmea_manager.h"
#include "translator_lines.h"

using nmea::kFormatterCount;
using nmea::kTalkerCount;
using nmea::LookupFormatter;
using nmea::LookupTalker;

using namespace translator;

using namespace trtest;
using net450test::kGga;
using net450test::kHdt;
using net450test::kTxt;

namespace {

struct Manager : ::testing::Test {
    Manager() {
        m.allow_missing_g_tags = false;
        m.rules.push_back(Rule(",,,,,1"));  // everything to output 1
    }
    nmea_counters Counters(int input = 0) {
        nmea_counters c;
        m.GetCounters(input, c);
        return c;
    }
    nmea_manager m;
};

TEST_F(Manager, DatagramHeaderAndChecksumFaults) {
    m.StartRejectCapture();
    Feed(m, 0, net450test::Raw(std::string("UdPbC\0", 6)));
    Feed(m, 0, net450test::Raw(std::string("UdPbC\0\r\n\r\n", 10)));
    EXPECT_EQ(Counters().forwarded + Counters().ignored, 0) << "an empty body counts nothing";

    Feed(m, 0, net450test::Raw("UdPbC"));
    Feed(m, 0, net450test::Raw("UdPbCx" + Line("s:GP0001,n:1", kGga)));
    EXPECT_EQ(Counters().udp_header_error, 2);

    Feed(m, 0, net450test::Raw("garbage"), 0, true);
    EXPECT_EQ(Counters().udp_checksum_error, 1);
    EXPECT_EQ(Counters().udp_header_error, 2) << "a checksum error hides the header fault";

    Feed(m, 0, Datagram({Line("s:GP0001,n:1", kGga)}), 7);
    EXPECT_EQ(Counters().udp_buffer_overflow, 7);

    nmea_rejected r;
    ASSERT_TRUE(m.PopRejected(r));
    EXPECT_EQ(r.reason, 3);
    EXPECT_EQ(r.text, "UdPbC");
    EXPECT_EQ(r.group, 60001);
    ASSERT_TRUE(m.PopRejected(r));
    EXPECT_EQ(r.reason, 3);
    ASSERT_TRUE(m.PopRejected(r));
    EXPECT_EQ(r.reason, 4);
    EXPECT_FALSE(m.PopRejected(r));
}

TEST_F(Manager, LineFaultsAreCountedWithTheirReasons) {
    struct Case {
        const char* name;
        std::string line;
        int counter;  // index of the counter raised
        int reason;
    };
    const Case cases[] = {
        {"no TAG block", Sentence(kGga), 5, 7},
        {"source without line count", Line("s:GP0001", kGga), 7, 9},
        {"line count without source", Line("n:3", kGga), 7, 9},
        {"bad TAG checksum", "\\s:GP0001,n:1*00\\" + Sentence(kGga), 3, 5},
        {"bad sentence checksum", Tag("s:GP0001,n:1") + kGga + "*00", 9, 11},
        {"VDM without g:", Line("s:AI0001,n:1", kVdm), 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.ResetCounters(-1);
        m.StartRejectCapture();
        FeedLines(m, {c.line});
        const nmea_counters counts = Counters();
        EXPECT_EQ(counts[c.counter], 1);
        EXPECT_EQ(counts.ignored, 1);
        nmea_rejected r;
        ASSERT_TRUE(m.PopRejected(r));
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.text, c.line) << "the line is recorded as received";
        m.StopRejectCapture();
    }
}

TEST_F(Manager, MissingGroupTagsAndOtherDestinations) {
    FeedLines(m, {Line("s:AI0001,n:1", kVdo)});
    EXPECT_EQ(Counters().forwarded, 1) << "VDO needs no g:";
    EXPECT_EQ(Drain(m, 0), Sentence(kVdo) + "\r\n");

    m.allow_missing_g_tags = true;
    FeedLines(m, {Line("s:AI0001,n:2", kVdm)});
    EXPECT_EQ(Counters().forwarded, 2);
    EXPECT_EQ(Counters().tag_content_error, 0);
    Drain(m, 0);

    m.ResetCounters(-1);
    FeedLines(m, {Line("s:GP0001,d:EC0002,n:3", kGga)});
    nmea_counters c = Counters();
    EXPECT_EQ(c.ignored, 1);
    EXPECT_EQ(c.tag_content_error + c.tag_syntax_error, 0) << "dropped without an error count";
    EXPECT_FALSE(m.HasOutput(0));

    m.allow_other_d_tags = true;
    FeedLines(m, {Line("s:GP0001,d:EC0002,n:4", kGga)});
    EXPECT_TRUE(m.HasOutput(0));

    m.SetOwnIdentifier("EI0001");
    m.allow_other_d_tags = false;
    Drain(m, 0);
    FeedLines(m, {Line("s:GP0001,d:EI0001,n:5", kGga)});
    EXPECT_TRUE(m.HasOutput(0)) << "lines addressed to this station pass";
}

TEST_F(Manager, DatagramCountsForwardedOrIgnoredOnce) {
    m.rules = {Rule(",,,,HDT,2")};
    FeedLines(m, {Line("s:GP0001,n:1", kGga), Line("s:HE0001,n:2", kHdt), Line("s:II0001,n:3", net450test::kVtg)});
    nmea_counters c = Counters();
    EXPECT_EQ(c.forwarded, 1);
    EXPECT_EQ(c.ignored, 0);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(c[i], 0) << i;
    EXPECT_EQ(Drain(m, 1), Sentence(kHdt) + "\r\n") << "sentence without TAG block, CR LF";

    FeedLines(m, {Line("s:GP0001,n:4", kGga)});
    EXPECT_EQ(Counters().ignored, 1);
}

TEST_F(Manager, CountersPerInputSumAndReset) {
    FeedLines(m, {Sentence(kGga)}, 0);
    FeedLines(m, {Sentence(kGga), Sentence(kGga)}, 2);
    nmea_counters all;
    m.GetCounters(-1, all);
    EXPECT_EQ(all.tag_framing_error, 3);
    EXPECT_EQ(all.ignored, 2);
    m.ResetCounters(0);
    EXPECT_EQ(Counters(0).tag_framing_error, 0);
    EXPECT_EQ(Counters(2).tag_framing_error, 2);
    m.GetCounters(9, all);
    EXPECT_EQ(nmea_manager::ReasonOfCounters(all), 99);
}

TEST_F(Manager, RejectedQueueIsBounded) {
    m.StartRejectCapture();
    const size_t extra = 25;
    for (size_t i = 0; i < nmea_manager::kMaxRejected + extra; ++i) Feed(m, 0, net450test::Raw("xx"));
    EXPECT_EQ(m.RejectedQueued(), nmea_manager::kMaxRejected);
    EXPECT_EQ(m.RejectedDropped(), extra);
    m.StopRejectCapture();
    EXPECT_EQ(m.RejectedQueued(), 0u);
    Feed(m, 0, net450test::Raw("xx"));
    EXPECT_EQ(m.RejectedQueued(), 0u) << "nothing is kept while capture is off";
}

TEST(ManagerTexts, ReasonsGroupsTalkersFormatters) {
    nmea_counters c;
    c[4] = 1;
    c[9] = 1;
    EXPECT_EQ(nmea_manager::ReasonOfCounters(c), 6);
    c.Clear();
    c[11] = 1;
    EXPECT_EQ(nmea_manager::ReasonOfCounters(c), 1);
    c.Clear();
    c[12] = 1;
    EXPECT_EQ(nmea_manager::ReasonOfCounters(c), 0);
    c.Clear();
    EXPECT_EQ(nmea_manager::ReasonOfCounters(c), 99);

    EXPECT_STREQ(nmea_manager::ReasonText(8), "Tagblock format err");
    EXPECT_STREQ(nmea_manager::ReasonText(13), "Incompl.tag msg grp");
    EXPECT_STREQ(nmea_manager::ReasonText(14), "");
    EXPECT_EQ(nmea_manager::GroupFromName("NAVD"), 60004);
    EXPECT_EQ(nmea_manager::GroupFromName("navd"), 0);
    EXPECT_EQ(nmea_manager::GroupFromName("NAV"), 0);
    EXPECT_EQ(nmea_manager::GroupFromName("NAVDX"), 0);
    EXPECT_STREQ(nmea_manager::GroupName(999), "");
    EXPECT_STREQ(nmea_manager::GroupAddress(60016), "239.192.0.16");
    EXPECT_STREQ(nmea_manager::FormatterText(115), "RRT");
    EXPECT_STREQ(nmea_manager::FormatterText(116), "");
    EXPECT_STREQ(nmea_manager::TalkerText(888), "P");
    EXPECT_STREQ(nmea_manager::TalkerText(999), "");
    for (int32_t t = 1; t <= kTalkerCount; ++t) EXPECT_EQ(LookupTalker(nmea_manager::TalkerText(t)), t);
    for (int32_t f = 1; f <= kFormatterCount; ++f) EXPECT_EQ(LookupFormatter(nmea_manager::FormatterText(f)), f);
}

}  // namespace
