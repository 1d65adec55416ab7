#include "platform/chartkernel/small_scale_form.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/chartkernel/danger_surroundings.h"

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

// Attributes no drawing reads: where the data came from, and SCAMIN, which
// the feature carries as a number.
bool DrawingReads(uint16_t code) {
    return code != attr::SORDAT && code != attr::SORIND && code != attr::RECDAT && code != attr::RECIND &&
           code != attr::SCAMIN;
}

// A kept feature's attributes as the form keeps them, in room of their
// exact size, taken from `from`: its own or those a decoding read beside it.
void TakeDrawnAttributes(Feature& f, std::vector<FeatureAttribute>& from) {
    const auto drawn = [](const FeatureAttribute& a) { return DrawingReads(a.code); };
    const size_t keeps = static_cast<size_t>(std::count_if(from.begin(), from.end(), drawn));
    if (&from == &f.attributes && keeps == from.size()) return;
    std::vector<FeatureAttribute> kept;
    kept.reserve(keeps);
    for (FeatureAttribute& a : from)
        if (drawn(a)) kept.push_back(std::move(a));
    f.attributes = std::move(kept);
}

// SCAMIN hides it at the form's scale and every smaller one.
bool HiddenInForm(uint16_t classCode, int32_t scamin, uint32_t formScale) {
    return scamin > 0 && static_cast<uint32_t>(scamin) < formScale && !KeptWhateverTheScale(classCode);
}

// A part's points snapped to the step, repeats dropped; false (and the
// points left alone) when too little would be left of it: a ring or line
// smaller than the step is drawn as it is.
bool SnapPart(const GeoPoint* in, uint32_t n, bool area, uint32_t step, std::vector<GeoPoint>& out) {
    const size_t start = out.size();
    // Rounded to the nearest multiple in unsigned arithmetic: longitudes
    // wrap across 180 degrees as the units do (the step divides 2^32).
    auto snap = [step](int32_t v) { return static_cast<int32_t>((static_cast<uint32_t>(v) + step / 2) & ~(step - 1)); };
    if (n == 0) return false;
    // Each point is written at the next place, which it keeps only where it
    // differs from the one before (the last kept or its like): whether it
    // does is chance, and a branch on it cost more than the snapping. The
    // one before is compared as snapped, not read back from where it went.
    out.resize(start + n);
    GeoPoint* o = out.data() + start;
    int32_t lon = snap(in[0].lon), lat = snap(in[0].lat);
    o[0] = GeoPoint{lon, lat};
    size_t m = 1;
    for (uint32_t k = 1; k < n; ++k) {
        const int32_t x = snap(in[k].lon), y = snap(in[k].lat);
        o[m] = GeoPoint{x, y};
        m += static_cast<size_t>((x != lon) | (y != lat));
        lon = x;
        lat = y;
    }
    out.resize(start + m);
    // A ring keeps its closing point: three corners and the closing one.
    if (m >= (area ? 4u : 2u)) return true;
    out.resize(start);
    return false;
}

