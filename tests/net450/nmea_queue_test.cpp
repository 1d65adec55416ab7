#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datagram_builder.h"
#include "net450/nmea_queue.h"
#include "net450/t450_receiver.h"

using namespace net450;

using nmea::nmea_error_counts;
using nmea::ValidateNmeaSentence;

using namespace net450test;

namespace {

// A message as the receiver hands it to a queue: validated sentence with CR LF.
nmea_message Msg(const std::string& body, int32_t port = 60001, const char* sfi = "GP0001") {
    nmea_message m;
    nmea_error_counts counts;
    const std::string s = Sentence(body);
    std::string buf = s;
    EXPECT_TRUE(ValidateNmeaSentence(buf.c_str(), buf.data(), m.info, counts)) << s;
    std::snprintf(m.sentence, sizeof m.sentence, "%s\r\n", s.c_str());
    std::strcpy(m.tag.source, sfi);
    m.port = port;
    return m;
}

std::string ReadAll(NmeaQueue& q) {
    std::string all;
    char buf[1023];
    int32_t n = sizeof buf;
    while (q.Read(buf, n)) {
        all.append(buf, static_cast<size_t>(n));
        n = sizeof buf;
    }
    return all;
}

TEST(NmeaQueue, HoldsAtMost1023AndCountsTheRest) {
    T450Receiver rx;
    rx.AddQueue(60001, "GP0001");
    const nmea_message m = Msg(kTxt);
    for (int i = 0; i < 1023; ++i) rx.RouteSentence(m);
    EXPECT_EQ(rx.Statistics().out_buffer_overflow, 0);
    rx.RouteSentence(m);
    EXPECT_EQ(rx.Statistics().out_buffer_overflow, 1);
    EXPECT_EQ(rx.Queue(0)->Pending(), 1023);

    // A latest-value sentence still replaces its pending one in a full queue.
    T450Receiver full;
    full.AddQueue(60001, "GP0001");
    full.RouteSentence(Msg(kGga));
    for (int i = 0; i < 1022; ++i) full.RouteSentence(m);
    full.RouteSentence(Msg(kGga2));
    EXPECT_EQ(full.Statistics().out_buffer_overflow, 0);
    char buf[100];
    int32_t n = sizeof buf, f = 0;
    ASSERT_TRUE(full.ReadQueueSentence(0, f, buf, n));
    EXPECT_EQ(std::string(buf), Sentence(kGga2) + "\r\n");
    EXPECT_EQ(f, 34);
}

TEST(NmeaQueue, LatestValueReplacesInPlace) {
    NmeaQueue q(60001, "GP0001");
    bool overflow = false;
    q.Put(Msg(kGga), overflow);
    q.Put(Msg(kTxt), overflow);
    q.Put(Msg("$IIGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), overflow);  // other talker
    q.Put(Msg(kGga2), overflow);
    q.Put(Msg(kTtm1), overflow);
    q.Put(Msg(kTtm2), overflow);
    q.Put(Msg(kTtm1b), overflow);
    EXPECT_FALSE(overflow);
    const std::string expected = Sentence(kGga2) + "\r\n" + Sentence(kTxt) + "\r\n" +
                                 Sentence("$IIGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") + "\r\n" +
                                 Sentence(kTtm1b) + "\r\n" + Sentence(kTtm2) + "\r\n";
    EXPECT_EQ(ReadAll(q), expected);
}

TEST(NmeaQueue, VdmReplacesOnlyTheSameStation) {
    const std::string a = "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0";
    const std::string a2 = "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL2ABC,0";  // same first columns
    const std::string b = "!AIVDM,1,1,,A,13bEOK?P00PD2wVMdLDRhgvL289?,0";   // other MMSI
    NmeaQueue q(60001, "GP0001");
    bool overflow = false;
    q.Put(Msg(a), overflow);
    q.Put(Msg(b), overflow);
    q.Put(Msg(a2), overflow);
    EXPECT_EQ(ReadAll(q), Sentence(a2) + "\r\n" + Sentence(b) + "\r\n");
    EXPECT_TRUE(SameColumns("abcdefgh", "abcdefgX", 0, 6));
    EXPECT_FALSE(SameColumns("abcdefgh", "abcdefgX", 0, 8));  // to must lie inside both
    EXPECT_FALSE(SameColumns("abc", "abc", 2, 2));
}

TEST(NmeaQueue, BatchReadDeliversWholeSentencesBelowTheCount) {
    NmeaQueue q(60001, "GP0001");
    bool overflow = false;
    // 40-byte sentences with their checksum and CR LF.
    nmea_message m = Msg("$GPTXT,01,01,02,ANTENNA OK LOOP 123");
    ASSERT_EQ(std::strlen(m.sentence), 40u);
    for (int i = 0; i < 30; ++i) q.Put(m, overflow);

    char buf[1023];
    int32_t n = 82;
    EXPECT_FALSE(q.Read(buf, n));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(q.Pending(), 30);

    n = 1023;
    ASSERT_TRUE(q.Read(buf, n));
    EXPECT_EQ(n, 1000);
    EXPECT_EQ(buf[1000], '\0');
    n = 1023;
    ASSERT_TRUE(q.Read(buf, n));
    EXPECT_EQ(n, 200);
    n = 1023;
    EXPECT_FALSE(q.Read(buf, n));
    EXPECT_FALSE(q.Read(nullptr, n));
}

TEST(NmeaQueue, RefusesOtherPairs) {
    NmeaQueue q(60001, "GP0001");
    bool overflow = false;
    EXPECT_FALSE(q.Put(Msg(kGga, 60002), overflow));
    EXPECT_FALSE(q.Put(Msg(kGga, 60001, "GP0002"), overflow));
    EXPECT_FALSE(q.HasData());
    NmeaQueue odd(60001, "TOOLONG");
    EXPECT_STREQ(odd.sfi(), "XXXXXX");
}

}  // namespace
