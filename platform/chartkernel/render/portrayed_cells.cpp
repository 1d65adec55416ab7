#include "platform/chartkernel/render/portrayed_cells.h"

#include <cmath>

#include "platform/chartkernel/render/digest.h"

namespace chartkernel {

namespace {

// The room follows the view from a floor of a harbour's few cells at their
// smaller scales (a view of one cell needs some 2-7 MB a pass, and what a
// high floor kept beside it served no pass); it grows to take two views of
// five hundred harbour cells at an overview (some 200 MB each) and stops
// short of what a machine of the least memory the program needs can spare.
constexpr size_t kSharedFloorBytes = size_t{16} << 20;
constexpr size_t kSharedCeilingBytes = size_t{640} << 20;

}  // namespace

size_t PortrayedCellKeyHash::operator()(const PortrayedCellKey& k) const {
    Digest d;
    d.Mix(k.stamp);
    d.Mix(k.scale);
    d.MixDouble(k.pixelsPerUnitX);
    d.MixDouble(k.pixelsPerUnitY);
    d.Mix(static_cast<uint32_t>(k.band));
    d.MixDouble(k.rotation);
    d.MixDouble(k.pixelsPerMm);
    d.MixDouble(k.symbolScale);
    d.MixDouble(k.safetyContourShown);
    d.MixDouble(k.shallowContour);
    d.MixDouble(k.safetyContour);
    d.MixDouble(k.deepContour);
    d.MixDouble(k.safetyDepth);
    d.Mix(k.flags);
    d.Mix(k.textFlags);
    d.Mix(k.groups);
    d.Mix(static_cast<uint32_t>(k.days.first));
    d.Mix(static_cast<uint32_t>(k.days.last));
    return static_cast<size_t>(d.Value());
}

namespace {

// The cell's bounds in the scene's pixels; none when the scene is turned.
std::optional<QRectF> CellPixels(const SceneGeometry& scene, const CellOutline& cell) {
    const CellToPixel toPixel = scene.CellTransform(cell.referenceLon);
    if (toPixel.b != 0 || toPixel.c != 0 || cell.bounds.empty()) return std::nullopt;
    const QPointF a = toPixel.map({cell.bounds.x0, cell.bounds.y0});
    const QPointF b = toPixel.map({cell.bounds.x1, cell.bounds.y1});
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return std::nullopt;
    return QRectF(a, b).normalized();
}

}  // namespace

bool CellWhollyOnScene(const SceneGeometry& scene, const CellOutline& cell) {
    const auto box = CellPixels(scene, cell);
    return box && scene.pixelArea().adjusted(1, 1, -1, -1).contains(*box);
}

std::optional<QRectF> GrownSceneForCell(const SceneGeometry& scene, const CellOutline& cell) {
    const auto box = CellPixels(scene, cell);
    const QRectF& area = scene.pixelArea();
    if (!box || box->width() > area.width() || box->height() > area.height() || !box->intersects(area) ||
        area.adjusted(1, 1, -1, -1).contains(*box))
        return std::nullopt;
    return area.united(box->adjusted(-2, -2, 2, 2));
}

void NoteAnchoredMarks(PortrayedCell& cell) {
    const auto& items = cell.items.items();
    // Where each object's lines and areas reach.
    std::vector<QRectF> reach(cell.items.objects().size());
    for (const DisplayItem& item : items)
        if (item.kind != ItemKind::Symbol && item.kind != ItemKind::Text && item.object < reach.size())
            reach[item.object] |= item.bounds;
    cell.anchored.clear();
    for (const DisplayItem& item : items) {
        if ((item.kind != ItemKind::Symbol && item.kind != ItemKind::Text) || item.object >= reach.size() ||
            reach[item.object].isNull())
            continue;
        cell.anchored.push_back({item.kind == ItemKind::Text ? item.anchor : item.at, reach[item.object]});
    }
}

void ReadyToKeep(PortrayedCell& cell) {
    cell.items.ShrinkToFit();
    NoteAnchoredMarks(cell);
    cell.bytes = sizeof(PortrayedCell) + cell.items.Bytes() + cell.anchored.capacity() * sizeof(PortrayedCell::AnchoredMark);
}

bool ServesScene(const PortrayedCell& cell, const QPointF& shift, const QRectF& pixelArea, const QRectF& screen) {
    // The scene's own test for where a mark stands, and a pixel to spare
    // for where an object reaches.
    const QRectF near = screen.adjusted(-1, -1, 1, 1);
    for (const PortrayedCell::AnchoredMark& mark : cell.anchored)
        if (!pixelArea.contains(mark.at + shift) && mark.reach.translated(shift).intersects(near)) return false;
    return true;
}

QPointF ShiftBetween(const CellToPixel& from, const CellToPixel& to) { return {to.e - from.e, to.f - from.f}; }

PortrayedCells& PortrayedCells::Shared() {
    static PortrayedCells shared(kSharedFloorBytes, kSharedCeilingBytes);
    return shared;
}

std::shared_ptr<const PortrayedCell> PortrayedCells::Find(const PortrayedCellKey& key) {
    std::lock_guard lock(lock_);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        ++misses_;
        return nullptr;
    }
    ++hits_;
    touch(it->second);
    return it->second.cell;
}

std::shared_ptr<const PortrayedCell> PortrayedCells::Held(const PortrayedCellKey& key) {
    std::lock_guard lock(lock_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    touch(it->second);
    return it->second.cell;
}

void PortrayedCells::touch(Entry& entry) {
    if (entry.pass != pass_) room_.Note(entry.cell->bytes);
    entry.pass = pass_;
    order_.splice(order_.begin(), order_, entry.at);
}

bool PortrayedCells::MakeRoom(size_t bytes) {
    while (bytes_ + bytes > room_.Room() && !order_.empty()) {
        auto oldest = entries_.find(order_.back());
        // Touching an entry makes it the most recent: when the least recent
        // served this pass or the last, all did.
        if (oldest->second.pass + 1 >= pass_) return false;
        bytes_ -= oldest->second.cell->bytes;
        entries_.erase(oldest);
        order_.pop_back();
    }
    return bytes_ + bytes <= room_.Room();
}

void PortrayedCells::Keep(const PortrayedCellKey& key, std::shared_ptr<PortrayedCell> cell) {
    if (!cell || key.stamp == 0) return;
    if (cell->bytes == 0) ReadyToKeep(*cell);
    std::lock_guard lock(lock_);
    auto old = entries_.find(key);
    // One the pass held or found was counted then.
    if (old == entries_.end() || old->second.pass != pass_) room_.Note(cell->bytes);
    if (cell->bytes > room_.Ceiling()) return;
    if (old != entries_.end()) {
        bytes_ -= old->second.cell->bytes;
        order_.erase(old->second.at);
        entries_.erase(old);
    }
    if (!MakeRoom(cell->bytes)) {
        ++refused_;
        return;
    }
    bytes_ += cell->bytes;
    order_.push_front(key);
    entries_[key] = {std::move(cell), order_.begin(), pass_};
}

void PortrayedCells::BeginPass() {
    std::lock_guard lock(lock_);
    room_.BeginPass();
    ++pass_;
    // What the view no longer needs goes, but for the last pass's.
    MakeRoom(0);
}

void PortrayedCells::Clear() {
    std::lock_guard lock(lock_);
    entries_.clear();
    order_.clear();
    bytes_ = 0;
}

PortrayedCells::Statistics PortrayedCells::Stats() const {
    std::lock_guard lock(lock_);
    return {entries_.size(), bytes_, hits_, misses_, room_.Room(), refused_};
}

}  // namespace chartkernel
