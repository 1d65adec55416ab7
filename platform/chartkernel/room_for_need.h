#pragma once

// The room of a cache that follows what the view needs: twice the bytes
// the largest of the last drawing passes and the one under way needed, no
// less than a floor and no more than a ceiling, both fixed (they depend on
// nothing of the machine's). Twice, so that a look elsewhere and back (a
// harbour and the overview) finds the first view still kept. A pass that
// needed nothing (a drawing of overlays alone) says nothing of the view.
// Not locked: its cache's lock guards it.

#include <algorithm>
#include <array>
#include <cstddef>

namespace chartkernel {

class RoomForNeed {
public:
    static constexpr size_t kPassesRemembered = 8;

    RoomForNeed(size_t floorBytes, size_t ceilingBytes);

    // The pass under way needs these bytes too: the room grows at once.
    void Note(size_t bytes);
    // A new pass starts: the room follows the needs of the last passes.
    void BeginPass();
    size_t Room() const { return room_; }
    size_t Ceiling() const { return ceiling_; }
    size_t PassNeed() const { return passNeed_; }
    // The largest need of the last passes and the one under way.
    size_t LargestNeed() const { return std::max(passNeed_, lastLargest_); }

private:
    size_t roomFor(size_t need) const;

    size_t floor_, ceiling_;
    size_t room_;
    size_t passNeed_ = 0;
    std::array<size_t, kPassesRemembered> lastNeeds_{};
    size_t lastNeedAt_ = 0;
    size_t lastLargest_ = 0;
};

}  // namespace chartkernel
