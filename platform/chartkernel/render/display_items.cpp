#include "platform/chartkernel/render/display_items.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "platform/chartkernel/render/digest.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/paint_workers.h"
#include "platform/chartkernel/render/sprite_cache.h"
#include "platform/chartkernel/render/style_marks.h"
#include "platform/chartkernel/render/item_painting_tools.h"

namespace chartkernel {

using namespace item_painting;

namespace {

// Distance from a point to a segment.
double segmentDistance(const QPointF& p, const QPointF& a, const QPointF& b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

bool ringsHold(const QPointF* points, const uint32_t* parts, uint32_t partCount, const QPointF& p) {
    bool inside = false;
    uint32_t at = 0;
    for (uint32_t r = 0; r < partCount; ++r) {
        const uint32_t n = parts[r];
        for (uint32_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
            const QPointF& a = points[at + i];
            const QPointF& b = points[at + j];
            if ((a.y() > p.y()) != (b.y() > p.y()) &&
                p.x() < a.x() + (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()))
                inside = !inside;
        }
        at += n;
    }
    return inside;
}

// Whether every point of a path lies where a painter can take it: finite
// and within reach of any screen (beyond, a stroker may outline the whole
// line). The portrayal makes no other path: one means a fault upstream.
bool WithinPaintRange(const QPainterPath& path) {
    constexpr double kFar = 1e7;  // pixels
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || std::abs(e.x) > kFar || std::abs(e.y) > kFar) return false;
    }
    return true;
}

}  // namespace

void DisplayItems::Clear() {
    items_.clear();
    points_.clear();
    packed_.clear();
    runs_.clear();
    heldPacked_.clear();
    parts_.clear();
    paths_.clear();
    texts_.clear();
    order_.clear();
    objects_.clear();
    objectRuns_.clear();
    referredObjects_ = 0;
    heldObjects_.clear();
    clips_.clear();
    clipRegions_.clear();
    databases_.clear();
    dataSets_.clear();
    drawnCells_.clear();
    thinned_.clear();
    safetyContour_ = -1.0;
    content_ = 0;
    sorted_ = true;
    placed_ = true;
    scene_ = QRectF();
}

void DisplayItems::MarkOverlay(size_t first) {
    for (size_t i = first; i < items_.size(); ++i) items_[i].overlay = true;
}

uint32_t DisplayItems::AddObject(const DrawnObject& object) {
    objects_.Own().push_back(object);
    return static_cast<uint32_t>(objects_.size() - 1);
}

uint32_t DisplayItems::AddPath(QPainterPath path) {
    // The last defence: a path the scene could not place is left out, and
    // counted.
    if (!WithinPaintRange(path)) {
        SharedDrawingFaults().pathsLeftOut.fetch_add(1, std::memory_order_relaxed);
        path = QPainterPath();
    }
    paths_.push_back(std::move(path));
    return static_cast<uint32_t>(paths_.size() - 1);
}

void DisplayItems::AddDatabase(IUnknown* database) {
    if (!database) return;
    for (const auto& d : databases_)
        if (d.Get() == database) return;
    databases_.emplace_back(database);
}

void DisplayItems::LimitTo(size_t first, const QPainterPath& region) {
    int16_t whole = -1;
    std::vector<std::pair<int16_t, int16_t>> narrowed;  // existing clip -> clip within the region
    for (size_t i = first; i < items_.size(); ++i) {
        DisplayItem& item = items_[i];
        if (item.clip < 0) {
            if (whole < 0) whole = AddClip(region);
            item.clip = whole;
            continue;
        }
        auto it = std::find_if(narrowed.begin(), narrowed.end(), [&](const auto& p) { return p.first == item.clip; });
        if (it == narrowed.end()) {
            const int16_t clip = AddClip(clips_[static_cast<size_t>(item.clip)].intersected(region));
            it = narrowed.insert(narrowed.end(), {item.clip, clip});
        }
        item.clip = it->second;
    }
}

int16_t DisplayItems::AddClip(QPainterPath visible) {
    if (clips_.size() >= 32000) return -1;
    clipRegions_.clear();
    clips_.push_back(std::move(visible));
    return static_cast<int16_t>(clips_.size() - 1);
}

