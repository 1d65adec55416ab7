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

}  // namespace
}  // namespace bridge
