#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "net450/queue_setup.h"
#include "net450/t450_receiver.h"

using namespace net450;

namespace {

void Configure(SensorNetSlot& s, int32_t port, const char* sfi) {
    s.port = port;
    std::snprintf(s.sfi, sizeof s.sfi, "%s", sfi);
}

TEST(QueueSetup, OneQueuePerDistinctPairInSortedOrder) {
    std::array<SensorNetSlot, kSensorSlotCount> slots{};
    Configure(slots[0], 60004, "GP0001");
    Configure(slots[1], 60002, "AI0001");
    Configure(slots[2], 60004, "GP0001");  // shares the first queue
    Configure(slots[3], 60004, "GA0001");
    Configure(slots[4], 0, "GP0001");    // no network input
    Configure(slots[5], 60004, "GP01");  // identifier too short
    slots[6].queue_index = 7;            // stale value is cleared

    T450Receiver rx;
    rx.AddQueue(60009, "ZZ0001");
    std::string error;
    EXPECT_EQ(SetupReceiverQueues(rx, slots, error), 3);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(rx.Queue(0)->port(), 60002);
    EXPECT_STREQ(rx.Queue(1)->sfi(), "GA0001");
    EXPECT_STREQ(rx.Queue(2)->sfi(), "GP0001");
    EXPECT_EQ(slots[0].queue_index, 2);
    EXPECT_EQ(slots[1].queue_index, 0);
    EXPECT_EQ(slots[2].queue_index, 2);
    EXPECT_EQ(slots[3].queue_index, 1);
    EXPECT_EQ(slots[4].queue_index, -1);
    EXPECT_EQ(slots[5].queue_index, -1);
    EXPECT_EQ(slots[6].queue_index, -1);
}

TEST(QueueSetup, RefusedQueueIsReported) {
    std::array<SensorNetSlot, kSensorSlotCount> slots{};
    Configure(slots[0], 60004, "GP0001");
    Configure(slots[1], 5000, "GP0001");
    T450Receiver rx;
    std::string error;
    EXPECT_EQ(SetupReceiverQueues(rx, slots, error), -1);
    EXPECT_EQ(error, "Failed to add receiver queues from config.");
}

TEST(QueueSetup, OrderComparesIdentifierBytes) {
    EXPECT_TRUE((iec_queue_data{1, "AB", -1} < iec_queue_data{1, "ABC", -1}));
    EXPECT_TRUE((iec_queue_data{1, "ZZ", -1} < iec_queue_data{2, "AA", -1}));
    EXPECT_TRUE((iec_queue_data{1, "A\x7F", -1} < iec_queue_data{1, "A\x80", -1}));
    EXPECT_TRUE((iec_queue_data{1, "AB", 3} == iec_queue_data{1, "AB", -1}));
}

}  // namespace