void DisplayItems::Add(DisplayItem item) {
    if (!items_.empty()) {
        const DisplayItem& last = items_.back();
        if (item.priority < last.priority || (item.priority == last.priority && item.layer < last.layer))
            sorted_ = false;
    }
    if (item.kind == ItemKind::Text) placed_ = false;
    items_.push_back(std::move(item));
    order_.push_back(static_cast<uint32_t>(items_.size() - 1));
}

void DisplayItems::Add(DisplayItem item, ItemText text) {
    item.text = static_cast<uint32_t>(texts_.size());
    texts_.push_back(std::move(text));
    Add(std::move(item));
}

bool DisplayItems::JoinLast(size_t from) {
    const size_t n = items_.size();
    if (n < 2 || n - 2 < from || order_.size() != n || order_.back() != n - 1) return false;
    const DisplayItem& last = items_[n - 1];
    DisplayItem& into = items_[n - 2];
    if (last.kind != into.kind || (last.kind != ItemKind::Stroke && last.kind != ItemKind::Fill)) return false;
    const auto look = [](const DisplayItem& i) {
        return std::tie(i.priority, i.layer, i.colour, i.hittable, i.overlay, i.clip, i.penStyle, i.width, i.mark,
                        i.pattern, i.size, i.magnification, i.textGroup, i.placed, i.pointRun);
    };
    if (look(last) != look(into)) return false;
    if (into.first + into.count != last.first || into.firstPart + into.partCount != last.firstPart) return false;
    into.count += last.count;
    into.partCount += last.partCount;
    into.bounds |= last.bounds;
    if (last.object != into.object && last.object + 1 == objects_.size()) objects_.Own().pop_back();
    items_.pop_back();
    order_.pop_back();
    return true;
}

const ItemText& DisplayItems::TextOf(const DisplayItem& item) const {
    static const ItemText none;
    return item.text < texts_.size() ? texts_[item.text] : none;
}

bool DisplayItems::holdsNoItems() const {
    return items_.empty() && objects_.empty() && objectRuns_.empty() && points_.empty() && packed_.empty() &&
           runs_.empty() && parts_.empty() && paths_.empty() && clips_.empty() && texts_.empty();
}

void DisplayItems::TakeFrom(DisplayItems& other) {
    if (!other.holdsNoItems()) {
        Room held;
        held.Add(other);
        other.lastNeed_ = held;
    }
    if (holdsNoItems()) {
        // Nothing here to follow (a pass's fresh list): the other's buffers
        // come whole, in their order, and this one's empty room goes back.
        items_.swap(other.items_);
        order_.swap(other.order_);
        sorted_ = other.sorted_;
        objects_.swap(other.objects_);
        objectRuns_.swap(other.objectRuns_);
        std::swap(referredObjects_, other.referredObjects_);
        heldObjects_.swap(other.heldObjects_);
        points_.swap(other.points_);
        packed_.swap(other.packed_);
        runs_.swap(other.runs_);
        heldPacked_.swap(other.heldPacked_);
        parts_.swap(other.parts_);
        paths_.swap(other.paths_);
        texts_.swap(other.texts_);
        clips_.swap(other.clips_);
        clipRegions_.swap(other.clipRegions_);
        drawnCells_.swap(other.drawnCells_);
        thinned_.swap(other.thinned_);
    } else {
        const ObjectBases objectBases = takeObjects(other);
        const auto clipBase = static_cast<int>(clips_.size());
        const auto pointBase = static_cast<uint32_t>(points_.size());
        const auto packedBase = static_cast<uint32_t>(packed_.size());
        const auto runBase = static_cast<uint32_t>(runs_.size());
        const auto partBase = static_cast<uint32_t>(parts_.size());
        const auto pathBase = static_cast<uint32_t>(paths_.size());
        const auto textBase = static_cast<uint32_t>(texts_.size());
        points_.append(other.points_.begin(), other.points_.end());
        if (!other.packed_.empty()) packed_.Own().append(other.packed_.begin(), other.packed_.end());
        for (PackedRun run : other.runs_) {
            if (!run.points) run.first += packedBase;
            runs_.push_back(run);
        }
        heldPacked_.insert(heldPacked_.end(), other.heldPacked_.begin(), other.heldPacked_.end());
        parts_.insert(parts_.end(), other.parts_.begin(), other.parts_.end());
        for (QPainterPath& p : other.paths_) paths_.push_back(std::move(p));
        for (ItemText& t : other.texts_) texts_.push_back(std::move(t));
        for (QPainterPath& c : other.clips_) clips_.push_back(std::move(c));
        clipRegions_.clear();
        const auto itemBase = static_cast<uint32_t>(items_.size());
        for (DrawnCell cell : other.drawnCells_) {
            cell.first += itemBase;
            cell.last += itemBase;
            drawnCells_.push_back(cell);
        }
        for (uint32_t t : other.thinned_) thinned_.push_back(t + itemBase);
        for (DisplayItem& item : other.items_) {
            item.object = objectBases.Moved(item.object);
            if (item.kind == ItemKind::PathFill || item.kind == ItemKind::PathStroke) {
                item.first += pathBase;
            } else if (item.pointRun != DisplayItem::kOwnPoints) {
                if (!other.runs_[item.pointRun].points) item.first += packedBase;
                item.pointRun += runBase;
                item.firstPart += partBase;
            } else {
                item.first += pointBase;
                item.firstPart += partBase;
            }
            if (item.text != DisplayItem::kNoText) item.text += textBase;
            if (item.clip >= 0) {
                const int clip = item.clip + clipBase;
                item.clip = clip < 32000 ? static_cast<int16_t>(clip) : int16_t{-1};
            }
            Add(std::move(item));
        }
    }
    for (const auto& d : other.databases_) AddDatabase(d.Get());
    for (DrawnDataSet& d : other.dataSets_) dataSets_.push_back(std::move(d));
    if (other.safetyContour_ >= 0) safetyContour_ = other.safetyContour_;
    if (other.content_) AddContent(other.content_);
    // The placement was made for the other list's scene; it stands.
    placed_ = other.placed_;
    placedFor_ = other.placedFor_;
    if (!other.scene_.isEmpty()) scene_ = other.scene_;
    other.Clear();
}

