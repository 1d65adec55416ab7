#pragma once
// One rule slot per S-57 object class the chart display may show or hide on
// its own: 0 no rule, -1 hide, 1 show. A plain value, copied whole.
#include <cstdint>

namespace chart::manager {

class ObjectClassFilter {
public:
    static constexpr int32_t kSlots = 227;

    ObjectClassFilter() { Clear(); }
    // Slots 1..227 to 0 (the sink keeps its value).
    void Clear();
    // The writable slot of the code; the sink for a code without a slot.
    int32_t& SlotOf(int32_t code);
    // 0 for a code without a slot.
    int32_t Get(int32_t code) const;
    bool IsAnySet() const;
    // Slot number 1..227 of a code, 0 when it has none.
    static int32_t SlotNumber(int32_t code);

private:
    int32_t sink_ = 0;
    int32_t slots_[kSlots + 1] = {};  // [0] unused
};

}  // namespace chart::manager
