#include "platform/chartkernel/render/cell_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <limits>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QThread>

#include "platform/chartkernel/danger_surroundings.h"
#include "platform/chartkernel/render/date_window.h"
#include "platform/chartkernel/render/drawing_faults.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/plain_list.h"
#include "platform/chartkernel/render/portrayal_table.h"
#include "platform/chartkernel/room_for_need.h"
#include "platform/chartkernel/render/vertex_table.h"
#include "platform/chartkernel/render/kept_bands.h"

namespace chartkernel {

using namespace kept_bands;

namespace {

constexpr uint32_t kNodeSize = 16;

NBox shiftedBounds(NBox b, int32_t from, int32_t to) {
    if (b.empty()) return b;
    const double shift = static_cast<double>(lonDelta(to, from)) / kChartUnitsPerRadian;
    b.x0 += shift;
    b.x1 += shift;
    return b;
}

}  // namespace

CellFrame CellFrame::Over(double reachX, double ySouth, double yNorth) {
    CellFrame frame;
    if (!(ySouth <= yNorth)) ySouth = yNorth = 0.0;  // no points
    frame.y0 = std::ldexp(std::round(std::ldexp(0.5 * (ySouth + yNorth), 16)), -16);
    const double reach = std::max({std::abs(reachX), frame.y0 - ySouth, yNorth - frame.y0});
    // Twice the room the cell needs: a band's snapping and its stand-in
    // shapes reach a grid step past the cell's own points.
    while (reach * 2 > 2147483647.0 * frame.step) {
        frame.step *= 2;
        frame.perStep *= 0.5;
    }
    frame.stepX = frame.step;
    frame.perStepX = frame.perStep;
    return frame;
}

const NPoint* BandGeometry::unitsOf(const NShape& s, std::vector<NPoint>& out) const {
    out.resize(s.count);
    for (uint32_t k = 0; k < s.count; ++k) out[k] = frame(points[s.first + k]);
    return out.data();
}

NPoint PreparedCell::ToUnits(const GeoPoint& p) const { return ToCellUnits(p, refLon_); }

PreparedCell::PreparedCell(const CellData& cell, uint64_t stamp) : cell_(&cell), stamp_(stamp) {
    const CellData& c = cell;
    // The reference meridian: any point of the cell, so that every other one
    // lies within 180 degrees of it even when the cell crosses 180 degrees.
    bool haveRef = false;
    for (const auto& ring : c.coverage)
        if (!ring.empty()) {
            refLon_ = ring.front().lon;
            haveRef = true;
            break;
        }
    for (size_t i = 0; !haveRef && i < c.features.size(); ++i) {
        const Feature& f = c.features[i];
        if (!f.points.empty()) {
            refLon_ = f.points.front().lon;
            haveRef = true;
        } else if (!f.soundings.empty()) {
            refLon_ = f.soundings.front().position.lon;
            haveRef = true;
        }
    }

    size_t total = 0, totalParts = 0;
    const GeoPoint* firstPoint = nullptr;
    for (const Feature& f : c.features) {
        total += f.points.size() + f.soundings.size();
        totalParts += std::max<size_t>(f.partSizes.size(), 1);
        if (!firstPoint && !f.points.empty()) firstPoint = &f.points.front();
        if (!firstPoint && !f.soundings.empty()) firstPoint = &f.soundings.front().position;
    }

    // The points are counted in the frame about the first of them, north
    // in steps of 2^-32 radians (within 0.75 mm): a cell within a quarter
    // radian of it (all but the widest of the smallest scales). One that
    // reaches farther is counted again below, in the frame of its whole
    // reach. The bands count in frames of their own (simplify).
    const IsometricLatitudes& psi = IsometricLatitudes::Shared();
    if (firstPoint) {
        exact_.frame = CellFrame::Over(0.0, psi(firstPoint->lat), psi(firstPoint->lat));
        exact_.frame.step = 1.0 / 4294967296.0;
        exact_.frame.perStep = 4294967296.0;
    }
    exact_.frame = exact_.frame.InChartUnits();
    const CellFrame& frame = exact_.frame;
    // Whether every point's latitude lies within the frame's reach (any
    // longitude does).
    bool fits = true;
    constexpr int32_t kRoom = 1 << 30;
    auto units = [&](const GeoPoint& p) { return ToCellUnits(p, refLon_, psi); };
    // As frame(units(p)) without the arithmetic of the longitude. The
    // frame's numbers are copied: the points written meanwhile could, for
    // all the compiler knows, be the frame's.
    auto encoder = [&] {
        return [y0 = frame.y0, perStep = frame.perStep, refLon = refLon_, &psi](const GeoPoint& p) {
            return CellPoint{lonDelta(refLon, p.lon), CellFrame::Whole((psi(p.lat) - y0) * perStep)};
        };
    };
    auto point = encoder();
    // Of the points as they are kept: the box holds every one drawn.
    auto boxOf = [&](const NShape& s) {
        NBox box;
        if (!s.count) return box;
        const CellPoint* p = &exact_.points[s.first];
        int32_t x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (uint32_t k = 1; k < s.count; ++k) {
            x0 = std::min(x0, p[k].x);
            x1 = std::max(x1, p[k].x);
            y0 = std::min(y0, p[k].y);
            y1 = std::max(y1, p[k].y);
        }
        fits = fits && y0 >= -kRoom && y1 <= kRoom;
        const NPoint low = exact_.frame(CellPoint{x0, y0}), high = exact_.frame(CellPoint{x1, y1});
        return NBox{low.x, low.y, high.x, high.y};
    };

    exact_.points.reserve(total);
    exact_.parts.reserve(totalParts);
    exact_.shapes.resize(c.features.size());
    shaped_.resize(c.features.size());
    for (size_t i = 0; i < c.features.size(); ++i)
        shaped_[i] = c.features[i].kind == GeometryKind::Area ? 2 : c.features[i].kind == GeometryKind::Line ? 1 : 0;
    boxes_.resize(c.features.size());
    anchors_.Resize(c.features.size());
    briefs_.resize(c.features.size());
    for (size_t i = 0; i < c.features.size(); ++i) {
        const Feature& f = c.features[i];
        // Each object's points, parts and attributes lie apart from the
        // others': ask ahead for those of one a few on.
        if (i + 4 < c.features.size()) {
            const Feature& ahead = c.features[i + 4];
            __builtin_prefetch(ahead.points.data());
            __builtin_prefetch(ahead.partSizes.data());
            __builtin_prefetch(ahead.soundings.data());
            __builtin_prefetch(ahead.attributes.data());
        }
        briefs_[i] = {&PortrayalOf(f.classCode), f.scamin, HasDateAttributes(f)};
        NShape& s = exact_.shapes[i];
        s.first = static_cast<uint32_t>(exact_.points.size());
        s.firstPart = static_cast<uint32_t>(exact_.parts.size());
        NBox& box = boxes_[i];
        if (f.kind == GeometryKind::Sounding) {
            for (const SoundingPoint& sp : f.soundings) exact_.points.push_back(point(sp.position));
            exact_.parts.push_back(static_cast<uint32_t>(f.soundings.size()));
        } else {
            for (const GeoPoint& p : f.points) exact_.points.push_back(point(p));
            if (f.partSizes.empty()) {
                if (!f.points.empty()) exact_.parts.push_back(static_cast<uint32_t>(f.points.size()));
            } else {
                // Part sizes beyond the points are cut to what there is.
                uint32_t left = static_cast<uint32_t>(f.points.size());
                for (uint32_t n : f.partSizes) {
                    const uint32_t take = std::min(n, left);
                    if (take) exact_.parts.push_back(take);
                    left -= take;
                }
            }
        }
        s.count = static_cast<uint32_t>(exact_.points.size()) - s.first;
        s.partCount = static_cast<uint32_t>(exact_.parts.size()) - s.firstPart;
        box = boxOf(s);
        bounds_.add(box);

        // Depths for the safety contour and the isolated dangers.
        double v;
        if (f.classCode == objclass::DEPCNT && f.Number(attr::VALDCO, &v)) depthValues_.push_back(v);
        if (f.classCode == objclass::DEPARE || f.classCode == objclass::DRGARE) {
            if (f.Number(attr::DRVAL1, &v)) {
                depthValues_.push_back(v);
                if (f.kind == GeometryKind::Area && s.count) depthAreas_.push_back({static_cast<uint32_t>(i), v});
            }
            if (f.Number(attr::DRVAL2, &v)) depthValues_.push_back(v);
        }
    }
    if (!fits) {
        // Counted again in the frame of the cell's whole reach, in the same order.
        int32_t south = std::numeric_limits<int32_t>::max(), north = std::numeric_limits<int32_t>::min();
        auto reach = [&](const GeoPoint& p) {
            south = std::min(south, p.lat);
            north = std::max(north, p.lat);
        };
        for (const Feature& f : c.features) {
            for (const GeoPoint& p : f.points) reach(p);
            for (const SoundingPoint& sp : f.soundings) reach(sp.position);
        }
        exact_.frame = CellFrame::Over(0.0, psi(south), psi(north)).InChartUnits();
        const auto again = encoder();
        size_t k = 0;
        for (const Feature& f : c.features) {
            if (f.kind == GeometryKind::Sounding)
                for (const SoundingPoint& sp : f.soundings) exact_.points[k++] = again(sp.position);
            else
                for (const GeoPoint& p : f.points) exact_.points[k++] = again(p);
        }
        bounds_ = NBox{};
        for (size_t i = 0; i < c.features.size(); ++i) {
            boxes_[i] = boxOf(exact_.shapes[i]);
            bounds_.add(boxes_[i]);
        }
    }
    // The anchors of points now; a line's (halfway along it) and an area's
    // (its widest span on a few heights) when first asked for: most of an
    // overview's lines and areas carry neither symbol nor text.
    std::vector<NPoint> shape;
    for (size_t i = 0; i < c.features.size(); ++i) {
        if (c.features[i].kind == GeometryKind::Area || c.features[i].kind == GeometryKind::Line) continue;
        const NShape& s = exact_.shapes[i];
        if (c.features[i].kind == GeometryKind::Point && s.count) {
            anchors_.Set(i, exact_.at(s.first));
            continue;
        }
        anchors_.Set(i, AnchorOfShape(c.features[i].kind, exact_.unitsOf(s, shape),
                                      exact_.parts.data() + s.firstPart, s.partCount, boxes_[i]));
    }

    // Shallowest first: the first area that holds a point is its answer.
    std::stable_sort(depthAreas_.begin(), depthAreas_.end(),
                     [](const DepthArea& a, const DepthArea& b) { return a.drval1 < b.drval1; });
    std::sort(depthValues_.begin(), depthValues_.end());
    depthValues_.erase(std::unique(depthValues_.begin(), depthValues_.end()), depthValues_.end());

    for (const auto& ring : c.coverage) {
        if (ring.size() < 3) continue;
        std::vector<NPoint> r;
        r.reserve(ring.size());
        for (const GeoPoint& p : ring) r.push_back(units(p));
        for (const NPoint& p : r) bounds_.add(p);
        coverage_.push_back(std::move(r));
    }
    indexed_.reserve(boxes_.size());
    for (uint32_t i = 0; i < boxes_.size(); ++i)
        if (!boxes_[i].empty()) {
            indexed_.push_back(i);
            indexedBox_.add(boxes_[i]);
        }
    buildTexts();
    buildDepthAreaEdges();
    for (uint32_t i = 0; i < c.features.size(); ++i) {
        const uint16_t code = c.features[i].classCode;
        if (code == objclass::OBSTRN || code == objclass::UWTROC || code == objclass::WRECKS) dangers_.push_back(i);
    }
    dangerDepths_.Resize(dangers_.size());
    for (const Brief& b : briefs_)
        if (b.scamin > 0) scamins_.push_back(static_cast<uint32_t>(b.scamin));
    std::sort(scamins_.begin(), scamins_.end());
    scamins_.erase(std::unique(scamins_.begin(), scamins_.end()), scamins_.end());
    scamins_.shrink_to_fit();
    fixedBytes_ = fixedBytes();
}

NPoint PreparedCell::Anchor(uint32_t feature) const {
    // A line's or an area's, from the prepared form alone.
    return anchors_.Get(feature, [&] {
        const NShape& s = exact_.shapes[feature];
        thread_local std::vector<NPoint> shape;
        return AnchorOfShape(cell().features[feature].kind, exact_.unitsOf(s, shape),
                             exact_.parts.data() + s.firstPart, s.partCount, boxes_[feature]);
    });
}

bool PreparedCell::DepthAround(uint32_t feature, double* depth) const {
    const auto it = std::lower_bound(dangers_.begin(), dangers_.end(), feature);
    if (it == dangers_.end() || *it != feature) return false;
    const std::optional<double> around = dangerDepths_.Get(static_cast<size_t>(it - dangers_.begin()), [&] {
        // A small form's danger carries what its whole cell's areas say.
        if (const auto carried = CarriedDepthAround(cell().features[feature])) return *carried;
        double found = 0;
        return ShallowestDepthAt(Anchor(feature), &found) ? std::optional<double>(found) : std::nullopt;
    });
    if (around) *depth = *around;
    return around.has_value();
}

void PreparedCell::buildTexts() {
    const auto& features = cell().features;
    // Lights on one structure share one description.
    std::unordered_map<uint64_t, std::vector<const Feature*>> lightsAt;
    std::vector<uint64_t> lightKeys(features.size(), 0);
    for (size_t i = 0; i < features.size(); ++i) {
        const Feature& f = features[i];
        if (f.classCode != objclass::LIGHTS || f.points.empty()) continue;
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(f.points[0].lon)) << 32) |
                             static_cast<uint32_t>(f.points[0].lat);
        auto& list = lightsAt[key];
        if (list.empty()) lightKeys[i] = key + 1;  // the first light there carries the text
        list.push_back(&f);
    }
    std::vector<FeatureText> scratch;
    textStart_.reserve(features.size() + 1);
    for (size_t i = 0; i < features.size(); ++i) {
        textStart_.push_back(static_cast<uint32_t>(texts_.size()));
        const Feature& f = features[i];
        scratch.clear();
        TextsOf(f, &scratch);
        if (lightKeys[i]) {
            const QString d = LightDescriptionOf(lightsAt[lightKeys[i] - 1]);
            if (!d.isEmpty()) scratch.push_back({textgroup::kLightDescription, TextAlign::Start, d});
        }
        const NBox& b = boxes_[i];
        const float size = b.empty() ? 0.0f : static_cast<float>((b.x1 - b.x0) + (b.y1 - b.y0));
        for (FeatureText& t : scratch) {
            const float importance = t.group == textgroup::kGeographicName ? size : 0.0f;
            texts_.push_back({std::move(t), importance});
        }
    }
    textStart_.push_back(static_cast<uint32_t>(texts_.size()));
}

