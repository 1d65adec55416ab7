// The validating radar and navigation parsers.

#include <gtest/gtest.h>

#include "sensors/targets/radar_parsers.h"
#include "sensors/targets/sentence_fields.h"
#include "sensors/targets/target_store.h"
#include "target_fixture.h"

using namespace targettest;
using namespace targets;

struct Parsers : TargetTableFixture {};

TEST(SentenceText, ReservedCharactersAndCaretEscapes) {
    const struct {
        const char* text;
        bool bad;
    } cases[] = {
        {"$RATTM,01,NAME^2CX", false}, {"$RATTM,01,NAME^2", true}, {"$RATTM,01,NAME^", true},
        {"$RATTM,01,NA~ME", true},     {"$RATTM,01,NA\\ME", true}, {"$RATTM,01,N!", true},
        {"$RATTM,01,\x7f", true},      {"$RATTM,01,\x01", true},   {"$RATTM,01,^ZZ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(NmeaCheckTextChars(c.text, 1, std::strlen(c.text)), c.bad) << c.text;
}

TEST_F(Parsers, TtmFieldRules) {
    const struct {
        const char* sentence;
        int result;
    } cases[] = {
        {"$RATTM,07,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,TUG ONE,T,,123519.00,A", 2},
        {"$RATTM,100,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,X,T,,,A", 0},       // target number
        {"$RATTM,08,2.50,,T,12.0,090.0,T,0.50,10.5,N,X,T,,,A", 0},             // distance, no bearing
        {"$RATTM,09,,,,,,,,,,X,L,,,", 0},                                      // lost, unknown
        {"$RATTM,10,2.50,360.0,T,12.0,090.0,T,0.50,10.5,N,X,T,,,A", 0},        // bearing range
        {"$RATTM,11,2.50,045.0,T,12.0,090.0,T,0.50,10.5,,X,T,,,A", 0},         // units required
        {"$RATTM,12,2.50,045.0,T,12.0,090.0,T,0.50,-3.5,N,X,T,,,A", 2},        // negative TCPA
        {"$RATTM,13,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,X,X,,,A", 0},        // status
        {"$RATTM,14,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,X,T,,126019,A", 0},  // minute 60
        {"$RATTM,15,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,X,T,,,A,EXTRA", 2},  // extra field ignored
        {"$RATTM,16,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,X,T,,", 0},          // 14 fields
    };
    for (const auto& c : cases) EXPECT_EQ(ParseTTM(in, 0, 1000, c.sentence), c.result) << c.sentence;
    const shell::Arpa_typ& t = table[std::size_t(SlotOf(1007))];
    EXPECT_STREQ(t.name, "TUG ONE");
    EXPECT_FLOAT_EQ(t.cpa, 0.5f);
    EXPECT_FLOAT_EQ(t.tcpa, 10.5f);
    EXPECT_EQ(t.acquisition, 'A');
    EXPECT_EQ(in.radar[0].ttmCountdown, 10);
    EXPECT_GE(in.counters.rejectedSentences, 7u);
}

TEST_F(Parsers, TtmKilometresAndLostReport) {
    ASSERT_EQ(ParseTTM(in, 1, 3000, "$RATTM,21,10.0,180.0,T,20.0,270.0,T,1.0,5.0,K,,Q,,,M"), 2);
    const shell::Arpa_typ& t = table[std::size_t(SlotOf(3021))];
    EXPECT_NEAR(t.range, 5.399568f, 0.01f);
    EXPECT_NEAR(t.speed, 10.799136f, 1e-3);
    EXPECT_EQ(t.status, 'Q');
    EXPECT_EQ(ParseTTM(in, 1, 3000, "$RATTM,21,,,,,,,,,,,L,,,"), 2);
    EXPECT_EQ(t.ageSeconds, 61);
}

TEST_F(Parsers, OsdRules) {
    EXPECT_EQ(ParseOSD(in, 0, "$RAOSD,035.1,A,036.0,W,12.5,W,090.0,1.5,N"), 1);
    EXPECT_TRUE(in.radar[0].headingValid);
    EXPECT_EQ(in.radar[0].courseRef, 'W');
    EXPECT_TRUE(in.radar[0].setDriftValid);
    EXPECT_EQ(in.radar[0].osdCountdown, 5);
    EXPECT_EQ(ParseOSD(in, 1, "$RAOSD,035.1,A,036.0,W,12.5,,090.0,1.5,N"), 0);  // speed without reference
    EXPECT_EQ(ParseOSD(in, 1, "$RAOSD,035.1,A,036.0,W,12.5,W,090.0,1.5"), 0);   // 8 fields
    EXPECT_EQ(in.radar[1].osdCountdown, 0);
    EXPECT_EQ(ParseOSD(in, 1, "$RAOSD,,,,,20,B,,,K"), 1);
    EXPECT_NEAR(in.radar[1].speed, 10.799136f, 1e-4);
    EXPECT_FALSE(in.radar[1].headingValid);
    EXPECT_EQ(in.radar[1].courseRef, 'N');
}

TEST_F(Parsers, TlbLabelsInTtdMode) {
    in.settings.ttdTargetMode = true;
    std::vector<std::pair<int32_t, int>> codes;
    in.hooks.setTargetCode = [&](int, int32_t key, int code) { codes.push_back({key, code}); };
    ASSERT_EQ(ParseTTM(in, 0, 1000, "$RATTM,05,2.50,045.0,T,12.0,090.0,T,0.50,10.5,N,,T,,,A"), 2);
    const shell::Arpa_typ& t = table[std::size_t(SlotOf(1005))];
    ParseTLB(in, 0, 1000, "$RATLB,5,PILOT BOAT,6,MMSI=230000006");  // target 6 unknown: code only for codes
    EXPECT_STREQ(t.name, "PILOT BOAT");
    ParseTLB(in, 0, 1000, "$RATLB,5,230000005,7,42");
    EXPECT_EQ(t.ais.stat.mmsi, 230000005u);
    EXPECT_EQ(codes, (std::vector<std::pair<int32_t, int>>{{1007, 42}}));
    // Three fields: nothing at all.
    ParseTLB(in, 0, 1000, "$RATLB,5,,7");
    EXPECT_EQ(t.ais.stat.mmsi, 230000005u);
    // Empty label removes.
    ParseTLB(in, 0, 1000, "$RATLB,5,");
    EXPECT_EQ(t.ais.stat.mmsi, 0u);
    EXPECT_EQ(codes.back(), (std::pair<int32_t, int>{1005, -2}));
}

TEST_F(Parsers, TllPositionedTargets) {
    EXPECT_EQ(ParseTLL(in, "$RATLL,03,5731.20,N,01133.60,E,BUOY,101500,T,"), 2);
    const shell::Arpa_typ& t = table[std::size_t(SlotOf(9003))];
    EXPECT_NEAR(nrm2deg(t.lat), 57.52, 1e-6);
    EXPECT_NEAR(nrm2deg(t.lon), 11.56, 1e-6);
    EXPECT_STREQ(t.name, "BUOY");
    EXPECT_EQ(t.kind, kReportPositioned);
    // Minutes of 60 or more are not a position.
    EXPECT_EQ(ParseTLL(in, "$RATLL,04,5760.00,N,01133.60,E,X,,T,"), 0);
    EXPECT_EQ(ParseTLL(in, "$RATLL,03,,,,,,,L,"), 0);
    EXPECT_EQ(ParseTLL(in, "$RATLL,03,5731.20,N,01133.60,E,BUOY,,L,"), 2);
    EXPECT_EQ(t.ageSeconds, 61);
}

TEST(NavigationParsers, NsrHbtRrt) {
    NsrStatus nsr;
    nsr.other = 77;
    EXPECT_TRUE(ParseNSR("$INNSR,P,A,F,V,D,N,N,A,P,A,W,P,A", nsr));
    EXPECT_EQ(std::string(nsr.letters, 13), "FVNAPAPADNWPA");
    EXPECT_EQ(nsr.validity, 70);
    EXPECT_EQ(nsr.other, 77);
    EXPECT_FALSE(ParseNSR("$INNSR,P,A,F,V,D,N,N,A,P,A,X,P,A", nsr));

    char status = ' ';
    int interval = 0;
    EXPECT_EQ(ParseHBT("$INHBT,2.1,A,3", status, interval), 1);
    EXPECT_EQ(interval, 3);
    EXPECT_EQ(status, 'A');
    EXPECT_EQ(ParseHBT("$INHBT,2.1,X,3", status, interval), 0);
    EXPECT_EQ(ParseHBT("$INHBT,-5,A,3", status, interval), 1);  // a negative interval counts as 0
    EXPECT_EQ(interval, 0);
    interval = 9;
    EXPECT_EQ(ParseHBT("$INHBT,,V,", status, interval), 1);  // an empty interval leaves it
    EXPECT_EQ(interval, 9);
    EXPECT_EQ(status, 'V');
    EXPECT_EQ(ParseHBT("$INHBT,1.2.3,A,3", status, interval), 0);

    RrtFields rrt;
    EXPECT_TRUE(ParseRRT("$IIRRT,M,ROUTE ONE,VOYAGE,,A,V", rrt));
    EXPECT_EQ(rrt.text1, "ROUTE ONE");
    EXPECT_FALSE(ParseRRT("$IIRRT,A,ROUTE ONE,VOYAGE,X,A,V", rrt));
    EXPECT_TRUE(ParseRRT("$IIRRT,Q,,,,,", rrt));
    EXPECT_EQ(rrt.status1, ' ');
}
