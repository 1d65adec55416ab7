#pragma once

// On/off state of the S-52 viewing groups as the kernel's filter holds it.
// Groups outside 10000..39999 are always on.

#include <cstdint>
#include <vector>

namespace chartkernel {

class ViewingGroupSet {
public:
    // How far a switch reaches.
    enum Mode : int32_t {
        kSingle = 0,  // the group alone
        kDecade = 1,  // the group and every group numbered under it: 27000 -> 27000..27999
        kAll = 4,     // every group, whatever the id
    };

    ViewingGroupSet();

    // Every group on again.
    void Reset();
    // False for an unknown mode or, in single and decade modes, an id outside
    // the kernel's range.
    bool Switch(bool on, int32_t group, int32_t mode);
    bool IsOn(int32_t group) const;
    // A digest of the whole state (equal states, equal digests).
    uint64_t Digest() const;

    static constexpr int32_t kFirstGroup = 10000;
    static constexpr int32_t kLastGroup = 39999;

private:
    std::vector<uint8_t> on_;
};

}  // namespace chartkernel