const std::vector<uint32_t>& PreparedCell::JoinOrder() const {
    std::call_once(joinOrdered_, [this] {
        // The order of a sort by class, then depths, then index, made
        // without comparing every feature: the features by class in two
        // stable passes over the class code's bytes, then each depth class's
        // run by its depths. A prepared form is made again at every step of
        // an overview too large to keep its cells, and this was a sort of
        // all its lines and areas each time.
        struct Key {
            uint16_t classCode;
            uint32_t index;
        };
        const auto& features = cell().features;
        std::vector<Key> keys;
        for (uint32_t i = 0; i < features.size(); ++i) {
            const Feature& f = features[i];
            if (TextsBegin(i) != TextsEnd(i)) continue;
            const DrawRule rule = briefs_[i].row->rule;
            if (f.kind != GeometryKind::Line &&
                (f.kind != GeometryKind::Area || (rule != DrawRule::DepthArea && rule != DrawRule::Land)))
                continue;
            keys.push_back({f.classCode, i});
        }
        std::vector<Key> other(keys.size());
        for (int shift : {0, 8}) {
            std::array<size_t, 257> start{};
            for (const Key& k : keys) ++start[((k.classCode >> shift) & 0xff) + 1];
            for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
            for (const Key& k : keys) other[start[(k.classCode >> shift) & 0xff]++] = k;
            keys.swap(other);
        }
        // The depth areas of a class by their depths, unknown ones first.
        struct Depths {
            double drval1, drval2;
            uint32_t index;
            bool operator<(const Depths& o) const {
                return std::tie(drval1, drval2, index) < std::tie(o.drval1, o.drval2, o.index);
            }
        };
        std::vector<Depths> run;
        for (size_t from = 0; from < keys.size();) {
            size_t to = from + 1;
            while (to < keys.size() && keys[to].classCode == keys[from].classCode) ++to;
            if (briefs_[keys[from].index].row->rule == DrawRule::DepthArea && to - from > 1) {
                constexpr double kUnknown = -1e9;
                run.clear();
                for (size_t k = from; k < to; ++k) {
                    const Feature& f = features[keys[k].index];
                    Depths d{0.0, 0.0, keys[k].index};
                    if (!f.Number(attr::DRVAL1, &d.drval1) || std::isnan(d.drval1)) d.drval1 = kUnknown;
                    if (!f.Number(attr::DRVAL2, &d.drval2) || std::isnan(d.drval2)) d.drval2 = kUnknown;
                    run.push_back(d);
                }
                std::sort(run.begin(), run.end());
                for (size_t k = from; k < to; ++k) keys[k].index = run[k - from].index;
            }
            from = to;
        }
        joinOrder_.reserve(keys.size());
        for (const Key& k : keys) joinOrder_.push_back(k.index);
    });
    return joinOrder_;
}

