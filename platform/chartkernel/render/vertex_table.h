#pragma once

// A small open-addressing table from integer keys to values, for the
// per-vertex lookups of cell preparation. A cell has hundreds of thousands
// of vertices, each used by several shapes along shared edges; a node-based
// map spends more on its allocations, and on the fresh memory they touch,
// than on the work it serves. Two flat arrays instead, sized for the keys
// expected (growing if more arrive); a slot is free while it holds the
// value `empty`, which is never stored.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/chartkernel/large_block.h"

namespace chartkernel {

template <typename Key, typename Value>
class VertexTable {
public:
    VertexTable(size_t expected, Value empty) : empty_(empty) { resize(capacityFor(expected)); }

    // The value of a key, or nullptr when it has none.
    Value* find(Key key) {
        const size_t at = slotOf(key);
        return values_[at] == empty_ ? nullptr : &values_[at];
    }
    // Adds a key that has no value yet.
    void add(Key key, Value value) {
        if ((size_ + 1) * 4 > keys_.size() * 3) resize(keys_.size() * 2);
        const size_t at = slotOf(key);
        keys_[at] = key;
        values_[at] = value;
        ++size_;
    }

private:
    static size_t capacityFor(size_t expected) {
        size_t c = 64;
        while (c * 3 < expected * 4) c *= 2;
        return c;
    }
    void resize(size_t capacity) {
        LargeVector<Key> keys = std::move(keys_);
        LargeVector<Value> values = std::move(values_);
        keys_.assign(capacity, Key{});
        values_.assign(capacity, empty_);
        shift_ = 64;
        for (size_t c = capacity; c > 1; c /= 2) --shift_;
        for (size_t i = 0; i < values.size(); ++i)
            if (!(values[i] == empty_)) {
                const size_t at = slotOf(keys[i]);
                keys_[at] = keys[i];
                values_[at] = values[i];
            }
    }
    // The key's slot, or the free one where it would go: linear probing from
    // a Fibonacci hash (its top bits).
    size_t slotOf(Key key) const {
        const size_t mask = keys_.size() - 1;
        size_t at = static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
        while (!(values_[at] == empty_) && keys_[at] != key) at = (at + 1) & mask;
        return at;
    }

    Value empty_;
    // Large tables are filled in at once (see large_block.h).
    LargeVector<Key> keys_;
    LargeVector<Value> values_;
    size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace chartkernel
