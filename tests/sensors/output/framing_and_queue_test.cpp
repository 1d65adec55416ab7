#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sensors/output/sentence_batch.h"
#include "sensors/output/sentence_framing.h"
#include "sensors/output/sentence_queue.h"

using namespace sensors::output;

TEST(SentenceFraming, AppendsXorOfCharactersAfterTheFirstAndLineEnd) {
    struct Case {
        const char* text;
        const char* framed;
    } cases[] = {
        {"$", "$*00\r\n"},
        {"$EIHDT,123.4,T", "$EIHDT,123.4,T*XX\r\n"},
        {"!AIVDO,1,1,,A,0,0", "!AIVDO,1,1,,A,0,0*XX\r\n"},
    };
    for (const auto& c : cases) {
        char buffer[64] = {};
        std::strcpy(buffer, c.text);
        const int n = FrameSentence(buffer, std::strlen(c.text), sizeof buffer);
        ASSERT_EQ(n, static_cast<int>(std::strlen(c.text) + 5)) << c.text;
        unsigned sum = 0;
        for (const char* p = c.text + 1; *p; ++p) sum ^= static_cast<unsigned char>(*p);
        char expect[64];
        std::snprintf(expect, sizeof expect, "%s*%02X\r\n", c.text, sum);
        EXPECT_STREQ(buffer, expect);
        EXPECT_TRUE(HasValidFrame(buffer));
    }
    // A 14-character heading sentence becomes 19 characters long.
    char hdt[32] = "$HEHDT,12.3,T";
    std::strcat(hdt, "X");
    EXPECT_EQ(FrameSentence(hdt, 14, sizeof hdt), 19);
}

TEST(SentenceFraming, RefusesWhenTheBufferIsTooSmall) {
    char buffer[10] = "$ABCD";
    EXPECT_EQ(FrameSentence(buffer, 5, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "$ABCD");
    EXPECT_FALSE(HasValidFrame("$ABCD*00\r\n"));
}

TEST(SentenceBatch, LeavesOutWholeSentencesThatDoNotFit) {
    SentenceBatch batch;
    const std::string field(100, 'A');
    int added = 0;
    for (int i = 0; i < 10; ++i) added += batch.Add("$XXTXT,%s", field.c_str()) ? 1 : 0;
    EXPECT_EQ(added, 5);  // 5 x 112 characters fit in 600
    EXPECT_EQ(batch.leftOut(), 5u);
    EXPECT_EQ(batch.size(), 5u * 112u);
}

TEST(SentenceBatch, SplitDegreesCarriesMinutesThatWouldPrintAsSixty) {
    const DegreesMinutes a = SplitDegrees(59.0 + 59.99965 / 60.0);
    EXPECT_EQ(a.degrees, 60);
    EXPECT_DOUBLE_EQ(a.minutes, 0.0);
    const DegreesMinutes b = SplitDegrees(-10.0875);
    EXPECT_TRUE(b.negative);
    EXPECT_EQ(b.degrees, 10);
    EXPECT_NEAR(b.minutes, 5.25, 1e-9);
}

TEST(SentenceQueue, TakeReturnAndQueueBackKeepOrder) {
    SentenceQueue queue;
    queue.Queue("a");
    queue.Queue("b");
    std::vector<std::string> taken;
    queue.Take(taken);
    EXPECT_EQ(taken, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(queue.size(), 0u);
    queue.Queue("c");
    std::vector<std::string> front{"a"};
    queue.ReturnToFront(front);
    std::vector<std::string> back{"b"};
    queue.QueueBack(back);
    taken.clear();
    queue.Take(taken);
    EXPECT_EQ(taken, (std::vector<std::string>{"a", "c", "b"}));
}

TEST(SentenceQueue, DropsTheOldestBeyondItsCapacityAndCountsThem) {
    SentenceQueue queue(3);
    for (const char* t : {"1", "2", "3", "4", "5"}) queue.Queue(t);
    std::vector<std::string> taken;
    queue.Take(taken);
    EXPECT_EQ(taken, (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(queue.droppedWhenFull(), 2u);
}