// A packed R-tree: features sorted into vertical slices by their centres,
// each slice by height, then grouped by 16 level by level.
void PreparedCell::buildIndex() const {
    // Sorted by the boxes' centres along x, then in slices along y, each
    // feature with its centre beside it rather than looked up in the boxes
    // at every comparison.
    struct Item {
        double x, y;
        uint32_t feature;
    };
    std::vector<Item> items;
    for (uint32_t i = 0; i < boxes_.size(); ++i)
        if (!boxes_[i].empty()) items.push_back({boxes_[i].x0 + boxes_[i].x1, boxes_[i].y0 + boxes_[i].y1, i});
    if (items.empty()) return;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.x < b.x; });
    const size_t leaves = (items.size() + kNodeSize - 1) / kNodeSize;
    const size_t slices = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
    const size_t perSlice = slices * kNodeSize;
    for (size_t at = 0; at < items.size(); at += perSlice) {
        const auto end = items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), at + perSlice));
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(at), end,
                  [](const Item& a, const Item& b) { return a.y < b.y; });
    }
    order_.resize(items.size());
    for (size_t k = 0; k < items.size(); ++k) order_[k] = items[k].feature;
    std::vector<uint32_t> level;
    for (uint32_t at = 0; at < order_.size(); at += kNodeSize) {
        Node n;
        n.first = at;
        n.count = std::min<uint32_t>(kNodeSize, static_cast<uint32_t>(order_.size()) - at);
        n.leaf = true;
        for (uint32_t k = 0; k < n.count; ++k) n.box.add(boxes_[order_[at + k]]);
        level.push_back(static_cast<uint32_t>(nodes_.size()));
        nodes_.push_back(n);
    }
    while (level.size() > 1) {
        std::vector<uint32_t> up;
        for (size_t at = 0; at < level.size(); at += kNodeSize) {
            Node n;
            n.first = level[at];  // children are consecutive in nodes_
            n.count = static_cast<uint32_t>(std::min<size_t>(kNodeSize, level.size() - at));
            n.leaf = false;
            for (uint32_t k = 0; k < n.count; ++k) n.box.add(nodes_[level[at + k]].box);
            up.push_back(static_cast<uint32_t>(nodes_.size()));
            nodes_.push_back(n);
        }
        level.swap(up);
    }
}

