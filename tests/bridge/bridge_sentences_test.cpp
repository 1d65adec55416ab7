#include <gtest/gtest.h>

#include "bridge/bridge_sentences.h"

namespace bridge {
namespace {

TEST(BridgeSentences, PrtnsLineRecords) {
    DezEzaManager m;
    EXPECT_TRUE(ApplyPrtnsLineRecord("$PRTNS L EDGE 3 1 2 S 54.1 10.2 0 0 0", m));
    EXPECT_TRUE(ApplyPrtnsLineRecord("$PRTNS L EDGE 3 2 2 C 54.2 10.3 -1 54.15 10.25", m));
    ASSERT_EQ(m.NamedLines().count(3), 1u);
    EXPECT_TRUE(m.NamedLines().at(3).points[1].arc);
    EXPECT_TRUE(ApplyPrtnsLineRecord("$PRTNS A 0 P 1 2 S 54 10 0 0 0", m));
    EXPECT_TRUE(ApplyPrtnsLineRecord("$PRTNS A 0 P 2 2 S 54.1 10 0 0 0", m));
    EXPECT_TRUE(m.CurrentLine().Complete());
    // Short or unknown records are refused whole.
    EXPECT_FALSE(ApplyPrtnsLineRecord("$PRTNS L EDGE 4 1 2 S 54.1", m));
    EXPECT_FALSE(ApplyPrtnsLineRecord("$PRTNS P 54 10 90", m));
    EXPECT_FALSE(ApplyPrtnsLineRecord("$PRTNS", m));
    EXPECT_EQ(m.NamedLines().count(4), 0u);
}

TEST(BridgeSentences, PolopBearings) {
    auto b = ParsePolop("$POLOP 2 A 30.0 R 101500 L", 340, 0, 0.5);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->device, 2);
    EXPECT_FLOAT_EQ(b->trueBearing, 10);  // relative made true, below 360
    EXPECT_NEAR(b->dayFraction, (10 * 3600 + 15 * 60) / 86400.0, 1e-9);
    b = ParsePolop("$POLOP 2 A 30.0 T 233000 U", 0, 1, 0.5);  // UTC 23:30 at UTC+1
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->dayFraction, 0.5 / 24, 1e-9);
    b = ParsePolop("$POLOP 2 A 30.0 T 0 V", 0, 0, 0.25);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->dayFraction, 0.25);
    EXPECT_FALSE(ParsePolop("$POLOP 2 ? 30.0 T 101500 L", 0, 0, 0.5));
    EXPECT_FALSE(ParsePolop("$POLOP 2 A", 0, 0, 0.5));
}

}  // namespace
}  // namespace bridge
