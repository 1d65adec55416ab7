#include "chart/manager/object_class_filter.h"

namespace chart::manager {

int32_t ObjectClassFilter::SlotNumber(int32_t code) {
    struct Range {
        int32_t first, last, slot;
    };
    static constexpr Range kRanges[] = {{1, 163, 1},         {300, 312, 164},     {400, 402, 177},
                                        {500, 504, 180},     {17000, 17018, 185}, {17050, 17065, 204},
                                        {53351, 53355, 220}, {53357, 53358, 225}, {54000, 54000, 227}};
    for (const Range& r : kRanges)
        if (code >= r.first && code <= r.last) return r.slot + (code - r.first);
    return 0;
}

void ObjectClassFilter::Clear() {
    for (int32_t i = 1; i <= kSlots; ++i) slots_[i] = 0;
}

int32_t& ObjectClassFilter::SlotOf(int32_t code) {
    const int32_t slot = SlotNumber(code);
    return slot ? slots_[slot] : sink_;
}

int32_t ObjectClassFilter::Get(int32_t code) const {
    const int32_t slot = SlotNumber(code);
    return slot ? slots_[slot] : 0;
}

bool ObjectClassFilter::IsAnySet() const {
    for (int32_t i = 1; i <= kSlots; ++i)
        if (slots_[i] != 0) return true;
    return false;
}

}  // namespace chart::manager