void PreparedCell::Query(const NBox& box, std::vector<uint32_t>* out) const {
    if (indexed_.empty() || !out) return;
    const NBox& all = indexedBox_;
    if (box.x0 <= all.x0 && box.y0 <= all.y0 && box.x1 >= all.x1 && box.y1 >= all.y1) {
        out->insert(out->end(), indexed_.begin(), indexed_.end());
        return;
    }
    std::call_once(indexBuilt_, [this] { buildIndex(); });
    const size_t before = out->size();
    // Depth of a packed tree of 16 per node stays small: a fixed stack.
    uint32_t stack[64];
    int top = 0;
    stack[top++] = static_cast<uint32_t>(nodes_.size() - 1);
    while (top > 0) {
        const Node& n = nodes_[stack[--top]];
        if (!n.box.meets(box)) continue;
        if (n.leaf) {
            for (uint32_t k = 0; k < n.count; ++k) {
                const uint32_t f = order_[n.first + k];
                if (boxes_[f].meets(box)) out->push_back(f);
            }
        } else {
            for (uint32_t k = 0; k < n.count && top < 64; ++k) stack[top++] = n.first + k;
        }
    }
    std::sort(out->begin() + static_cast<std::ptrdiff_t>(before), out->end());
}

NBox PreparedCell::BoundsRelativeTo(int32_t referenceLon) const {
    return shiftedBounds(bounds_, refLon_, referenceLon);
}