void DisplayItems::TakeRoomFrom(DisplayItems& other) {
    other.Clear();
    if (this == &other || !holdsNoItems() || !databases_.empty() || !dataSets_.empty() || content_ != 0) return;
    const std::optional<Room> need = lastNeed_;
    *this = std::move(other);
    other = DisplayItems();
    lastNeed_ = need;
    if (need) letGoOfRoomPast(*need);
}

void DisplayItems::letGoOfRoomPast(const Room& need) {
    // Freed beside the pass: giving back a few hundred megabytes of touched
    // pages takes a thread tens of milliseconds.
    auto gone = std::make_unique<std::tuple<ItemList, std::vector<uint32_t>, SharedBlock<ObjectList>, PointList,
                                            std::vector<uint32_t>, std::vector<ItemText>, PackedBlock>>();
    bool any = false;
    auto bound = [&any](auto& list, size_t count, auto& into) {
        using T = typename std::decay_t<decltype(list)>::value_type;
        if (list.capacity() * sizeof(T) > kKeptRoomBytes && list.capacity() > kRoomPastNeed * count) {
            into.swap(list);
            any = true;
        }
    };
    bound(items_, need.items, std::get<0>(*gone));
    bound(order_, need.items, std::get<1>(*gone));
    bound(objects_, need.objects, std::get<2>(*gone));
    bound(points_, need.points, std::get<3>(*gone));
    bound(parts_, need.parts, std::get<4>(*gone));
    bound(texts_, need.texts, std::get<5>(*gone));
    // A list's own packed points are a kept cell's: a pass's refer to those.
    bound(packed_, 0, std::get<6>(*gone));
    if (any) std::thread([gone = std::move(gone)]() mutable { gone.reset(); }).detach();
}

void DisplayItems::TakePortrayed(DisplayItems& part) {
    // The part's items are all of its own points; this list's packed runs stay.
    part.UnpackPoints();
    const ObjectBases objectBases = takeObjects(part);
    const auto pointBase = static_cast<uint32_t>(points_.size());
    const auto partBase = static_cast<uint32_t>(parts_.size());
    const auto textBase = static_cast<uint32_t>(texts_.size());
    points_.append(part.points_.begin(), part.points_.end());
    parts_.insert(parts_.end(), part.parts_.begin(), part.parts_.end());
    for (ItemText& t : part.texts_) texts_.push_back(std::move(t));
    for (DisplayItem& item : part.items_) {
        item.object = objectBases.Moved(item.object);
        item.first += pointBase;
        item.firstPart += partBase;
        if (item.text != DisplayItem::kNoText) item.text += textBase;
        Add(std::move(item));
    }
    part.Clear();
}

