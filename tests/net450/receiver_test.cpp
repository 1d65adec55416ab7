#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datagram_builder.h"
#include "net450/t450_receiver.h"

using namespace net450;

using nmea::nmea_error_counts;

using namespace net450test;

namespace {

class ReceiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rx.AddQueue(60004, "GP0001"));
        ASSERT_TRUE(rx.AddQueue(60004, "HE0001"));
    }

    void Feed(const std::vector<uint8_t>& d, int32_t port = 60004, int32_t dropped = 0, bool bad = false) {
        const int32_t len = static_cast<int32_t>(d.size());
        rx.ProcessDatagram(port, d.data(), len, dropped, bad, &newRejects);
    }

    // Every sentence waiting in queue i, without CR LF, in reading order.
    std::vector<std::string> Drain(int32_t i) {
        std::vector<std::string> out;
        char buf[1023];
        int32_t n = sizeof buf;
        while (rx.ReadQueue(i, buf, n)) {
            std::string all(buf, static_cast<size_t>(n));
            size_t pos = 0;
            for (size_t e; (e = all.find("\r\n", pos)) != std::string::npos; pos = e + 2)
                out.push_back(all.substr(pos, e - pos));
            n = sizeof buf;
        }
        return out;
    }

    std::vector<nmea_rejected> Rejected() {
        std::vector<nmea_rejected> out;
        nmea_rejected r;
        while (rx.PopRejected(r)) out.push_back(r);
        return out;
    }

    T450Receiver rx;
    bool newRejects = false;
};

const std::string kSrc = "s:GP0001,n:1";

TEST_F(ReceiverTest, HeaderAndChecksumFaultsAreCountedPerDatagram) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool checksumBad;
        int headerErrors, checksumErrors, records, reason;
    };
    const std::string line = Line(kSrc, kGga);
    std::vector<uint8_t> noZero = Raw("UdPbC" + line);
    std::vector<uint8_t> binary = Raw(std::string("RaUdP\0", 6) + line);
    const Case cases[] = {
        {"header only", Raw(std::string("UdPbC\0", 6)), false, 0, 0, 0, 0},
        {"no zero byte", noZero, false, 1, 0, 1, 3},
        {"five bytes", Raw("UdPbC"), false, 1, 0, 1, 3},
        {"binary image header", binary, false, 1, 0, 1, 3},
        {"bad UDP checksum", Datagram({line}), true, 0, 1, 1, 4},
    };
    for (const Case& c : cases) {
        T450Receiver r;
        r.AddQueue(60004, "GP0001");
        r.StartCollectingRejected();
        bool flag = false;
        const int32_t len = static_cast<int32_t>(c.bytes.size());
        r.ProcessDatagram(60004, c.bytes.data(), len, 3, c.checksumBad, &flag);
        const nmea_error_counts& s = r.Statistics();
        EXPECT_EQ(s.udp_buffer_overflow, 3) << c.name;
        EXPECT_EQ(s.udp_header_error, c.headerErrors) << c.name;
        EXPECT_EQ(s.udp_checksum_error, c.checksumErrors) << c.name;
        EXPECT_EQ(s.forwarded + s.ignored, 0) << c.name;  // no line was looked at
        EXPECT_FALSE(r.QueueHasData(0)) << c.name;
        EXPECT_EQ(flag, c.records > 0) << c.name;
        nmea_rejected rec;
        if (c.records) {
            ASSERT_TRUE(r.PopRejected(rec)) << c.name;
            EXPECT_EQ(rec.reason, c.reason) << c.name;
            EXPECT_EQ(rec.line, std::string(c.bytes.begin(), c.bytes.end())) << c.name;
            EXPECT_EQ(rec.port, 60004);
        }
        EXPECT_FALSE(r.PopRejected(rec)) << c.name;
    }
    const int32_t len = 10;
    rx.ProcessDatagram(60004, nullptr, len, 5, false, nullptr);
    EXPECT_EQ(rx.Statistics().udp_buffer_overflow, 0);
}

