#include <gtest/gtest.h>

#include "translator/nmea_manager.h"
#include "translator_lines.h"

using namespace translator;

using namespace trtest;
using net450test::kGga;
using net450test::kGga2;
using net450test::kTtm1;
using net450test::kTtm1b;
using net450test::kTtm2;
using net450test::kTxt;

namespace {

struct Queues : ::testing::Test {
    Queues() { m.rules.push_back(Rule(",,,,,1")); }
    std::string Txt(int n) {
        char b[64];
        std::snprintf(b, sizeof b, "$GPTXT,01,01,02,PART %d", n);
        return b;
    }
    std::string GroupLine(const std::string& src, int n, int total, int id, int lineNo) {
        return Line("g:" + std::to_string(n) + "-" + std::to_string(total) + "-" + std::to_string(id) + ",s:" + src +
                        ",n:" + std::to_string(lineNo),
                    Txt(n));
    }
    nmea_counters Counters() {
        nmea_counters c;
        m.GetCounters(0, c);
        return c;
    }
    nmea_manager m;
};

TEST_F(Queues, LatestValuesReplaceWaitingSlots) {
    FeedLines(m, {Line("s:GP0001,n:1", kGga), Line("s:GP0001,n:2", kGga2)});
    EXPECT_EQ(m.QueuedCount(0), 1);
    EXPECT_EQ(Drain(m, 0), Sentence(kGga2) + "\r\n");

    FeedLines(m, {Line("s:RA0001,n:3", kTtm1), Line("s:RA0001,n:4", kTtm2), Line("s:RA0001,n:5", kTtm1b)});
    EXPECT_EQ(Drain(m, 0), Sentence(kTtm1b) + "\r\n" + Sentence(kTtm2) + "\r\n") << "target 01 keeps its place";

    const std::string ship1 = "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0";
    const std::string ship1b = "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvW289?,0";
    const std::string ship2 = "!AIVDM,1,1,,A,13bEOK?P00PD2wVMdLDRhgvL289?,0";
    m.allow_missing_g_tags = true;
    FeedLines(m, {Line("s:AI0001,n:6", ship1), Line("s:AI0001,n:7", ship2), Line("s:AI0001,n:8", ship1b)});
    EXPECT_EQ(Drain(m, 0), Sentence(ship1b) + "\r\n" + Sentence(ship2) + "\r\n");

    FeedLines(m, {Line("s:GP0001,n:9", kTxt), Line("s:GP0001,n:10", kTxt)});
    EXPECT_EQ(m.QueuedCount(0), 2) << "TXT is never replaced";
}

TEST_F(Queues, FullRingCountsOverflowAndDrops) {
    for (int i = 0; i < nmea_manager::kRingSlots - 1; ++i) FeedLines(m, {Line("s:GP0001,n:1", Txt(1))});
    EXPECT_EQ(m.QueuedCount(0), nmea_manager::kRingSlots - 1);
    EXPECT_EQ(Counters().out_buffer_overflow, 0);
    FeedLines(m, {Line("s:GP0001,n:1", Txt(1))});
    EXPECT_EQ(Counters().out_buffer_overflow, 1);
    FeedLines(m, {Line("s:GP0001,n:1", kGga)});
    EXPECT_EQ(Counters().out_buffer_overflow, 2);

    char buffer[100];
    int32_t size = 82;
    EXPECT_FALSE(m.ReadOutput(0, buffer, size)) << "82 bytes is too small";
    size = 83;
    ASSERT_TRUE(m.ReadOutput(0, buffer, size));
    const int32_t one = static_cast<int32_t>(Sentence(Txt(1)).size() + 2);
    EXPECT_EQ(size, 3 * one) << "whole sentences below the size, never split";
    EXPECT_EQ(std::string(buffer, 3), "$GP");
    EXPECT_FALSE(m.ReadOutput(8, buffer, size));
}

TEST_F(Queues, GroupsAreQueuedInOrderWhenComplete) {
    FeedLines(m, {GroupLine("GP0001", 2, 2, 7, 1)});
    EXPECT_FALSE(m.HasOutput(0));
    FeedLines(m, {GroupLine("GP0001", 1, 2, 7, 2)});
    EXPECT_EQ(Drain(m, 0), Sentence(Txt(1)) + "\r\n" + Sentence(Txt(2)) + "\r\n");
    EXPECT_EQ(m.OpenGroupCount(), 0u);
}

TEST_F(Queues, RepeatedSentenceNumberDoesNotCompleteAGroup) {
    FeedLines(m, {GroupLine("GP0001", 1, 2, 7, 1), GroupLine("GP0001", 1, 2, 7, 2)});
    EXPECT_FALSE(m.HasOutput(0));
    EXPECT_EQ(m.OpenGroupCount(), 1u);
    FeedLines(m, {GroupLine("GP0001", 2, 2, 7, 3)});
    EXPECT_EQ(Drain(m, 0), Sentence(Txt(1)) + "\r\n" + Sentence(Txt(2)) + "\r\n");
}

TEST(GroupCompleteness, NeedsEveryNumberFromOneToTotal) {
    struct Case {
        std::vector<int> numbers;
        int total;
        bool complete;
    };
    const Case cases[] = {
        {{1, 2, 3}, 3, true},  {{3, 1, 2}, 3, true},  {{1, 2}, 3, false},
        {{1, 2, 5}, 3, false}, {{1, 1, 2}, 3, false}, {{2, 3, 4}, 3, false},
    };
    for (const Case& c : cases) {
        nmea_message_group g;
        g.total = c.total;
        for (int n : c.numbers) {
            nmea_message_out line;
            line.tag.group_sentence = n;
            g.lines.push_back(line);
        }
        EXPECT_EQ(IsGroupComplete(g), c.complete) << ::testing::PrintToString(c.numbers);
    }
}

TEST_F(Queues, SingleLineFromSameSourceGivesTheGroupUp) {
    m.StartRejectCapture();
    const std::string first = GroupLine("GP0001", 1, 2, 7, 1);
    FeedLines(m, {first, GroupLine("HE0001", 1, 2, 3, 2)});
    FeedLines(m, {Line("s:GP0001,n:3", kGga)});
    EXPECT_EQ(Counters().tag_content_error, 1);
    EXPECT_EQ(m.OpenGroupCount(), 1u) << "the other source's group stays open";
    nmea_rejected r;
    ASSERT_TRUE(m.PopRejected(r));
    EXPECT_EQ(r.reason, 13);
    EXPECT_EQ(r.text, first);
    EXPECT_EQ(Drain(m, 0), Sentence(kGga) + "\r\n");

    FeedLines(m, {GroupLine("HE0001", 1, 3, 4, 4)});
    EXPECT_EQ(Counters().tag_content_error, 2) << "a new identifier gives the old group up";
}

TEST_F(Queues, OpenGroupsAreBounded) {
    for (size_t i = 0; i < nmea_manager::kMaxOpenGroups + 10; ++i) {
        char src[8];
        std::snprintf(src, sizeof src, "GP%04zu", i);
        FeedLines(m, {GroupLine(src, 1, 2, 1, 1)});
    }
    EXPECT_EQ(m.OpenGroupCount(), nmea_manager::kMaxOpenGroups);
    EXPECT_EQ(Counters().tag_content_error, 10);
}

}  // namespace