void DisplayItems::AddKept(const std::vector<KeptPart>& parts) {
    // Where each list's items, points and parts go, and the referred
    // indexes of its objects (its own, then those it refers to).
    struct Base {
        size_t item = 0, object = 0, point = 0, run = 0, part = 0, text = 0;
    };
    std::vector<Base> bases(parts.size() + 1);
    bases[0] = {items_.size(), referredObjects_, points_.size(), runs_.size(), parts_.size(), texts_.size()};
    for (size_t k = 0; k < parts.size(); ++k) {
        const DisplayItems& kept = *parts[k].items;
        bases[k + 1] = {bases[k].item + kept.items_.size(),
                        bases[k].object + kept.objects_.size() + kept.referredObjects_,
                        bases[k].point + kept.points_.size(),
                        bases[k].run + kept.runs_.size(),
                        bases[k].part + kept.parts_.size(),
                        bases[k].text + kept.texts_.size()};
    }
    const Base& end = bases.back();
    if (end.item == bases[0].item && end.object == bases[0].object) return;
    if (end.object >= kReferredObject) throw std::length_error("DisplayItems: too many kept objects");
    // The lists in runs of about equal items, one per thread, each of some
    // thousands: the pass copies what it has taken in whenever it waits for
    // a cell, mostly tens of cells at a time, and a copy alone on the
    // drawing thread held up the whole pass.
    constexpr size_t kRunItems = 2048;
    const size_t total = end.item - bases[0].item;
    const size_t runs = std::clamp<size_t>(std::min(parts.size(), total / kRunItems), 1,
                                           static_cast<size_t>(PaintWorkers::Shared().Helpers()) + 1);
    std::vector<size_t> cuts{0};
    for (size_t k = 0; k < parts.size() && cuts.size() < runs; ++k)
        if (bases[k + 1].item - bases[0].item >= total * cuts.size() / runs) cuts.push_back(k + 1);
    while (cuts.size() <= runs) cuts.push_back(parts.size());
    cuts.back() = parts.size();
    const size_t orderBase = order_.size();
    // Whether each list's items keep the paint order, and whether it holds texts.
    std::vector<uint8_t> inOrder(parts.size(), 1), texts(parts.size(), 0);
    std::vector<std::function<void()>> jobs;
    for (size_t r = 0; r < runs; ++r)
        jobs.push_back([&, from = cuts[r], to = cuts[r + 1]] {
            for (size_t k = from; k < to; ++k) {
                const KeptPart& part = parts[k];
                const DisplayItems& kept = *part.items;
                const Base& base = bases[k];
                const bool scaled = part.scale != 1.0;
                const bool moved = scaled || !part.shift.isNull();
                // Packed points stay where they are, in the kept list's
                // block: their run takes the stretch and the shift (each
                // offset stretched on its own, then put at the origin's place).
                for (size_t r = 0; r < kept.runs_.size(); ++r) {
                    const PackedRun& was = kept.runs_[r];
                    runs_[base.run + r] = {was.origin * part.scale + part.shift, was.scale * part.scale, was.first,
                                           was.count, kept.packedOf(was)};
                }
                QPointF* points = points_.data() + base.point;
                if (scaled) {
                    for (size_t p = 0; p < kept.points_.size(); ++p)
                        points[p] = kept.points_[p] * part.scale + part.shift;
                } else {
                    for (size_t p = 0; p < kept.points_.size(); ++p)
                        points[p] = moved ? kept.points_[p] + part.shift : kept.points_[p];
                }
                std::copy(kept.parts_.begin(), kept.parts_.end(), parts_.begin() + static_cast<std::ptrdiff_t>(base.part));
                std::copy(kept.texts_.begin(), kept.texts_.end(), texts_.begin() + static_cast<std::ptrdiff_t>(base.text));
                const auto objectBase = static_cast<uint32_t>(base.object);
                const auto keptOwn = static_cast<uint32_t>(kept.objects_.size());
                const auto pointBase = static_cast<uint32_t>(base.point);
                const auto runBase = static_cast<uint32_t>(base.run);
                const auto partBase = static_cast<uint32_t>(base.part);
                const auto textBase = static_cast<uint32_t>(base.text);
                bool ordered = true, text = false;
                for (size_t i = 0; i < kept.items_.size(); ++i) {
                    const DisplayItem& was = kept.items_[i];
                    if (i > 0) {
                        const DisplayItem& last = kept.items_[i - 1];
                        if (was.priority < last.priority || (was.priority == last.priority && was.layer < last.layer))
                            ordered = false;
                    }
                    text = text || was.kind == ItemKind::Text;
                    // Made here: the room was grown without making it.
                    DisplayItem& item = *::new (static_cast<void*>(items_.data() + base.item + i)) DisplayItem(was);
                    item.object = kReferredObject | (objectBase + (was.object & kReferredObject
                                                                        ? keptOwn + (was.object & ~kReferredObject)
                                                                        : was.object));
                    if (item.pointRun == DisplayItem::kOwnPoints)
                        item.first += pointBase;
                    else
                        item.pointRun += runBase;
                    item.firstPart += partBase;
                    if (item.text != DisplayItem::kNoText) item.text += textBase;
                    item.clip = part.clip;
                    if (scaled) {
                        if (was.kind == ItemKind::Symbol || was.kind == ItemKind::Text) {
                            // A mark keeps its size and where it stands off its position.
                            const QPointF by = was.anchor * (part.scale - 1.0) + part.shift;
                            item.at += by;
                            item.anchor += by;
                            item.bounds.translate(by);
                        } else if (item.count > 0) {
                            // The points stretch; the bounds' room for the width does not.
                            double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
                            for (uint32_t k = 0; k < was.count; ++k) {
                                const QPointF p = kept.PointOf(was, k);
                                x0 = std::min(x0, p.x());
                                y0 = std::min(y0, p.y());
                                x1 = std::max(x1, p.x());
                                y1 = std::max(y1, p.y());
                            }
                            const QRectF b = was.bounds;
                            const QPointF from = QPointF(x0, y0) * part.scale + part.shift;
                            const QPointF to = QPointF(x1, y1) * part.scale + part.shift;
                            item.bounds = QRectF(QPointF(from.x() - (x0 - b.left()), from.y() - (y0 - b.top())),
                                                 QPointF(to.x() + (b.right() - x1), to.y() + (b.bottom() - y1)));
                        }
                    } else if (moved) {
                        // Lines and areas are their points alone; labels belong to a position.
                        if (was.kind == ItemKind::Symbol || was.kind == ItemKind::Text) {
                            item.at += part.shift;
                            item.anchor += part.shift;
                        }
                        item.bounds.translate(part.shift);
                    }
                    order_[orderBase + (base.item - bases[0].item) + i] = static_cast<uint32_t>(base.item + i);
                }
                inOrder[k] = ordered;
                texts[k] = text;
            }
        });
    // The room, made before any copy starts.
    items_.resize(end.item);
    order_.resize(orderBase + total);
    points_.resize(end.point);
    runs_.resize(end.run);
    parts_.resize(end.part);
    texts_.resize(end.text);
    PaintWorkers::Shared().Run(jobs);
    // The blocks the runs refer to, held while this list is.
    for (const KeptPart& part : parts) {
        const DisplayItems& kept = *part.items;
        if (!kept.packed_.empty()) heldPacked_.push_back(kept.packed_.Share());
        heldPacked_.insert(heldPacked_.end(), kept.heldPacked_.begin(), kept.heldPacked_.end());
    }
    // The objects too, each of the database of the part it came in.
    for (size_t k = 0; k < parts.size(); ++k) {
        const DisplayItems& kept = *parts[k].items;
        const auto base = static_cast<uint32_t>(bases[k].object);
        const auto keptOwn = static_cast<uint32_t>(kept.objects_.size());
        if (keptOwn > 0) {
            objectRuns_.push_back({kept.objects_.data(), base, keptOwn, parts[k].database});
            heldObjects_.push_back(kept.objects_.Share());
        }
        for (const ObjectRun& run : kept.objectRuns_)
            objectRuns_.push_back({run.objects, base + keptOwn + run.first, run.count, parts[k].database});
        heldObjects_.insert(heldObjects_.end(), kept.heldObjects_.begin(), kept.heldObjects_.end());
    }
    referredObjects_ = static_cast<uint32_t>(end.object);
    // The order and the labels, as adding the items one by one notes them.
    const DisplayItem* last = bases[0].item > 0 ? &items_[bases[0].item - 1] : nullptr;
    for (size_t k = 0; k < parts.size(); ++k) {
        const auto& kept = parts[k].items->items_;
        if (kept.empty()) continue;
        const DisplayItem& first = kept.front();
        if (!inOrder[k] ||
            (last && (first.priority < last->priority || (first.priority == last->priority && first.layer < last->layer))))
            sorted_ = false;
        if (texts[k]) placed_ = false;
        last = &kept.back();
    }
}