TEST_F(ReceiverTest, LinesSplitOnAnyRunOfCrAndLf) {
    const std::string a = Line(kSrc, kGga), b = Line("s:HE0001,n:2", kHdt), c = Line(kSrc, kTxt);
    Feed(Raw(std::string("UdPbC\0", 6) + a + "\n" + b + "\r\r\n\n" + c));
    EXPECT_EQ(Drain(0), (std::vector<std::string>{Sentence(kGga), Sentence(kTxt)}));
    EXPECT_EQ(Drain(1), (std::vector<std::string>{Sentence(kHdt)}));
    EXPECT_EQ(rx.Statistics().forwarded, 1);
}

TEST_F(ReceiverTest, LineFaultsAreRecordedWithTheirReason) {
    rx.StartCollectingRejected();
    std::string badSum = Line(kSrc, kGga);
    badSum[badSum.size() - 1] = badSum.back() == '0' ? '1' : '0';
    const std::string untagged = Sentence(kHdt);
    Feed(Datagram({untagged, badSum, Line(kSrc, kTxt)}));
    const nmea_error_counts& s = rx.Statistics();
    EXPECT_EQ(s.tag_framing_error, 1);
    EXPECT_EQ(s.nmea_checksum_error, 1);
    EXPECT_EQ(s.forwarded, 1);  // the source matched, whatever became of its sentences
    EXPECT_EQ(s.ignored, 0);
    const auto rec = Rejected();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].reason, 7);
    EXPECT_EQ(rec[0].line, untagged);
    EXPECT_EQ(rec[1].reason, 11);
    EXPECT_EQ(rec[1].line, badSum);  // the line as received, TAG block included
    EXPECT_EQ(Drain(0), (std::vector<std::string>{Sentence(kTxt)}));
}

TEST_F(ReceiverTest, UnconfiguredSourceIsIgnoredWithoutLineChecks) {
    std::string bad = Line("s:XX0001,n:1", kGga);
    bad.back() = bad.back() == '0' ? '1' : '0';
    Feed(Datagram({Line("s:XX0001,n:1", kGga), bad}));
    EXPECT_EQ(rx.Statistics().ignored, 1);
    EXPECT_EQ(rx.Statistics().nmea_checksum_error, 0);
    Feed(Datagram({}));  // an empty body counts in neither
    EXPECT_EQ(rx.Statistics().ignored, 1);
    EXPECT_EQ(rx.Statistics().forwarded, 0);
}

TEST_F(ReceiverTest, GroupArrivingOutOfOrderIsRoutedInOrderWhenComplete) {
    const std::string t1 = "$GPTXT,03,01,01,FIRST", t2 = "$GPTXT,03,02,01,SECOND", t3 = "$GPTXT,03,03,01,THIRD";
    Feed(Datagram({Line("s:GP0001,n:1,g:1-3-7", t1)}));
    Feed(Datagram({Line("s:GP0001,n:2,g:3-3-7", t3)}));
    EXPECT_FALSE(rx.QueueHasData(0));
    Feed(Datagram({Line("s:GP0001,n:3,g:2-3-7", t2)}));
    EXPECT_EQ(Drain(0), (std::vector<std::string>{Sentence(t1), Sentence(t2), Sentence(t3)}));
    EXPECT_EQ(rx.OpenGroupCount(), 0u);
}

TEST_F(ReceiverTest, RepeatedGroupMemberCountsOnce) {
    const std::string t1 = "$GPTXT,02,01,01,ONE", t2 = "$GPTXT,02,02,01,TWO";
    Feed(Datagram({Line("s:GP0001,n:1,g:1-2-7", t1), Line("s:GP0001,n:2,g:1-2-7", t1)}));
    EXPECT_FALSE(rx.QueueHasData(0));
    Feed(Datagram({Line("s:GP0001,n:3,g:2-2-7", t2)}));
    EXPECT_EQ(Drain(0), (std::vector<std::string>{Sentence(t1), Sentence(t2)}));
}

