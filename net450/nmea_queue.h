#pragma once

// The sentences of one (group port, source identifier) pair waiting for the
// sensor input: a fixed ring of 1024 slots, so storing and reading allocate
// nothing. Sentences of the latest-value formatters, TTM per target and
// VDM/VDO per station replace a pending one instead of queueing behind it.

#include <array>
#include <cstdint>

#include "net450/nmea_message.h"

namespace net450 {

struct NmeaQueueSlot {
    int32_t formatter_index = 0;
    int32_t talker_index = 0;
    char sentence[kSentenceBufferSize] = {};
};

class NmeaQueue {
public:
    static constexpr int kSlots = 1024;  // holds at most kSlots - 1 sentences
    // Buffers smaller than this can never take a sentence.
    static constexpr int32_t kMinReadBuffer = kSentenceBufferSize;

    NmeaQueue(int32_t port, const char* sfi);

    void Reset();
    bool Matches(const nmea_message& message) const;
    // Stores the sentence (or replaces a pending one). False when it is not
    // for this queue, or when the queue is full (overflow is then set).
    bool Put(const nmea_message& message, bool& overflow);
    bool HasData() const { return read_ != write_; }
    // Whole sentences, in total fewer than n bytes; n becomes the bytes
    // delivered and the buffer stays zero-terminated.
    bool Read(char* buffer, int32_t& n);
    // The oldest sentence alone, with its formatter index.
    bool ReadOne(int32_t& formatterIndex, char* buffer, int32_t& n);

    int32_t port() const { return port_; }
    const char* sfi() const { return sfi_; }
    int Pending() const { return (write_ - read_ + kSlots) % kSlots; }

private:
    static int NextIndex(int i) { return (i + 1) % kSlots; }

    int32_t port_;
    char sfi_[7];
    std::array<NmeaQueueSlot, kSlots> slots_;
    int read_ = 0;
    int write_ = 0;
};

// True when a and b agree at every position from..to-1 (to must lie inside both).
bool SameColumns(const char* a, const char* b, int from, int to);

}  // namespace net450
