#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_ports.h"
#include "sensors/output/queue_writer.h"
#include "sensors/output/sentence_framing.h"

using namespace sensors::output;
using outputtest::FakePortTable;

namespace {

// A framed sentence of exactly `length` characters, numbered.
std::string Sentence(int number, std::size_t length = 80) {
    std::string body = "$ALALR,,";
    body += std::to_string(number);
    body += ',';
    body.append(length - 5 - body.size(), 'X');
    return FramedSentence(body);
}

}  // namespace

struct QueueWriterTest : ::testing::Test {
    FakePortTable ports;
    OutputSettings settings;
    SentenceQueue queue;
    void SetUp() override {
        settings.portAlarm = 2;  // COM3
        settings.alarmComType = 2;
        settings.vdrPort = 4;
        settings.insPort = 5;
        settings.sensorPort[29 - 1] = 6;
        for (int n : {3, 4, 5, 6}) ports.Com(n).open = true;
    }
    std::vector<std::string> Remaining() {
        std::vector<std::string> all;
        queue.Take(all);
        return all;
    }
};

TEST_F(QueueWriterTest, SendsAtMostOneBatchAndGivesTheRestBackToTheTail) {
    for (int i = 0; i < 70; ++i) queue.Queue(Sentence(i));
    QueueWriter writer(QueueKind::AlarmPort);
    writer.Run(settings, ports, &queue);
    ASSERT_EQ(ports.Com(3).writes.size(), 1u);
    EXPECT_EQ(ports.Com(3).writes[0].size(), 4800u);  // exactly sixty sentences, sent whole
    EXPECT_EQ(ports.Com(3).writes[0].substr(0, 80), Sentence(0));
    EXPECT_EQ(queue.size(), 10u);

    queue.Queue(Sentence(100));
    writer.Run(settings, ports, &queue);
    ASSERT_EQ(ports.Com(3).writes.size(), 2u);
    EXPECT_EQ(ports.Com(3).writes[1].substr(0, 80), Sentence(60));
    EXPECT_EQ(ports.Com(3).writes[1].substr(800, 80), Sentence(100));
    EXPECT_EQ(writer.stats().textsSent, 71u);
    EXPECT_EQ(writer.stats().textsDeferred, 10u);
}

TEST_F(QueueWriterTest, DestinationRulesDrainDropOrKeep) {
    struct Case {
        const char* what;
        QueueKind kind;
        int alarmComType;
        int portAlarm;
        int autopilotPort;
        int expectWrites;  // on the destination
        std::size_t expectLeft;
        std::uint64_t expectDropped;
    } cases[] = {
        {"alert port with legacy sentences", QueueKind::AlarmPort, 1, 2, 6, 1, 0, 0},
        {"VDR needs bridge alert management", QueueKind::Vdr, 1, 2, 6, 0, 0, 1},
        {"INS needs bridge alert management", QueueKind::Ins, 1, 2, 6, 0, 0, 1},
        {"VDR", QueueKind::Vdr, 2, 2, 6, 1, 0, 0},
        {"alert port 255 is none", QueueKind::AlarmPort, 2, 255, 6, 0, 0, 1},
        {"alert port as contact", QueueKind::AlarmPort, 0, 2, 6, 0, 0, 1},
        {"autopilot port unset keeps the queue", QueueKind::NP5000, 2, 2, 0, 0, 1, 0},
        {"autopilot port 13 keeps the queue", QueueKind::NP5000, 2, 2, 13, 0, 1, 0},
        {"autopilot", QueueKind::NP5000, 2, 2, 6, 1, 0, 0},
    };
    for (const auto& c : cases) {
        FakePortTable table;
        for (int n : {3, 4, 5, 6}) table.Com(n).open = true;
        OutputSettings s = settings;
        s.alarmComType = c.alarmComType;
        s.portAlarm = c.portAlarm;
        s.sensorPort[29 - 1] = static_cast<uint8_t>(c.autopilotPort);
        SentenceQueue q;
        q.Queue(Sentence(1));
        QueueWriter writer(c.kind);
        writer.Run(s, table, &q);
        int writes = 0;
        for (auto& p : table.ports) writes += static_cast<int>(p.writes.size());
        EXPECT_EQ(writes, c.expectWrites) << c.what;
        EXPECT_EQ(q.size(), c.expectLeft) << c.what;
        EXPECT_EQ(writer.stats().textsDropped, c.expectDropped) << c.what;
    }
}

TEST_F(QueueWriterTest, ClosedDestinationDrainsTheQueue) {
    ports.Com(4).open = false;
    queue.Queue(Sentence(1));
    QueueWriter writer(QueueKind::Vdr);
    writer.Run(settings, ports, &queue);
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(writer.stats().textsDropped, 1u);
}

TEST_F(QueueWriterTest, FailedWriteKeepsTheTextsAtTheHeadInOrderAndCountsThem) {
    for (int i = 0; i < 3; ++i) queue.Queue(Sentence(i));
    ports.Com(3).results = {-1};
    QueueWriter writer(QueueKind::AlarmPort);
    writer.Run(settings, ports, &queue);
    EXPECT_TRUE(ports.Com(3).writes.empty());
    EXPECT_EQ(writer.stats().writeFailures, 1u);
    EXPECT_EQ(writer.stats().textsKept, 3u);
    EXPECT_EQ(queue.size(), 3u);

    queue.Queue(Sentence(3));
    writer.Run(settings, ports, &queue);
    ASSERT_EQ(ports.Com(3).writes.size(), 1u);
    EXPECT_EQ(ports.Com(3).writes[0], Sentence(0) + Sentence(1) + Sentence(2) + Sentence(3));
    EXPECT_EQ(writer.stats().textsSent, 4u);
}

TEST_F(QueueWriterTest, ShortWriteResendsEveryTextThatDidNotGetOutWhole) {
    for (int i = 0; i < 3; ++i) queue.Queue(Sentence(i));
    ports.Com(3).results = {120};  // the first sentence and half of the second
    QueueWriter writer(QueueKind::AlarmPort);
    writer.Run(settings, ports, &queue);
    EXPECT_EQ(writer.stats().textsSent, 1u);
    EXPECT_EQ(writer.stats().textsKept, 2u);
    writer.Run(settings, ports, &queue);
    ASSERT_EQ(ports.Com(3).writes.size(), 2u);
    EXPECT_EQ(ports.Com(3).writes[1], Sentence(1) + Sentence(2));
}

TEST_F(QueueWriterTest, TextLongerThanABatchIsDroppedInsteadOfBlockingTheQueue) {
    queue.Queue(std::string(5000, 'A'));
    queue.Queue(Sentence(1));
    QueueWriter writer(QueueKind::AlarmPort);
    writer.Run(settings, ports, &queue);
    ASSERT_EQ(ports.Com(3).writes.size(), 1u);
    EXPECT_EQ(ports.Com(3).writes[0], Sentence(1));
    EXPECT_EQ(writer.stats().textsTooLong, 1u);
    EXPECT_EQ(queue.size(), 0u);
}

TEST_F(QueueWriterTest, NothingHappensWithoutTheAlertManager) {
    QueueWriter writer(QueueKind::AlarmPort);
    writer.Run(settings, ports, nullptr);
    EXPECT_TRUE(ports.Com(3).writes.empty());
}