TEST_F(ReceiverTest, InterruptedGroupIsAbortedAndRecorded) {
    rx.StartCollectingRejected();
    const std::string first = Line("s:GP0001,n:1,g:1-3-7", "$GPTXT,03,01,01,A");
    const std::string second = Line("s:GP0001,n:2,g:1-2-8", "$GPTXT,02,01,02,B");
    Feed(Datagram({first}));
    Feed(Datagram({second}));
    EXPECT_EQ(rx.Statistics().tag_content_error, 1);
    auto rec = Rejected();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].reason, 13);
    EXPECT_EQ(rec[0].line, first);
    EXPECT_TRUE(newRejects);

    // The second line opened a group of its own; an ungrouped line ends it.
    Feed(Datagram({Line(kSrc, kGga)}));
    EXPECT_EQ(rx.Statistics().tag_content_error, 2);
    rec = Rejected();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].line, second);
    EXPECT_EQ(Drain(0), (std::vector<std::string>{Sentence(kGga)}));
}

TEST_F(ReceiverTest, GroupOfOneAndIndependentSourcesAndPorts) {
    Feed(Datagram({Line("s:GP0001,n:1,g:1-1-5", kTxt)}));
    EXPECT_EQ(Drain(0).size(), 1u);

    rx.AddQueue(60003, "GP0001");  // resets all queues
    Feed(Datagram(
        {Line("s:GP0001,n:1,g:1-2-9", "$GPTXT,02,01,01,A"), Line("s:HE0001,n:2,g:1-2-9", "$HETXT,02,01,01,A")}));
    Feed(Datagram({Line("s:GP0001,n:3,g:1-2-9", "$GPTXT,02,01,01,C")}), 60003);
    EXPECT_EQ(rx.OpenGroupCount(), 3u);
    Feed(Datagram({Line("s:HE0001,n:4,g:2-2-9", "$HETXT,02,02,01,B")}));
    EXPECT_EQ(Drain(1).size(), 2u);
    EXPECT_FALSE(rx.QueueHasData(0));
    EXPECT_EQ(rx.Statistics().tag_content_error, 0);
}

TEST_F(ReceiverTest, ForwardingRequiresSourceAndLineCount) {
    rx.StartCollectingRejected();
    Feed(Datagram({Line("s:GP0001", kGga)}));  // no n:
    EXPECT_EQ(rx.Statistics().tag_content_error, 1);
    EXPECT_EQ(Rejected().front().reason, 9);

    Feed(Datagram({Line("s:GP0001,n:2,d:XX0002", kGga)}));  // for another station
    EXPECT_EQ(rx.Statistics().tag_content_error, 1);
    EXPECT_TRUE(Rejected().empty());
    EXPECT_FALSE(rx.QueueHasData(0));

    rx.allow_other_destination = true;
    Feed(Datagram({Line("s:GP0001,n:3,d:XX0002", kGga)}));
    EXPECT_TRUE(rx.QueueHasData(0));

    rx.allow_missing_group = false;  // TXT belongs in a group then
    Feed(Datagram({Line("s:GP0001,n:4", kTxt)}));
    EXPECT_EQ(rx.Statistics().tag_content_error, 2);
}

