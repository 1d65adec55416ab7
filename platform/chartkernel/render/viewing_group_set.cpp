#include "platform/chartkernel/render/viewing_group_set.h"

#include <algorithm>

#include "platform/chartkernel/render/digest.h"

namespace chartkernel {

ViewingGroupSet::ViewingGroupSet() : on_(kLastGroup - kFirstGroup + 1, 1) {}

void ViewingGroupSet::Reset() { std::fill(on_.begin(), on_.end(), uint8_t{1}); }

bool ViewingGroupSet::Switch(bool on, int32_t group, int32_t mode) {
    const uint8_t v = on ? 1 : 0;
    if (mode == kAll) {
        std::fill(on_.begin(), on_.end(), v);
        return true;
    }
    if (group < kFirstGroup || group > kLastGroup) return false;
    if (mode == kSingle) {
        on_[static_cast<size_t>(group - kFirstGroup)] = v;
        return true;
    }
    if (mode == kDecade) {
        int32_t span = 1;
        while (group % (span * 10) == 0 && span < 10000) span *= 10;
        const int32_t last = std::min(kLastGroup, group + span - 1);
        std::fill(on_.begin() + (group - kFirstGroup), on_.begin() + (last - kFirstGroup) + 1, v);
        return true;
    }
    return false;
}

bool ViewingGroupSet::IsOn(int32_t group) const {
    if (group < kFirstGroup || group > kLastGroup) return true;
    return on_[static_cast<size_t>(group - kFirstGroup)] != 0;
}

uint64_t ViewingGroupSet::Digest() const {
    chartkernel::Digest d;
    for (size_t i = 0; i < on_.size(); ++i)
        if (!on_[i]) d.Mix(i);
    return d.Value();
}

}  // namespace chartkernel
