#pragma once

// Building the receiver queues from the sensor configuration: one queue per
// distinct (group port, source identifier) pair of the 30 sensor-function
// slots, with each slot told the index of its queue.

#include <cstdint>
#include <span>
#include <string>

namespace net450 {

class T450Receiver;

constexpr int kSensorSlotCount = 30;

// The network part of one sensor-function slot of the settings.
struct SensorNetSlot {
    int32_t port = 0;          // 0: the function takes no network input
    char sfi[7] = {};          // source identifier, 6 characters
    int32_t queue_index = -1;  // receiver queue of the function, -1 none
};

struct iec_queue_data {
    int32_t port = 0;
    std::string sfi;
    int32_t queue_index = -1;
};

// Order of the set-up list: by port, then by identifier bytes (a shorter one
// that is a prefix of the other first).
bool operator<(const iec_queue_data& a, const iec_queue_data& b);
bool operator==(const iec_queue_data& a, const iec_queue_data& b);

// Rebuilds the queues of `receiver` and writes each slot's queue index.
// Returns the queue count to publish, or -1 with `error` set to the text to
// report ("Failed to add receiver queues from config." or "Receiver queue SF
// sensor mapping failure.").
int32_t SetupReceiverQueues(T450Receiver& receiver, std::span<SensorNetSlot> sensorSlots, std::string& error);

}  // namespace net450