// The form's lines and areas no finer than its scales show: points within a
// fiftieth of a millimetre at the form's scale (an eighth of a fine
// screen's pixel, less at every smaller scale the form serves) are one. A
// harbour cell's depth areas shown at an overview keep fewer of
// their points, which every visit of a new scale prepares. Neighbours that
// share an edge keep sharing it: the same point snaps the same way in both.
// The coverage is kept exactly (which cell shows where).
// `in`: the object's points, its own or those a decoding read beside it;
// f.points takes the result in room of its exact size (the form is kept).
void ShapeForForm(Feature& f, uint32_t formScale, const std::vector<GeoPoint>& in) {
    const bool own = &in == &f.points;
    auto asRead = [&] {
        if (!own) f.points.assign(in.begin(), in.end());
    };
    if ((f.kind != GeometryKind::Line && f.kind != GeometryKind::Area) || f.classCode == objclass::M_COVR)
        return asRead();
    // The step in units of 2^32 per turn (some 9.3 mm each along a meridian), a power of two.
    const double units = formScale * 2e-5 / 0.0093;
    if (!(units >= 2.0)) return asRead();
    uint32_t step = 1;
    while (step <= units / 2 && step < (1u << 20)) step *= 2;
    const bool area = f.kind == GeometryKind::Area;
    // Per thread, so that their room serves every object of every form it makes.
    thread_local std::vector<GeoPoint> points;
    thread_local std::vector<uint32_t> sizes;
    points.clear();
    sizes.clear();
    const uint32_t total = static_cast<uint32_t>(in.size());
    const uint32_t single[] = {total};
    const uint32_t* parts = f.partSizes.empty() ? single : f.partSizes.data();
    const size_t partCount = f.partSizes.empty() ? 1 : f.partSizes.size();
    uint32_t at = 0;
    for (size_t i = 0; i < partCount; ++i) {
        const uint32_t n = std::min<uint32_t>(parts[i], total - at);
        const size_t before = points.size();
        if (!SnapPart(in.data() + at, n, area, step, points))
            points.insert(points.end(), in.begin() + at, in.begin() + at + n);
        sizes.push_back(static_cast<uint32_t>(points.size() - before));
        at += n;
    }
    // Where no point merged, the points stay as they were.
    if (points.size() == in.size()) {
        asRead();
    } else {
        f.points = std::vector<GeoPoint>(points.begin(), points.end());
        // As many parts as before: their sizes go where the old ones were.
        if (!f.partSizes.empty()) std::copy(sizes.begin(), sizes.end(), f.partSizes.begin());
    }
    // The room of an object far larger than most goes back.
    if (points.capacity() > (size_t{1} << 18)) std::vector<GeoPoint>().swap(points);
}

// The depth areas and the dangers, which keep their exact shape until the
// water around each danger is found on the cell's own areas (FinishForm).
bool ShapedLast(const Feature& f) {
    if (f.kind != GeometryKind::Line && f.kind != GeometryKind::Area) return false;
    return f.classCode == objclass::DEPARE || f.classCode == objclass::DRGARE || MarkFollowsWaterAround(f.classCode);
}

// What the form's features make together: each danger carries the depth
// around it as the whole cell finds it, whatever the snapping does to the
// areas; then those shaped last take their shape.
void FinishForm(CellData& form, uint32_t formScale) {
    NoteDepthsAroundDangers(form);
    for (Feature& f : form.features)
        if (ShapedLast(f)) ShapeForForm(f, formScale, f.points);
}

// The form's features from the cell's, copied or moved; counted first, so
// that each goes over once, not again as the list grows.
template <typename Cell>
CellDataPtr FormOf(Cell& cell, uint32_t formScale, bool everyFeature, uint32_t* leftOut) {
    auto form = std::make_shared<CellData>();
    form->info = cell.info;
    form->coverage = cell.coverage;
    auto kept = [&](const Feature& f) { return everyFeature || !HiddenInForm(f.classCode, f.scamin, formScale); };
    size_t keeps = 0;
    uint32_t largestLeftOut = 0;
    for (const Feature& f : cell.features) {
        if (kept(f))
            ++keeps;
        else
            largestLeftOut = std::max(largestLeftOut, static_cast<uint32_t>(f.scamin));
    }
    if (leftOut) *leftOut = largestLeftOut;
    form->features.reserve(keeps);
    for (auto& f : cell.features)
        if (kept(f)) {
            form->features.push_back(std::move(f));
            Feature& kept = form->features.back();
            TakeDrawnAttributes(kept, kept.attributes);
            if (!ShapedLast(kept)) ShapeForForm(kept, formScale, kept.points);
        }
    FinishForm(*form, formScale);
    return form;
}

}  // namespace