NBox CellOutline::BoundsRelativeTo(int32_t otherReferenceLon) const {
    return shiftedBounds(bounds, referenceLon, otherReferenceLon);
}

size_t CellOutline::Bytes() const {
    size_t bytes = sizeof(*this) + info.cellName.capacity() + info.producerName.capacity() +
                   depthValues.capacity() * sizeof(double) + coverage.capacity() * sizeof(coverage[0]);
    for (const auto& ring : coverage) bytes += ring.capacity() * sizeof(NPoint);
    return bytes;
}

CellOutline PreparedCell::Outline() const {
    CellOutline o;
    o.info = cell().info;
    for (const Feature& f : cell().features)
        if (f.classCode == objclass::M_COVR) {
            o.coverageObject = f.guid;
            break;
        }
    o.referenceLon = refLon_;
    o.bounds = bounds_;
    o.coverage = coverage_;
    o.depthValues = depthValues_;
    return o;
}

// A depth area of this many points or more gets its edges by band, at its
// second point test: most areas of a cell are tested never or once (the
// dangers in them), where a test over all edges costs a third of the bands.
constexpr uint32_t kBandedAreaPoints = 64;

void PreparedCell::buildDepthAreaEdges() {
    depthAreaEdges_.assign(depthAreas_.size(), EdgeBands{});
    edgeState_ = std::make_unique<std::atomic<uint8_t>[]>(depthAreas_.size());
}

