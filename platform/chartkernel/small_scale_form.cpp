#include "platform/chartkernel/small_scale_form.h"

#include <algorithm>

namespace chartkernel {
namespace {

// The features drawn from whatever the scale: what the portrayal reads
// around the drawn ones.
bool KeptWhateverTheScale(uint16_t code) {
    return code == objclass::DEPARE || code == objclass::DRGARE || code == objclass::DEPCNT ||
           code == objclass::LIGHTS || code == objclass::M_COVR;
}

}  // namespace

uint32_t SmallFormScale(uint32_t compilationScale, uint32_t displayScale) {
    if (compilationScale == 0 || displayScale / kSmallFormFactor < compilationScale) return 0;
    uint32_t scale = 1;
    while (scale <= displayScale / 2) scale *= 2;
    return scale;
}

namespace {

// SCAMIN hides it at the form's scale and every smaller one.
bool HiddenInForm(const Feature& f, uint32_t formScale) {
    return f.scamin > 0 && static_cast<uint32_t>(f.scamin) < formScale && !KeptWhateverTheScale(f.classCode);
}

// The form's features from the cell's, copied or moved; counted first, so
// that each goes over once, not again as the list grows.
template <typename Cell>
CellDataPtr FormOf(Cell& cell, uint32_t formScale) {
    auto form = std::make_shared<CellData>();
    form->info = cell.info;
    form->coverage = cell.coverage;
    form->features.reserve(static_cast<size_t>(std::count_if(
        cell.features.begin(), cell.features.end(), [&](const Feature& f) { return !HiddenInForm(f, formScale); })));
    for (auto& f : cell.features)
        if (!HiddenInForm(f, formScale)) form->features.push_back(std::move(f));
    return form;
}

}  // namespace

CellDataPtr SmallScaleFormOf(const CellData& cell, uint32_t formScale) { return FormOf(cell, formScale); }

CellDataPtr SmallScaleFormOf(CellDataPtr cell, uint32_t formScale) {
    if (!cell) return nullptr;
    if (cell.use_count() != 1) return FormOf(*cell, formScale);
    // The only holder of a cell made as any other (never a const object):
    // it goes with this call, so what it has is the form's to take.
    return FormOf(const_cast<CellData&>(*cell), formScale);
}

uint64_t CellBytes(const CellData& cell) {
    uint64_t bytes = sizeof(CellData);
    for (const Feature& f : cell.features) {
        bytes += sizeof(Feature) + f.acronym.capacity() + f.points.capacity() * sizeof(GeoPoint) +
                 f.partSizes.capacity() * sizeof(uint32_t) + f.ringFlags.capacity() +
                 f.soundings.capacity() * sizeof(SoundingPoint) + f.parts.capacity() * sizeof(GUID);
        for (const FeatureAttribute& a : f.attributes)
            bytes += sizeof(FeatureAttribute) + a.value.text.capacity() + a.value.list.capacity() * sizeof(int32_t);
    }
    for (const auto& ring : cell.coverage) bytes += ring.capacity() * sizeof(GeoPoint);
    return bytes;
}

}  // namespace chartkernel