void DisplayItems::Room::Add(const DisplayItems& list) {
    AddKept(list);
    objects += list.objects_.size();
}

void DisplayItems::Room::AddKept(const DisplayItems& list) {
    items += list.items_.size();
    points += list.points_.size();
    parts += list.parts_.size();
    texts += list.texts_.size();
}

void DisplayItems::Room::Add(const Room& other) {
    items += other.items;
    objects += other.objects;
    points += other.points;
    parts += other.parts;
    texts += other.texts;
}

DisplayItems::Room DisplayItems::Room::Times(double share) const {
    auto times = [share](size_t n) { return static_cast<size_t>(std::ceil(static_cast<double>(n) * share)); };
    return {times(items), times(objects), times(points), times(parts), times(texts)};
}

void DisplayItems::Reserve(const Room& more) {
    // Only ever grown: the room kept from pass to pass stays. An eighth
    // more takes the pass's own items after them without doubling it all.
    auto grow = [](auto& list, size_t more) {
        const size_t need = list.size() + more;
        if (need > list.capacity()) list.reserve(need + need / 8 + 1024);
    };
    grow(items_, more.items);
    grow(order_, more.items);
    if (more.objects > 0) grow(objects_.Own(), more.objects);
    grow(points_, more.points);
    grow(parts_, more.parts);
    grow(texts_, more.texts);
}

