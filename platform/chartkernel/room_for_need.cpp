#include "platform/chartkernel/room_for_need.h"

#include <algorithm>

namespace chartkernel {

RoomForNeed::RoomForNeed(size_t floorBytes, size_t ceilingBytes)
    : floor_(floorBytes), ceiling_(std::max(floorBytes, ceilingBytes)), room_(floorBytes) {}

size_t RoomForNeed::roomFor(size_t need) const { return std::clamp(need * 2, floor_, ceiling_); }

void RoomForNeed::Note(size_t bytes) {
    passNeed_ += bytes;
    room_ = std::max(room_, roomFor(passNeed_));
}

void RoomForNeed::BeginPass() {
    if (passNeed_ != 0) {
        lastNeeds_[lastNeedAt_] = passNeed_;
        lastNeedAt_ = (lastNeedAt_ + 1) % lastNeeds_.size();
    }
    passNeed_ = 0;
    lastLargest_ = *std::max_element(lastNeeds_.begin(), lastNeeds_.end());
    room_ = roomFor(lastLargest_);
}

}  // namespace chartkernel