CellDataPtr SmallScaleFormOf(const CellData& cell, uint32_t formScale, bool everyFeature, uint32_t* leftOut) {
    return FormOf(cell, formScale, everyFeature, leftOut);
}

CellDataPtr SmallScaleFormOf(CellDataPtr cell, uint32_t formScale, bool everyFeature, uint32_t* leftOut) {
    if (leftOut) *leftOut = 0;
    if (!cell) return nullptr;
    if (cell.use_count() != 1) return FormOf(*cell, formScale, everyFeature, leftOut);
    // The only holder of a cell made as any other (never a const object):
    // it goes with this call, so what it has is the form's to take.
    return FormOf(const_cast<CellData&>(*cell), formScale, everyFeature, leftOut);
}

SmallFormSieve::SmallFormSieve(uint32_t formScale, bool everyFeature)
    : formScale_(formScale), everyFeature_(everyFeature) {}

bool SmallFormSieve::Keeps(uint16_t classCode, int32_t scamin) const {
    if (everyFeature_ || !HiddenInForm(classCode, scamin, formScale_)) return true;
    leftOut_ = std::max(leftOut_, static_cast<uint32_t>(scamin));
    return false;
}

void SmallFormSieve::Shape(Feature& f, std::vector<GeoPoint>& points,
                           std::vector<FeatureAttribute>& attributes) const {
    TakeDrawnAttributes(f, attributes);
    if (ShapedLast(f))
        f.points.assign(points.begin(), points.end());
    else
        ShapeForForm(f, formScale_, points);
}

void SmallFormSieve::Finish(CellData& cell) const { FinishForm(cell, formScale_); }

bool SmallFormServes(uint32_t formScale, uint32_t leftOut, uint32_t displayScale) {
    if (displayScale >= formScale) return true;
    return displayScale >= formScale / 2 && displayScale > leftOut;
}

namespace {

// What the heap holds for a block of `bytes`: its header and rounding
// with it (a 64-bit glibc chunk: 8 bytes more, in steps of 16, 32 at
// least). A form's many small features hold a block for each of their
// few points, part sizes and attributes, which their bytes alone leave
// out (some 60 kB of a harbour cell's 1.4 MB form).
uint64_t Block(uint64_t bytes) { return bytes == 0 ? 0 : std::max<uint64_t>(32, (bytes + 8 + 15) & ~uint64_t{15}); }

template <typename T>
uint64_t Block(const std::vector<T>& v) {
    return Block(v.capacity() * sizeof(T));
}

// A text short enough to be held inside the string itself (most attribute
// values: "3", "1,3", "10.9") holds no block.
uint64_t TextBlock(const std::string& text) {
    static const size_t inside = std::string().capacity();
    return text.capacity() > inside ? Block(text.capacity() + 1) : 0;
}

}  // namespace

uint64_t CellBytes(const CellData& cell) {
    uint64_t bytes = sizeof(CellData) + Block(cell.features);
    for (const Feature& f : cell.features) {
        bytes += Block(f.points) + Block(f.partSizes) + Block(f.ringFlags) + Block(f.soundings) + Block(f.parts) +
                 Block(f.attributes);
        for (const FeatureAttribute& a : f.attributes) bytes += TextBlock(a.value.text) + Block(a.value.list);
    }
    bytes += Block(cell.coverage);
    for (const auto& ring : cell.coverage) bytes += Block(ring);
    return bytes;
}

SmallFormRoom& SmallFormRoom::Shared() {
    static auto* room = new SmallFormRoom;
    return *room;
}

SmallFormRoom::SmallFormRoom(uint64_t floorBytes, uint64_t ceilingBytes, uint64_t madeCeilingBytes) {
    SetBounds(floorBytes, ceilingBytes, madeCeilingBytes);
}

