#include "platform/chartkernel/render/portrayed_cells.h"

#include <algorithm>
#include <cmath>

#include "platform/chartkernel/render/digest.h"
#include "platform/chartkernel/small_scale_form.h"

namespace chartkernel {

namespace {

// The room follows the view from a floor of a harbour's few cells at their
// smaller scales (a view of one cell needs some 2-7 MB a pass, and what a
// high floor kept beside it served no pass); it grows to take two views of
// five hundred harbour cells at an overview (some 200 MB each) and stops
// short of what a machine of the least memory the program needs can spare.
constexpr size_t kSharedFloorBytes = size_t{16} << 20;
constexpr size_t kSharedCeilingBytes = size_t{640} << 20;
// The cells asked to be portrayed beside the passes that are kept in mind:
// more than a view holds (a few thousand); past it, those done are forgotten.
constexpr size_t kMostBeside = size_t{1} << 16;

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
    // A cell's own list: its objects are all its own, indexed from 0.
    std::vector<QRectF> reach(cell.items.ObjectCount());
    for (const DisplayItem& item : items)
        if (item.kind != ItemKind::Symbol && item.kind != ItemKind::Text && item.object < reach.size())
            reach[item.object] |= item.bounds;
    cell.anchored.clear();
    for (const DisplayItem& item : items) {
        if ((item.kind != ItemKind::Symbol && item.kind != ItemKind::Text) || item.object >= reach.size() ||
            reach[item.object].isNull())
            continue;
        // Where it belongs (the portrayal gives every symbol and label one).
        cell.anchored.push_back({item.anchor.isNull() ? item.at : item.anchor, reach[item.object]});
    }
}

void ReadyToKeep(PortrayedCell& cell) {
    cell.items.ShrinkToFit();
    NoteAnchoredMarks(cell);
    cell.stretches = std::none_of(cell.items.items().begin(), cell.items.items().end(), [](const DisplayItem& item) {
        return item.kind == ItemKind::PathFill || item.kind == ItemKind::PathStroke;
    });
    if (cell.stretches) cell.scalableReach = cell.items.ReachAtScale();
    // Kept only to be copied into the passes' lists: its points in half the room.
    cell.items.PackPoints();
    cell.bytes = sizeof(PortrayedCell) + cell.items.Bytes() + cell.anchored.capacity() * sizeof(PortrayedCell::AnchoredMark);
}

bool ServesScene(const PortrayedCell& cell, const PixelStretch& stretch, const QRectF& pixelArea,
                 const QRectF& screen) {
    // The scene's own test for where a mark stands, and a pixel to spare
    // for where an object reaches (stretched, as much again for each pixel
    // of line width its bounds keep).
    const double s = stretch.scale;
    const double spare = s == 1.0 ? 1.0 : 3.0;
    const QRectF near = screen.adjusted(-spare, -spare, spare, spare);
    for (const PortrayedCell::AnchoredMark& mark : cell.anchored) {
        const QRectF reach(mark.reach.topLeft() * s + stretch.shift, mark.reach.size() * s);
        if (!pixelArea.contains(mark.at * s + stretch.shift) && reach.intersects(near)) return false;
    }
    return true;
}

QPointF ShiftBetween(const CellToPixel& from, const CellToPixel& to) { return {to.e - from.e, to.f - from.f}; }

PixelStretch StretchBetween(const CellToPixel& from, const CellToPixel& to) {
    const double scale = to.a / from.a;
    return {scale, {to.e - scale * from.e, to.f - scale * from.f}};
}

PortrayedCells& PortrayedCells::Shared() {
    // Never destroyed: the work beside the passes may still tell it at exit.
    static auto* shared = new PortrayedCells(kSharedFloorBytes, kSharedCeilingBytes);
    return *shared;
}

PortrayedCells::Entry* PortrayedCells::entryFor(const PortrayedCellKey& key, bool orStretched, bool smallFormKept,
                                                bool* stretched, bool* formGone) {
    Entry* own = nullptr;
    if (auto it = entries_.find(key); it != entries_.end()) {
        own = &it->second;
    } else if (orStretched) {
        own = stretchedFrom(key, key.band, smallFormKept, formGone);
        if (own && stretched) *stretched = true;
    }
    if (own) {
        // The cell's own band serves: another may stand in for it again.
        if (!beside_.empty()) beside_.erase(key.AtAnyScale());
        return own;
    }
    if (!orStretched) return nullptr;
    // The cell's own band not made yet: a portrayal now would draw from the
    // band standing in for it, and so do that band's items stretched.
    Entry* best = nullptr;
    for (const int near : {key.band - 1, key.band + 1})
        if (!best) best = stretchedFrom(key, near, smallFormKept, formGone);
    if (best && stretched) *stretched = true;
    return best;
}

PortrayedCells::Entry* PortrayedCells::stretchedFrom(const PortrayedCellKey& key, int band, bool smallFormKept,
                                                     bool* formGone) {
    PortrayedCellKey cell = key.AtAnyScale();
    cell.band = band;
    std::optional<bool> packed;  // asked of the forms' room once, when a form is gone
    auto formsPacked = [&] {
        if (!packed) packed = SmallFormRoom::Shared().Packing();
        return *packed;
    };
    Entry* best = nullptr;
    double nearest = 0.0;
    const auto [from, to] = byCell_.equal_range(cell);
    for (auto k = from; k != to; ++k) {
        const PortrayedCellKey& kept = k->second;
        auto it = entries_.find(kept);
        if (it == entries_.end()) continue;
        const PortrayedCell& items = *it->second.cell;
        if (!items.stretches || !items.scales.Holds(key.scale) || !(kept.pixelsPerUnitX != 0.0)) continue;
        // Another band stands in only for a cell of an overview (drawn from
        // its small form), as GeometryFor answers one asked `atOnce`, and
        // only while the cell is portrayed beside the passes.
        // The cell's scale as the items noted it: a form found living may
        // be one whose cell went (the prepared cells let it go at their
        // next call), and the cell is not read through it.
        if (band != key.band) {
            const uint32_t compilation = items.compilationScale;
            if (compilation == 0 || SmallFormScale(compilation, key.scale) == 0 || !standsInBeside(key)) continue;
        }
        // One scale for both axes: the chart is stretched, not distorted.
        const double sx = key.pixelsPerUnitX / kept.pixelsPerUnitX, sy = key.pixelsPerUnitY / kept.pixelsPerUnitY;
        if (!(sx > 0) || std::abs(sx - sy) > 1e-9 * sx || !items.stretchesAlike.Holds(sx)) continue;
        // While the cell's prepared form lives the database holds the cell
        // for drawing too, and the pass keeps both as portraying it would.
        // A form let go is prepared again at the next portrayal: served
        // stretched instead, a view whose forms fit would let the rest go
        // too and read every cell anew at the next band. Not so where the
        // database keeps the cell's small form, made or packed, which the
        // pass keeps (IDrawingCells::KeepDrawingCell): the next portrayal
        // prepares the cell from it, as portraying it now would, and a view
        // of more cells than the prepared forms' room holds (2 000 harbour
        // cells at an overview, their forms packed) would otherwise portray
        // most cells again at every step, their forms gone again before the
        // next. Nor where the view's small forms pass their ceiling (kept
        // packed, each decoded for one pass): its prepared forms outlive the
        // decoded forms only while they are few (set aside by their stamp),
        // and a larger view keeps none.
        const auto form = items.form.lock();
        if (!form && !smallFormKept && !formsPacked()) {
            if (formGone) *formGone = true;
            continue;
        }
        const double distance = std::abs(std::log(sx));
        if (!best || distance < nearest) {
            best = &it->second;
            nearest = distance;
        }
    }
    return best;
}

std::shared_ptr<const PortrayedCell> PortrayedCells::Find(const PortrayedCellKey& key, bool orStretched,
                                                          bool smallFormKept) {
    std::lock_guard lock(lock_);
    bool stretched = false, formGone = false;
    Entry* entry = entryFor(key, orStretched, smallFormKept, &stretched, &formGone);
    if (!entry) {
        ++misses_;
        if (formGone) ++formGone_;
        return nullptr;
    }
    ++hits_;
    if (stretched) ++stretchedHits_;
    touch(*entry);
    return entry->cell;
}

std::shared_ptr<const PortrayedCell> PortrayedCells::Held(const PortrayedCellKey& key, bool orStretched,
                                                          bool smallFormKept) {
    std::lock_guard lock(lock_);
    Entry* entry = entryFor(key, orStretched, smallFormKept);
    if (!entry) return nullptr;
    touch(*entry);
    return entry->cell;
}

void PortrayedCells::erase(std::unordered_map<PortrayedCellKey, Entry, PortrayedCellKeyHash>::iterator it) {
    const auto [from, to] = byCell_.equal_range(it->first.AtAnyScale());
    for (auto k = from; k != to; ++k)
        if (k->second == it->first) {
            byCell_.erase(k);
            break;
        }
    bytes_ -= it->second.cell->bytes;
    order_.erase(it->second.at);
    entries_.erase(it);
}

void PortrayedCells::touch(Entry& entry) {
    if (entry.pass != pass_) room_.Note(entry.cell->bytes);
    entry.pass = pass_;
    order_.splice(order_.begin(), order_, entry.at);
}

size_t PortrayedCells::roomNow() const {
    return std::max(room_.Room(), std::min(room_.Ceiling(), recalledLargest_ + room_.LargestNeed()));
}

bool PortrayedCells::MakeRoom(size_t bytes) {
    const size_t room = roomNow();
    while (bytes_ + bytes > room && !order_.empty()) {
        auto oldest = entries_.find(order_.back());
        // Touching an entry makes it the most recent: when the least recent
        // served this pass or the last, all did.
        if (oldest->second.pass + 1 >= pass_) return false;
        erase(oldest);
    }
    return bytes_ + bytes <= room;
}

void PortrayedCells::Keep(const PortrayedCellKey& key, std::shared_ptr<PortrayedCell> cell) {
    if (!cell || key.stamp == 0) return;
    if (cell->bytes == 0) ReadyToKeep(*cell);
    std::lock_guard lock(lock_);
    keep(key, std::move(cell));
}

bool PortrayedCells::keep(const PortrayedCellKey& key, std::shared_ptr<PortrayedCell> cell) {
    auto old = entries_.find(key);
    // One the pass held or found was counted then.
    if (old == entries_.end() || old->second.pass != pass_) room_.Note(cell->bytes);
    if (cell->bytes > room_.Ceiling()) return false;
    if (old != entries_.end()) erase(old);
    if (!MakeRoom(cell->bytes)) {
        ++refused_;
        return false;
    }
    cell->band = key.band;
    bytes_ += cell->bytes;
    order_.push_front(key);
    entries_[key] = {std::move(cell), order_.begin(), pass_};
    byCell_.emplace(key.AtAnyScale(), key);
    return true;
}

bool PortrayedCells::standsInBeside(const PortrayedCellKey& key) const {
    const auto it = beside_.find(key.AtAnyScale());
    return it == beside_.end() || it->second == Beside::Asked;
}

bool PortrayedCells::AskPortrayedBeside(const PortrayedCellKey& key) {
    if (key.stamp == 0) return false;
    std::lock_guard lock(lock_);
    if (beside_.size() >= kMostBeside) std::erase_if(beside_, [](const auto& b) { return b.second == Beside::Done; });
    return beside_.try_emplace(key.AtAnyScale(), Beside::Asked).second;
}

bool PortrayedCells::PortrayedBesideWanted(const PortrayedCellKey& key) const {
    std::lock_guard lock(lock_);
    const auto it = beside_.find(key.AtAnyScale());
    return it != beside_.end() && it->second == Beside::Asked;
}

bool PortrayedCells::PortrayedBeside(const PortrayedCellKey& key, std::shared_ptr<PortrayedCell> cell) {
    if (cell && cell->bytes == 0) ReadyToKeep(*cell);
    std::lock_guard lock(lock_);
    const auto it = beside_.find(key.AtAnyScale());
    if (it != beside_.end()) it->second = Beside::Done;
    // What the view's next pass (its final picture) draws: needed by the
    // view as much as the items standing in for it, which stay for this
    // pass and the next. Kept without room for them, such a cell was
    // portrayed again at its turn in that pass (500 cells, a step into a
    // new band: 135 of 450).
    return cell && key.stamp != 0 && keep(key, std::move(cell));
}

void PortrayedCells::BeginPass() {
    std::lock_guard lock(lock_);
    if (const size_t need = room_.PassNeed(); need != 0) {
        recalled_[recalledAt_] = need;
        recalledAt_ = (recalledAt_ + 1) % recalled_.size();
        recalledLargest_ = *std::max_element(recalled_.begin(), recalled_.end());
    }
    room_.BeginPass();
    ++pass_;
    // What the view no longer needs goes, but for the last pass's.
    MakeRoom(0);
}

void PortrayedCells::Clear() {
    std::lock_guard lock(lock_);
    entries_.clear();
    byCell_.clear();
    order_.clear();
    beside_.clear();
    bytes_ = 0;
}

PortrayedCells::Statistics PortrayedCells::Stats() const {
    std::lock_guard lock(lock_);
    return {entries_.size(), bytes_, hits_, misses_, roomNow(), refused_, stretchedHits_, formGone_};
}

}  // namespace chartkernel