QRectF DisplayItems::reachOf(const DisplayItem& item) const {
    auto around = [](const QPointF& at, double half) { return QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half); };
    auto pointsOf = [this](const DisplayItem& item) {
        QRectF box;
        const size_t held =
            item.pointRun == DisplayItem::kOwnPoints ? points_.size() : packedHeld(runs_[item.pointRun]);
        for (uint32_t k = 0; k < item.count && item.first + k < held; ++k)
            box |= QRectF(PointOf(item, k), QSizeF(0, 0)).adjusted(-0.5, -0.5, 0.5, 0.5);
        return box;
    };
    QRectF box;
    if (item.overlay) return box;
    switch (item.kind) {
        case ItemKind::Text: return box;
        case ItemKind::Fill:
        case ItemKind::Stroke: {
            // As far as the layer painting looks for them (marks along a
            // line, its width), with room.
            const double margin = item.kind == ItemKind::Fill ? 2.0 : 16.0 + item.width + item.size;
            box = (item.bounds.isNull() ? pointsOf(item) : item.bounds).adjusted(-margin, -margin, margin, margin);
            break;
        }
        case ItemKind::PathFill:
        case ItemKind::PathStroke: {
            const double margin = item.width + 2.0;
            if (item.first < paths_.size())
                box = paths_[item.first].controlPointRect().adjusted(-margin, -margin, margin, margin);
            break;
        }
        case ItemKind::Symbol:
            if (item.symbol == SymbolKind::LightSector) {
                box = sectorReach(item);
            } else {
                // A sprite is cut from a canvas of this half size round its point.
                const double size = std::round(item.size * 2.0) / 2.0;
                box = around(item.at, std::ceil(std::max(size, 4.0) * 2.0) + 9.0);
            }
            box |= item.bounds;
            break;
    }
    return box;
}

QRectF DisplayItems::PaintReach(size_t first, size_t last) const {
    QRectF reach;
    for (size_t i = first; i < last && i < items_.size(); ++i) reach |= reachOf(items_[i]);
    return reach;
}

