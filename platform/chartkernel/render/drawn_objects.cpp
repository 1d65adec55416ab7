// The objects a list's items were drawn for: its own, and those of kept
// lists it refers to (AddKept) instead of copying them.

#include <algorithm>
#include <stdexcept>

#include "platform/chartkernel/render/display_items.h"

namespace chartkernel {

DisplayItems::ObjectBases DisplayItems::takeObjects(DisplayItems& other) {
    const ObjectBases bases{static_cast<uint32_t>(objects_.size()), referredObjects_};
    if (uint64_t{referredObjects_} + other.referredObjects_ >= kReferredObject)
        throw std::length_error("DisplayItems: too many kept objects");
    if (!other.objects_.empty()) {
        ObjectList& own = objects_.Own();
        own.insert(own.end(), other.objects_.begin(), other.objects_.end());
    }
    for (ObjectRun run : other.objectRuns_) {
        run.first += bases.referred;
        objectRuns_.push_back(run);
    }
    referredObjects_ += other.referredObjects_;
    heldObjects_.insert(heldObjects_.end(), other.heldObjects_.begin(), other.heldObjects_.end());
    return bases;
}

DrawnObject DisplayItems::ObjectOf(uint32_t index) const {
    if (!(index & kReferredObject)) return index < objects_.size() ? objects_[index] : DrawnObject{};
    const uint32_t at = index & ~kReferredObject;
    auto run = std::upper_bound(objectRuns_.begin(), objectRuns_.end(), at,
                                [](uint32_t i, const ObjectRun& r) { return i < r.first; });
    if (run == objectRuns_.begin()) return {};
    --run;
    if (at - run->first >= run->count) return {};
    DrawnObject object = run->objects[at - run->first];
    object.database = run->database;
    return object;
}

DisplayItems::ObjectList DisplayItems::Objects() const {
    ObjectList all;
    all.reserve(ObjectCount());
    ForEachObject([&all](uint32_t, const DrawnObject& object) { all.push_back(object); });
    return all;
}

}  // namespace chartkernel
