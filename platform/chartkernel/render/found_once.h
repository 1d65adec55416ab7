#pragma once

// Values of many slots (one per feature of a prepared cell) worked out when
// first asked for, by whichever drawing thread asks: threads asking at once
// each work a value out, and the first to claim the slot keeps it, so every
// thread answers the same and none waits for another.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/chartkernel/large_block.h"

namespace chartkernel {

template <typename T>
class FoundOnce {
public:
    void Resize(size_t count) {
        state_ = std::make_unique<std::atomic<uint8_t>[]>(count);
        values_.assign(count, T{});
    }
    // A value known from the start, before any thread asks.
    void Set(size_t slot, const T& value) {
        values_[slot] = value;
        state_[slot].store(kMade, std::memory_order_relaxed);
    }
    // The slot's value; `find()` works it out when none is kept yet.
    template <typename Find>
    T Get(size_t slot, Find&& find) const {
        if (state_[slot].load(std::memory_order_acquire) == kMade) return values_[slot];
        const T value = find();
        uint8_t free = kFree;
        if (state_[slot].compare_exchange_strong(free, kClaimed, std::memory_order_acq_rel)) {
            values_[slot] = value;
            state_[slot].store(kMade, std::memory_order_release);
        }
        return value;
    }
    size_t Bytes() const { return values_.capacity() * (sizeof(T) + sizeof(uint8_t)); }

private:
    static constexpr uint8_t kFree = 0, kClaimed = 1, kMade = 2;
    std::unique_ptr<std::atomic<uint8_t>[]> state_;
    mutable LargeVector<T> values_;
};

}  // namespace chartkernel