TEST_F(ReceiverTest, ScanModeListsEverySourceWithoutFeedingQueues) {
    rx.StartScan();
    rx.StartCollectingRejected();
    std::string bad = Line("s:XX0001,n:2", kHdt);
    bad.back() = bad.back() == '0' ? '1' : '0';
    Feed(Datagram({Line("s:XX0001,n:1", kGga), bad}), 60003);
    Feed(Datagram({Line(kSrc, kGga2)}));
    std::vector<nmea_message> data;
    rx.GetAvailableData(data);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_STREQ(data[0].tag.source, "XX0001");  // key "60003XX0001GPGGA" sorts first
    EXPECT_EQ(data[0].port, 60003);
    EXPECT_EQ(std::string(data[0].sentence), Sentence(kGga));  // without CR LF
    EXPECT_EQ(std::string(data[1].sentence), Sentence(kGga2));
    EXPECT_EQ(Rejected().size(), 1u);
    EXPECT_TRUE(rx.QueueHasData(0));
    EXPECT_FALSE(rx.QueueHasData(1));
    rx.StopScan();
    rx.GetAvailableData(data);
    EXPECT_EQ(data.size(), 2u);  // kept after the scan
    rx.ClearAvailableData();
    rx.GetAvailableData(data);
    EXPECT_TRUE(data.empty());
}

TEST_F(ReceiverTest, OutsideTrafficCannotGrowTheReceiverWithoutBound) {
    // A group whose total can never be reached is given up at the member bound.
    rx.StartCollectingRejected();
    for (size_t i = 0; i < T450Receiver::kMaxGroupMembers; ++i) {
        Feed(Datagram({Line("s:GP0001,n:1,g:1-9999-3", kTxt)}));
    }
    EXPECT_EQ(rx.OpenGroupCount(), 0u);
    EXPECT_EQ(rx.Statistics().tag_content_error, static_cast<int32_t>(T450Receiver::kMaxGroupMembers));

    // Rejected records wait for the window only up to their bound.
    rx.StopCollectingRejected();
    rx.StartCollectingRejected();
    for (size_t i = 0; i < T450Receiver::kMaxRejected + 10; ++i) Feed(Raw("junk"));
    EXPECT_EQ(Rejected().size(), T450Receiver::kMaxRejected);
    EXPECT_EQ(rx.RejectedOverflow(), 10u);

    // The available-data map takes new streams only up to its bound.
    rx.StartScan();
    for (size_t i = 0; i < T450Receiver::kMaxAvailable + 5; ++i) {
        char src[16];
        std::snprintf(src, sizeof src, "s:X%c%04zu,n:1", static_cast<char>('A' + i / 10000), i % 10000);
        Feed(Datagram({Line(src, kHdt)}), 60001);
    }
    std::vector<nmea_message> data;
    rx.GetAvailableData(data);
    EXPECT_EQ(data.size(), T450Receiver::kMaxAvailable);
}

TEST(ReceiverReason, FirstNonZeroCounterGivesTheReason) {
    nmea_error_counts c;
    EXPECT_EQ(T450Receiver::ReasonFromCounters(c), 99);
    c.nmea_checksum_error = 1;
    c.tag_syntax_error = 1;
    EXPECT_EQ(T450Receiver::ReasonFromCounters(c), 6);
    nmea_error_counts f;
    f.forwarded = 1;
    EXPECT_EQ(T450Receiver::ReasonFromCounters(f), 0);
}

TEST(ReceiverQueues, AddQueueChecksPortAndIdentifier) {
    T450Receiver rx;
    EXPECT_FALSE(rx.ClearQueues());
    EXPECT_FALSE(rx.AddQueue(60000, "GP0001"));
    EXPECT_FALSE(rx.AddQueue(60001, "GP001"));
    EXPECT_FALSE(rx.AddQueue(60001, nullptr));
    EXPECT_TRUE(rx.AddQueue(60017, "GP0001"));
    EXPECT_EQ(rx.QueueCount(), 1);
    char buf[100];
    int32_t n = 100;
    EXPECT_FALSE(rx.ReadQueue(1, buf, n));
    EXPECT_EQ(n, 100);  // an invalid index leaves the count alone
    EXPECT_FALSE(rx.QueueHasData(-1));
    EXPECT_TRUE(rx.ClearQueues());
    EXPECT_EQ(rx.QueueCount(), 0);
}

}  // namespace