void SmallFormRoom::SetBounds(uint64_t floorBytes, uint64_t ceilingBytes, uint64_t madeCeilingBytes) {
    std::lock_guard<std::mutex> lock(mu_);
    floor_ = floorBytes;
    ceiling_ = std::max(floorBytes, ceilingBytes);
    madeCeiling_ = std::clamp(madeCeilingBytes, floor_, ceiling_);
    room_ = RoomForNeed(floor_, ceiling_);
    packed_ = RoomForNeed(0, ceiling_ - floor_);
    asMade_ = RoomForNeed(0, 0);
    viewStore_ = notedStore_ = notedMade_ = 0;
}

void SmallFormRoom::BeginPass() {
    std::lock_guard<std::mutex> lock(mu_);
    room_.BeginPass();
    packed_.BeginPass();
    asMade_.BeginPass();
    viewStore_ = notedStore_ = notedMade_ = 0;
}

void SmallFormRoom::Note(uint64_t bytes, bool packed, uint64_t storeBytes, uint64_t madeBytes) {
    std::lock_guard<std::mutex> lock(mu_);
    // A form packed as it served (its made bytes noted already) or one
    // made and packed at once (noted made first) tells no made bytes.
    const uint64_t made = packed ? madeBytes : bytes;
    if (storeBytes != 0 && made != 0) {
        notedStore_ += storeBytes;
        notedMade_ += made;
    }
    asMade_.Note(made);
    // The packed room grows at once too, from a first drawing on.
    if (!packed)
        room_.Note(bytes);
    else
        packed_.Note(bytes);
}

void SmallFormRoom::ExpectView(uint64_t storeBytes) {
    std::lock_guard<std::mutex> lock(mu_);
    viewStore_ += storeBytes;
}

bool SmallFormRoom::Fits(uint64_t bytes, bool packed) {
    std::lock_guard<std::mutex> lock(mu_);
    // Made and packed together stay under the ceiling, the made forms a
    // first drawing kept before it knew its view past it counted too.
    if (packed) return packedHeld_ + bytes <= packedRoom() && held_ + packedHeld_ + bytes <= ceiling_;
    return held_ + bytes <= room();
}

void SmallFormRoom::Hold(uint64_t bytes, bool packed) {
    std::lock_guard<std::mutex> lock(mu_);
    (packed ? packedHeld_ : held_) += bytes;
}

void SmallFormRoom::Release(uint64_t bytes, bool packed) {
    std::lock_guard<std::mutex> lock(mu_);
    uint64_t& held = packed ? packedHeld_ : held_;
    held -= std::min(held, bytes);
}

void SmallFormRoom::NoteUnpacked() {
    std::lock_guard<std::mutex> lock(mu_);
    ++unpacked_;
}

bool SmallFormRoom::Packing() {
    std::lock_guard<std::mutex> lock(mu_);
    return packing();
}

SmallFormStatistics SmallFormRoom::Statistics() {
    std::lock_guard<std::mutex> lock(mu_);
    return {held_ + packedHeld_, room() + packedRoom(), packedHeld_, unpacked_};
}

bool SmallFormRoom::packing() const { return std::max<uint64_t>(asMade_.LargestNeed(), viewNeed()) > madeCeiling_; }

uint64_t SmallFormRoom::viewNeed() const {
    if (notedStore_ == 0 || notedStore_ * kViewSample < viewStore_) return 0;
    return static_cast<uint64_t>(static_cast<double>(notedMade_) / static_cast<double>(notedStore_) *
                                 static_cast<double>(std::max(viewStore_, notedStore_)));
}

uint64_t SmallFormRoom::room() const { return packing() ? floor_ : room_.Room(); }

// Packed forms only while the made ones keep no more than the floor: a view
// whose made forms fit keeps them all made.
uint64_t SmallFormRoom::packedRoom() const { return packing() ? packed_.Room() : 0; }

SmallFormStatistics SmallFormCacheStatistics() { return SmallFormRoom::Shared().Statistics(); }

}  // namespace chartkernel