DisplayItems::ScalableReach DisplayItems::ReachAtScale() const {
    ScalableReach out;
    // A mark's position is a box of no size, which QRectF's union leaves out.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const DisplayItem& item : items_) {
        const QRectF box = reachOf(item);
        if (box.isNull()) continue;
        // A symbol's sprite stands where it stood off its position (the
        // anchor), which stretches with the chart.
        const bool mark = item.kind == ItemKind::Symbol;
        const QRectF at = mark ? QRectF(item.anchor, QSizeF(0, 0)) : item.bounds.normalized();
        x0 = std::min(x0, at.left());
        y0 = std::min(y0, at.top());
        x1 = std::max(x1, at.right());
        y1 = std::max(y1, at.bottom());
        // A line's or area's bounds hold its width besides its points:
        // that part does not stretch either.
        const double own = mark ? 0.0 : item.width + 1.0;
        out.margin = std::max({out.margin, at.left() - box.left() + own, box.right() - at.right() + own,
                               at.top() - box.top() + own, box.bottom() - at.bottom() + own});
    }
    if (x0 <= x1)
        out.core = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    else
        out.margin = -1.0;
    return out;
}

QRectF DisplayItems::ScalableReach::At(double scale, const QPointF& shift) const {
    if (margin < 0) return {};
    const QRectF moved(core.topLeft() * scale + shift, core.bottomRight() * scale + shift);
    return moved.normalized().adjusted(-margin, -margin, margin, margin);
}

void DisplayItems::SealDrawnCells() {
    if (drawnCells_.empty() || thinned_.empty()) return;
    std::vector<uint32_t> thinned = thinned_;
    std::sort(thinned.begin(), thinned.end());
    for (DrawnCell& cell : drawnCells_) {
        auto from = std::lower_bound(thinned.begin(), thinned.end(), cell.first);
        auto to = std::lower_bound(from, thinned.end(), cell.last);
        if (from == to) continue;
        Digest d;
        d.Mix(cell.look);
        for (auto t = from; t != to; ++t) d.Mix(*t - cell.first);
        cell.look = d.Value();
    }
}

size_t DisplayItems::Bytes() const {
    size_t bytes = sizeof(*this) + items_.capacity() * sizeof(DisplayItem) + order_.capacity() * sizeof(uint32_t) +
                   objects_.capacity() * sizeof(DrawnObject) + objectRuns_.capacity() * sizeof(ObjectRun) +
                   heldObjects_.capacity() * sizeof(heldObjects_[0]) + points_.capacity() * sizeof(QPointF) +
                   packed_.capacity() * sizeof(PackedPoint) + runs_.capacity() * sizeof(PackedRun) +
                   heldPacked_.capacity() * sizeof(heldPacked_[0]) +
                   parts_.capacity() * sizeof(uint32_t);
    // Texts counted whole, though copies of one share its characters.
    bytes += texts_.capacity() * sizeof(ItemText);
    for (const ItemText& t : texts_) bytes += static_cast<size_t>(t.text.capacity() + t.small.capacity()) * sizeof(QChar);
    return bytes;
}

void DisplayItems::PackPoints() {
    UnpackPoints();
    if (points_.empty()) return;
    // The origin in the middle of the points, in whole pixels: the offsets
    // are then no larger than half the cell's extent on its scene.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const QPointF& p : points_) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    const QPointF origin(std::round((x0 + x1) / 2), std::round((y0 + y1) / 2));
    PackedList& packed = packed_.Own();
    packed.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i)
        packed[i] = {static_cast<float>(points_[i].x() - origin.x()), static_cast<float>(points_[i].y() - origin.y())};
    runs_.push_back({origin, 1.0, 0, static_cast<uint32_t>(points_.size())});
    for (DisplayItem& item : items_)
        if (item.kind == ItemKind::Fill || item.kind == ItemKind::Stroke) item.pointRun = 0;
    points_ = PointList();
}

void DisplayItems::UnpackPoints() {
    if (runs_.empty()) return;
    // After the own points, in the order they were packed in: items that
    // share points go on sharing them. The runs of other lists' blocks
    // follow, each whole.
    const auto base = static_cast<uint32_t>(points_.size());
    points_.resize(base + packed_.size());
    std::vector<uint32_t> runAt(runs_.size(), base);  // where each run's block point 0 lands
    for (size_t r = 0; r < runs_.size(); ++r) {
        const PackedRun& run = runs_[r];
        if (!run.points) {
            for (uint32_t i = run.first; i < run.first + run.count && i < packed_.size(); ++i)
                points_[base + i] = unpacked(run, packed_[i]);
            continue;
        }
        const auto at = static_cast<uint32_t>(points_.size());
        runAt[r] = at - run.first;
        points_.resize(at + run.count);
        for (uint32_t i = 0; i < run.count; ++i) points_[at + i] = unpacked(run, run.points[run.first + i]);
    }
    for (DisplayItem& item : items_)
        if (item.pointRun != DisplayItem::kOwnPoints) {
            item.first += runAt[item.pointRun];
            item.pointRun = DisplayItem::kOwnPoints;
        }
    packed_ = PackedBlock();
    runs_.clear();
    heldPacked_.clear();
}