void PreparedCell::bandDepthAreaEdges(size_t a) const {
    const uint32_t feature = depthAreas_[a].feature;
    const NShape& s = exact_.shapes[feature];
    const NBox& box = boxes_[feature];
    EdgeBands& bands = depthAreaEdges_[a];
    const uint32_t count = std::max<uint32_t>(8, s.count / 16);
    bands.y0 = box.y0;
    bands.step = (box.y1 - box.y0) / count;
    if (!(bands.step > 0)) {
        bands = EdgeBands{};
        return;
    }
    auto bandOf = [&](double y) {
        const double b = std::floor((y - bands.y0) / bands.step);
        return static_cast<uint32_t>(std::clamp(b, 0.0, static_cast<double>(count - 1)));
    };
    // Each vertex's band once (the band only grows with the height, so
    // an edge spans its two ends' bands); then two passes: count the
    // edges of each band, then place them.
    std::vector<uint32_t> vertexBand(s.count);
    for (uint32_t k = 0; k < s.count; ++k) vertexBand[k] = bandOf(exact_.at(s.first + k).y);
    std::vector<uint32_t> fill(count + 1, 0);
    auto eachEdge = [&](auto&& f) {
        uint32_t at = 0;
        for (uint32_t r = 0; r < s.partCount; ++r) {
            const uint32_t n = exact_.parts[s.firstPart + r];
            for (uint32_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
                const uint32_t bi = vertexBand[at + i], bj = vertexBand[at + j];
                const uint32_t from = std::min(bi, bj), to = std::max(bi, bj);
                for (uint32_t b = from; b <= to; ++b) f(b, s.first + at + i, s.first + at + j);
            }
            at += n;
        }
    };
    eachEdge([&](uint32_t b, uint32_t, uint32_t) { ++fill[b + 1]; });
    for (uint32_t b = 0; b < count; ++b) fill[b + 1] += fill[b];
    bands.start = fill;
    bands.edges.resize(fill[count]);
    eachEdge([&](uint32_t b, uint32_t i, uint32_t j) { bands.edges[fill[b]++] = {i, j}; });
    edgeBytes_.fetch_add(bands.start.capacity() * sizeof(uint32_t) + bands.edges.capacity() * sizeof(bands.edges[0]),
                         std::memory_order_relaxed);
}

