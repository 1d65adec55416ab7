#include <gtest/gtest.h>

#include "net450/network_groups.h"
#include "net450/t450_receiver.h"

using namespace net450;

namespace {

TEST(NetworkGroups, LookupTables) {
    EXPECT_STREQ(GroupName(60001), "MISC");
    EXPECT_STREQ(GroupName(60016), "USR8");
    EXPECT_STREQ(GroupName(60017), "");
    EXPECT_STREQ(GroupName(0), "");
    EXPECT_STREQ(GroupName(999), "");
    EXPECT_STREQ(GroupMulticastAddress(60010), "239.192.0.10");
    EXPECT_STREQ(GroupMulticastAddress(59999), "");
    EXPECT_STREQ(GroupPortName(60004), "60004");
    EXPECT_STREQ(GroupPortName(999), "99999");
    EXPECT_STREQ(GroupPortName(60000), "00000");
    EXPECT_STREQ(ReasonText(13), "Incomplete tag message group");
    EXPECT_STREQ(ReasonText(99), "Unknown error");
    EXPECT_STREQ(ReasonText(14), "");
}

TEST(NetworkGroups, FormatterTables) {
    struct Case {
        int32_t formatter;
        int32_t cls;
        bool latest;
    };
    const Case cases[] = {
        {40, 1, false},   // GSV
        {26, 1, true},    // DTM
        {34, 1, true},    // GGA
        {41, 0, true},    // HBT
        {115, 9, false},  // RRT
        {888, 8, false},  // proprietary
        {85, 5, false},   // TTM
        {90, 4, false},   // VDM
        {0, 0, false},   {777, 0, false}, {116, 0, false}, {-1, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SentenceClassOfIndex(c.formatter), c.cls) << c.formatter;
        EXPECT_EQ(IsLatestValueFormatterIndex(c.formatter), c.latest) << c.formatter;
    }
}

TEST(NetworkGroups, CaptureFilterNamesTheQueuedGroups) {
    T450Receiver rx;
    EXPECT_EQ(BuildCaptureFilter(rx, false), "");
    rx.AddQueue(60004, "GP0001");
    rx.AddQueue(60002, "AI0001");
    rx.AddQueue(60002, "AI0002");
    EXPECT_EQ(BuildCaptureFilter(rx, false),
              "ip and udp and ( ( dst port 60002 and dst host 239.192.0.2 ) or "
              "( dst port 60004 and dst host 239.192.0.4 ) )");

    const std::string all = BuildCaptureFilter(rx, true);
    EXPECT_EQ(all.rfind("ip and udp and ( ( dst port 60001 and dst host 239.192.0.1 ) or ", 0), 0u);
    EXPECT_NE(all.find("or ( dst port 60016 and dst host 239.192.0.16 ) )"), std::string::npos);
    rx.StartScan();
    EXPECT_EQ(BuildCaptureFilter(rx, false), all);

    T450Receiver outside;
    outside.AddQueue(60004, "GP0001");
    outside.AddQueue(60017, "GP0001");
    EXPECT_EQ(BuildCaptureFilter(outside, false), "");
}

}  // namespace
