#include "net450/queue_setup.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "net450/t450_receiver.h"

namespace net450 {

namespace {

bool SlotConfigured(const SensorNetSlot& s) { return s.port != 0 && ::strnlen(s.sfi, sizeof s.sfi) == 6; }

}  // namespace

bool operator<(const iec_queue_data& a, const iec_queue_data& b) {
    if (a.port != b.port) return a.port < b.port;
    return a.sfi < b.sfi;  // std::string compares bytes as unsigned, shorter prefix first
}

bool operator==(const iec_queue_data& a, const iec_queue_data& b) { return a.port == b.port && a.sfi == b.sfi; }

int32_t SetupReceiverQueues(T450Receiver& receiver, std::span<SensorNetSlot> slots, std::string& error) {
    error.clear();
    try {
        for (SensorNetSlot& s : slots) s.queue_index = -1;
        receiver.ClearQueues();

        std::vector<iec_queue_data> list;
        for (const SensorNetSlot& s : slots) {
            if (SlotConfigured(s)) list.push_back({s.port, std::string(s.sfi, 6), -1});
        }
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());

        int32_t index = 0;
        for (iec_queue_data& d : list) {
            if (!receiver.AddQueue(d.port, d.sfi.c_str())) {
                error = "Failed to add receiver queues from config.";
                return -1;
            }
            d.queue_index = index++;
        }
        for (SensorNetSlot& s : slots) {
            if (!SlotConfigured(s)) continue;
            const iec_queue_data key{s.port, std::string(s.sfi, 6), -1};
            auto it = std::lower_bound(list.begin(), list.end(), key);
            if (it != list.end() && *it == key) s.queue_index = it->queue_index;
            if (s.queue_index == -1) {
                error = "Receiver queue SF sensor mapping failure.";
                return -1;
            }
        }
        return receiver.QueueCount();
    } catch (const std::exception&) {
        receiver.ClearQueues();
        error = "Failed to add receiver queues from config.";
        return -1;
    }
}

}  // namespace net450