bool PreparedCell::depthAreaHolds(size_t area, const NPoint& p) const {
    const NShape& s = exact_.shapes[depthAreas_[area].feature];
    auto overAllEdges = [&] {
        thread_local std::vector<NPoint> shape;
        return RingsHold(exact_.unitsOf(s, shape), &exact_.parts[s.firstPart], s.partCount, p);
    };
    if (s.count < kBandedAreaPoints) return overAllEdges();
    // Asked once: over all edges. Asked again: banded by the first thread to
    // claim it, the others over all edges meanwhile.
    std::atomic<uint8_t>& state = edgeState_[area];
    uint8_t was = state.load(std::memory_order_acquire);
    if (was == kEdgesNotAsked) {
        state.compare_exchange_strong(was, kEdgesAskedOnce, std::memory_order_acq_rel);
        return overAllEdges();
    }
    if (was == kEdgesAskedOnce) {
        if (!state.compare_exchange_strong(was, kEdgesBanding, std::memory_order_acq_rel)) return overAllEdges();
        bandDepthAreaEdges(area);
        state.store(kEdgesBanded, std::memory_order_release);
    } else if (was != kEdgesBanded) {
        return overAllEdges();
    }
    const EdgeBands& bands = depthAreaEdges_[area];
    if (bands.start.empty()) return overAllEdges();
    // The same crossing rule as RingsHold, over the edges of p's band only.
    const auto count = static_cast<uint32_t>(bands.start.size() - 1);
    const double b = std::floor((p.y - bands.y0) / bands.step);
    const auto band = static_cast<uint32_t>(std::clamp(b, 0.0, static_cast<double>(count - 1)));
    bool inside = false;
    for (uint32_t e = bands.start[band]; e < bands.start[band + 1]; ++e) {
        const NPoint a = exact_.at(bands.edges[e].first);
        const NPoint c = exact_.at(bands.edges[e].second);
        if ((a.y > p.y) != (c.y > p.y) && p.x < a.x + (c.x - a.x) * (p.y - a.y) / (c.y - a.y)) inside = !inside;
    }
    return inside;
}

bool PreparedCell::ShallowestDepthAt(const NPoint& p, double* depth) const {
    for (size_t a = 0; a < depthAreas_.size(); ++a) {  // shallowest first
        const NBox& b = boxes_[depthAreas_[a].feature];
        if (p.x < b.x0 || p.x > b.x1 || p.y < b.y0 || p.y > b.y1) continue;
        if (!depthAreaHolds(a, p)) continue;
        *depth = depthAreas_[a].drval1;
        return true;
    }
    return false;
}

size_t PreparedCell::BandBytes() const {
    size_t bytes = 0;
    std::lock_guard lock(bandLock_);
    for (const auto& b : bands_)
        if (b) bytes += GeometryBytes(*b);
    return bytes;
}

size_t PreparedCell::Bytes() const {
    return fixedBytes_ + edgeBytes_.load(std::memory_order_relaxed) + BandBytes();
}

size_t PreparedCell::fixedBytes() const {
    size_t bytes = sizeof(*this) + GeometryBytes(exact_) + boxes_.capacity() * sizeof(NBox) + anchors_.Bytes() +
                   depthValues_.capacity() * sizeof(double) + depthAreas_.capacity() * sizeof(DepthArea) +
                   texts_.capacity() * sizeof(Text) + dangers_.capacity() * sizeof(uint32_t) + dangerDepths_.Bytes() +
                   textStart_.capacity() * sizeof(uint32_t) + shaped_.capacity() +
                   indexed_.capacity() * sizeof(uint32_t) + briefs_.capacity() * sizeof(Brief) +
                   scamins_.capacity() * sizeof(uint32_t);
    for (const Text& t : texts_) bytes += static_cast<size_t>(t.text.text.capacity()) * 2;
    bytes += briefs_.size() * sizeof(uint32_t);  // the join order, at most a feature each, once asked for
    // The banded edges count in edgeBytes_, as they are made.
    bytes += depthAreaEdges_.capacity() * sizeof(EdgeBands) + depthAreas_.size();  // and their states
    for (const auto& r : coverage_) bytes += r.capacity() * sizeof(NPoint);
    // The tree, counted whether or not a query made it yet: its features and
    // a node for every sixteen of them, and for every sixteen nodes above.
    const size_t leaves = (indexed_.size() + kNodeSize - 1) / kNodeSize;
    bytes += indexed_.size() * sizeof(uint32_t) + (leaves + leaves / (kNodeSize - 1) + 1) * sizeof(Node);
    return bytes;
}

}  // namespace chartkernel
