#pragma once

// A 64-bit digest of words (FNV-1a over whole words): equal inputs give
// equal digests, for cache keys and for telling whether what is drawn changed.

#include <cstdint>
#include <cstring>

namespace chartkernel {

class Digest {
public:
    void Mix(uint64_t v) { h_ = (h_ ^ v) * 1099511628211ull; }
    void MixDouble(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        Mix(bits);
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace chartkernel