const QPointF* DisplayItems::PointsOf(const DisplayItem& item) const {
    if (item.pointRun == DisplayItem::kOwnPoints) return points_.data() + item.first;
    thread_local std::vector<QPointF> room;
    room.resize(item.count);
    const PackedRun& run = runs_[item.pointRun];
    const PackedPoint* from = packedOf(run) + item.first;
    for (uint32_t k = 0; k < item.count; ++k) room[k] = unpacked(run, from[k]);
    return room.data();
}

void DisplayItems::ShrinkToFit() {
    items_.shrink_to_fit();
    order_.shrink_to_fit();
    objects_.shrink_to_fit();
    points_.shrink_to_fit();
    packed_.shrink_to_fit();
    parts_.shrink_to_fit();
    texts_.shrink_to_fit();
}

std::vector<DrawnObject> DisplayItems::HitTest(const QPointF& point, double radius) const {
    sortIfNeeded();
    std::vector<DrawnObject> out;
    std::vector<uint32_t> seen;
    const QRectF probe(point.x() - radius, point.y() - radius, radius * 2, radius * 2);
    auto hit = [&](const DisplayItem& it) {
        if (!it.hittable) return false;
        // What a clip hides there is not under the point.
        if (it.clip >= 0 && static_cast<size_t>(it.clip) < clips_.size() &&
            !clips_[static_cast<size_t>(it.clip)].contains(point))
            return false;
        switch (it.kind) {
            case ItemKind::Fill: {
                if (!it.bounds.intersects(probe)) return false;
                const QPointF* points = PointsOf(it);
                if (ringsHold(points, &parts_[it.firstPart], it.partCount, point)) return true;
                uint32_t at = 0;
                for (uint32_t r = 0; r < it.partCount; ++r) {
                    const uint32_t n = parts_[it.firstPart + r];
                    for (uint32_t k = 0; k < n; ++k)
                        if (segmentDistance(point, points[at + k], points[at + (k + 1) % n]) <= radius) return true;
                    at += n;
                }
                return false;
            }
            case ItemKind::Stroke: {
                if (!it.bounds.intersects(probe)) return false;
                const double reach = radius + std::max<double>(it.width, 1.0) / 2.0;
                const QPointF* points = PointsOf(it);
                uint32_t at = 0;
                for (uint32_t r = 0; r < it.partCount; ++r) {
                    const uint32_t n = parts_[it.firstPart + r];
                    for (uint32_t k = 0; k + 1 < n; ++k)
                        if (segmentDistance(point, points[at + k], points[at + k + 1]) <= reach) return true;
                    at += n;
                }
                return false;
            }
            case ItemKind::PathFill: return paths_[it.first].intersects(probe);
            case ItemKind::PathStroke: return it.bounds.intersects(probe);
            case ItemKind::Text: return it.placed && it.bounds.intersects(probe);
            case ItemKind::Symbol: return it.placed && it.bounds.intersects(probe);
        }
        return false;
    };
    if (!placed_ && (!scene_.isEmpty() || !placedFor_.isEmpty())) PlaceLabels(!scene_.isEmpty() ? scene_ : placedFor_);
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const DisplayItem& item = items_[*it];
        if (!hit(item)) continue;
        if (std::find(seen.begin(), seen.end(), item.object) != seen.end()) continue;
        seen.push_back(item.object);
        if (HoldsObject(item.object)) out.push_back(ObjectOf(item.object));
    }
    return out;
}

size_t DisplayItems::QuestionMarks() const {
    return static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](const DisplayItem& i) {
        return i.kind == ItemKind::Symbol && i.symbol == SymbolKind::Question;
    }));
}

}  // namespace chartkernel
