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

namespace chartkernel {

namespace {

constexpr uint32_t kNodeSize = 16;
// Snapping steps are 2^(band - 30) radians; below band 6 (about 10 cm on the
// ground) the exact geometry is drawn.
constexpr int kFirstSimplifiedBand = 6;
// From this many points on, a band's shapes are partly thinned on another
// core (a thread costs less than their work).
constexpr size_t kThinBesidePoints = 50000;

}  // namespace

NPoint PreparedCell::ToUnits(const GeoPoint& p) const { return ToCellUnits(p, refLon_); }

PreparedCell::PreparedCell(const CellData& cell, uint64_t stamp) : cell_(&cell), stamp_(stamp) {
    const CellData& c = *cell_;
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
    for (const Feature& f : c.features) {
        total += f.points.size() + f.soundings.size();
        totalParts += std::max<size_t>(f.partSizes.size(), 1);
    }

    const IsometricLatitudes& psi = IsometricLatitudes::Shared();
    auto units = [&](const GeoPoint& p) { return ToCellUnits(p, refLon_, psi); };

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
            for (const SoundingPoint& sp : f.soundings) exact_.points.push_back(units(sp.position));
            exact_.parts.push_back(static_cast<uint32_t>(f.soundings.size()));
        } else {
            for (const GeoPoint& p : f.points) exact_.points.push_back(units(p));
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
        if (s.count) {
            const NPoint* p = &exact_.points[s.first];
            box = {p[0].x, p[0].y, p[0].x, p[0].y};
            for (uint32_t k = 1; k < s.count; ++k) {
                box.x0 = std::min(box.x0, p[k].x);
                box.x1 = std::max(box.x1, p[k].x);
                box.y0 = std::min(box.y0, p[k].y);
                box.y1 = std::max(box.y1, p[k].y);
            }
        }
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
    // The anchors of points now; a line's (halfway along it) and an area's
    // (its widest span on a few heights) when first asked for: most of an
    // overview's lines and areas carry neither symbol nor text.
    for (size_t i = 0; i < c.features.size(); ++i) {
        if (c.features[i].kind == GeometryKind::Area || c.features[i].kind == GeometryKind::Line) continue;
        const NShape& s = exact_.shapes[i];
        anchors_.Set(i, AnchorOfShape(c.features[i].kind, exact_.points.data() + s.first,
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
        return AnchorOfShape(cell_->features[feature].kind, exact_.points.data() + s.first,
                             exact_.parts.data() + s.firstPart, s.partCount, boxes_[feature]);
    });
}

bool PreparedCell::DepthAround(uint32_t feature, double* depth) const {
    const auto it = std::lower_bound(dangers_.begin(), dangers_.end(), feature);
    if (it == dangers_.end() || *it != feature) return false;
    const std::optional<double> around = dangerDepths_.Get(static_cast<size_t>(it - dangers_.begin()), [&] {
        // A small form's danger carries what its whole cell's areas say.
        if (const auto carried = CarriedDepthAround(cell_->features[feature])) return *carried;
        double found = 0;
        return ShallowestDepthAt(Anchor(feature), &found) ? std::optional<double>(found) : std::nullopt;
    });
    if (around) *depth = *around;
    return around.has_value();
}

void PreparedCell::buildTexts() {
    const auto& features = cell_->features;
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
        const auto& features = cell_->features;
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

namespace {

NBox shiftedBounds(NBox b, int32_t from, int32_t to) {
    if (b.empty()) return b;
    const double shift = static_cast<double>(lonDelta(to, from)) / kChartUnitsPerRadian;
    b.x0 += shift;
    b.x1 += shift;
    return b;
}

}  // namespace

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
    o.info = cell_->info;
    for (const Feature& f : cell_->features)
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
    for (uint32_t k = 0; k < s.count; ++k) vertexBand[k] = bandOf(exact_.points[s.first + k].y);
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
    auto overAllEdges = [&] { return RingsHold(&exact_.points[s.first], &exact_.parts[s.firstPart], s.partCount, p); };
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
        const NPoint& a = exact_.points[bands.edges[e].first];
        const NPoint& c = exact_.points[bands.edges[e].second];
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

namespace {

// std::llround without the library call: halves away from zero, exact for
// the grid numbers of a cell (far below 2^52). Without branches: which way
// a point's fraction goes is chance, and a mispredicted branch per
// coordinate cost more than the rest of snapping it.
inline int64_t RoundHalfAway(double v) {
    const auto i = static_cast<int64_t>(v);  // towards zero
    const double f = v - static_cast<double>(i);
    return i + static_cast<int64_t>(f >= 0.5) - static_cast<int64_t>(f <= -0.5);
}

// Whether an area of the class shows a symbol inside besides its boundary and
// fill (a danger's, a landmark's, a restriction's); a line shows none.
bool MarksItsPlace(const ClassPortrayal* row, bool area) {
    if (!row || !area) return false;
    switch (row->rule) {
        case DrawRule::Hidden:
        case DrawRule::DepthArea:
        case DrawRule::Land:
        case DrawRule::NoDataArea:
        case DrawRule::Coastline:
        case DrawRule::DepthContour:
        case DrawRule::Soundings: return false;
        case DrawRule::Generic: return row->look.areaSymbol || (row->look.glyph < kGlyphCount && row->look.fill);
        default: return true;
    }
}

// Douglas-Peucker over points[first..last] (both kept), marking the kept
// ones; iterative, so long coastlines do not deepen the stack. The span at
// hand is carried in registers and only the other half waits on the stack:
// a span pushed and at once read back as a whole waited for its two halves
// to be written, and most spans between shared vertices are one step.
void douglasPeucker(const NPoint* points, uint32_t first, uint32_t last, double tolerance, std::vector<uint8_t>& keep,
                    std::vector<std::pair<uint32_t, uint32_t>>& stack) {
    stack.clear();
    const double t2 = tolerance * tolerance;
    uint32_t a = first, b = last;
    for (;;) {
        if (b <= a + 1) {
            if (stack.empty()) return;
            std::tie(a, b) = stack.back();
            stack.pop_back();
            continue;
        }
        const double dx = points[b].x - points[a].x, dy = points[b].y - points[a].y;
        const double len2 = dx * dx + dy * dy;
        double worst = -1;
        uint32_t at = a;
        const double ax = points[a].x, ay = points[a].y;
        if (len2 == 0) {
            for (uint32_t k = a + 1; k < b; ++k) {
                const double px = points[k].x - ax, py = points[k].y - ay;
                const double d2 = px * px + py * py;
                if (d2 > worst) {
                    worst = d2;
                    at = k;
                }
            }
        } else {
            for (uint32_t k = a + 1; k < b; ++k) {
                const double px = points[k].x - ax, py = points[k].y - ay;
                const double cross = px * dy - py * dx;
                const double d2 = cross * cross / len2;
                if (d2 > worst) {
                    worst = d2;
                    at = k;
                }
            }
        }
        if (worst > t2) {
            keep[at] = 1;
            stack.emplace_back(at, b);
            b = at;
        } else {
            b = a;  // done: the next span from the stack
        }
    }
}

}  // namespace

BandGeometry PreparedCell::simplify(double grid) const {
    // Lines and rings are snapped to the grid and thinned by Douglas-Peucker
    // within the grid step. Edges shared by neighbouring areas (and by the
    // coastline along the land) are thinned between the same two vertices
    // where their sharing begins and ends, so they stay one edge: no gaps
    // open between areas and the coastline stays on the land's edge.
    // Only the prepared form itself is read: a worker may run this after
    // the cell is gone.
    auto simplified = [&](size_t i) { return shaped_[i] != 0; };
    // A part snapped to the grid, repeats dropped, as the keys of its
    // vertices (their two grid numbers, which also find a vertex among those
    // of other parts); false when too little of it is left. Made once to
    // count the vertices' uses and again to thin it, which costs less than
    // keeping every snapped vertex of the cell in between.
    // The grid is a power of two: multiplying by its inverse is exact, and
    // costs a fraction of a division.
    const double perStep = 1.0 / grid;
    auto keyOf = [perStep](const NPoint& p) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(RoundHalfAway(p.x * perStep))) << 32) |
               static_cast<uint32_t>(RoundHalfAway(p.y * perStep));
    };
    // Each key is written and the end moves on past it only when it is new:
    // at an overview most vertices repeat their neighbour's, in no order a
    // branch could foretell. The key before is compared as made, not read
    // back from where it went (the last kept, or one like it).
    auto snapPart = [keyOf](const NPoint* p, uint32_t n, bool area, PlainList<uint64_t>& keys) {
        keys.resize(n);
        uint64_t* out = keys.data();
        size_t kept = 0;
        uint64_t before = 0;
        for (uint32_t k = 0; k < n; ++k) {
            const uint64_t q = keyOf(p[k]);
            out[kept] = q;
            kept += static_cast<size_t>((k == 0) | (q != before));
            before = q;
        }
        keys.resize(kept);
        if (area && kept > 1 && out[0] == out[kept - 1]) keys.resize(kept - 1);  // rings close implicitly
        return keys.size() >= (area ? 3u : 2u);
    };
    auto pointOf = [grid](uint64_t k) {
        return NPoint{static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(k >> 32))) * grid,
                      static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(k))) * grid};
    };
    // Calls f(feature, part's first exact point, its size, area) for every
    // part of the lines and areas.
    auto eachPart = [&](size_t i, auto&& f) {
        const NShape& in = exact_.shapes[i];
        const bool area = shaped_[i] == 2;
        uint32_t at = in.first;
        for (uint32_t r = 0; r < in.partCount; ++r) {
            const uint32_t n = exact_.parts[in.firstPart + r];
            f(&exact_.points[at], n, area);
            at += n;
        }
    };

    // How many parts use each vertex (vertices repeat about four times).
    VertexTable<uint64_t, uint16_t> uses(exact_.points.size() / 4, 0);
    PlainList<uint64_t> keys;
    for (size_t i = 0; i < exact_.shapes.size(); ++i) {
        if (!simplified(i)) continue;
        eachPart(i, [&](const NPoint* p, uint32_t n, bool area) {
            if (!snapPart(p, n, area, keys)) return;
            for (uint64_t k : keys) {
                uint16_t* count = uses.find(k);
                if (!count)
                    uses.add(k, 1);
                else if (*count < 0xFFFF)
                    ++*count;
            }
        });
    }

    // A line or area smaller than the grid step, all of whose parts went,
    // keeps a part of a grid step at its first vertex where it shows a symbol
    // or a text: those (placed by the exact geometry) are portrayed only for
    // a feature with geometry in the band, and an isolated danger smaller
    // than a pixel is still one. Those drawn as lines and fills alone go.
    auto keepAStandIn = [&](size_t i, LargeVector<NPoint>& points, LargeVector<uint32_t>& parts) {
        const NShape& in = exact_.shapes[i];
        if (in.count == 0) return;
        if (TextsBegin(static_cast<uint32_t>(i)) == TextsEnd(static_cast<uint32_t>(i)) &&
            !MarksItsPlace(briefs_[i].row, shaped_[i] == 2))
            return;
        const NPoint at = pointOf(keyOf(exact_.points[in.first]));
        points.push_back(at);
        points.push_back({at.x + grid, at.y});
        if (shaped_[i] == 2) points.push_back({at.x, at.y + grid});
        parts.push_back(shaped_[i] == 2 ? 3u : 2u);
    };

    BandGeometry out;
    out.grid = grid;
    out.shapes.resize(exact_.shapes.size());
    out.points.reserve(exact_.points.size() / 2);
    // Thins shapes [from, to) into points and parts of their own (the
    // shapes' first point and part count from there); the table of uses is
    // only read.
    auto thin = [&](size_t from, size_t to, LargeVector<NPoint>& points, LargeVector<uint32_t>& parts) {
        PlainList<uint64_t> keys;
        std::vector<uint8_t> keep;
        std::vector<uint16_t> count;
        std::vector<std::pair<uint32_t, uint32_t>> stack;
        std::vector<NPoint> ring;
        for (size_t i = from; i < to; ++i) {
            NShape& s = out.shapes[i];
            s.first = static_cast<uint32_t>(points.size());
            s.firstPart = static_cast<uint32_t>(parts.size());
            if (!simplified(i)) {
                // Positions are kept as they are.
                const NShape& in = exact_.shapes[i];
                points.insert(points.end(), exact_.points.begin() + in.first,
                              exact_.points.begin() + in.first + in.count);
                parts.insert(parts.end(), exact_.parts.begin() + in.firstPart,
                             exact_.parts.begin() + in.firstPart + in.partCount);
            } else {
                eachPart(i, [&](const NPoint* p, uint32_t size, bool area) {
                    if (!snapPart(p, size, area, keys)) return;
                    const auto n = static_cast<uint32_t>(keys.size());
                    // A ring is walked once round and back to its start.
                    const uint32_t m = area ? n + 1 : n;
                    ring.resize(m);
                    count.resize(m);
                    for (uint32_t k = 0; k < n; ++k) {
                        ring[k] = pointOf(keys[k]);
                        count[k] = *uses.find(keys[k]);
                    }
                    if (area) {
                        ring[n] = ring[0];
                        count[n] = count[0];
                    }
                    keep.assign(m, 0);
                    keep[0] = keep[m - 1] = 1;
                    for (uint32_t k = 1; k + 1 < m; ++k) {
                        const uint16_t prev = count[k - 1], next = count[k + 1];
                        // Where sharing begins, ends or changes hands.
                        if (count[k] > 1 && (prev != count[k] || next != count[k])) keep[k] = 1;
                    }
                    if (area) {
                        // A ring shared nowhere is cut at its far side as well.
                        bool fixed = false;
                        for (uint32_t k = 1; k + 1 < m && !fixed; ++k) fixed = keep[k];
                        if (!fixed && m > 3) keep[m / 2] = 1;
                    }
                    uint32_t at = 0;
                    for (uint32_t k = 1; k < m; ++k)
                        if (keep[k]) {
                            douglasPeucker(ring.data(), at, k, grid, keep, stack);
                            at = k;
                        }
                    const size_t start = points.size();
                    for (uint32_t k = 0; k < m; ++k)
                        if (keep[k]) points.push_back(ring[k]);
                    if (area) points.pop_back();  // the start again
                    const size_t kept = points.size() - start;
                    if ((area && kept < 3) || kept < 2) {
                        points.resize(start);
                        return;
                    }
                    parts.push_back(static_cast<uint32_t>(kept));
                });
                if (points.size() == s.first) keepAStandIn(i, points, parts);
            }
            s.count = static_cast<uint32_t>(points.size()) - s.first;
            s.partCount = static_cast<uint32_t>(parts.size()) - s.firstPart;
        }
    };
    // A large cell's later shapes are thinned on another core meanwhile,
    // then put after the others.
    const size_t shapes = exact_.shapes.size();
    size_t split = shapes;
    LargeVector<NPoint> laterPoints;
    LargeVector<uint32_t> laterParts;
    std::future<void> later;
    if (exact_.points.size() >= kThinBesidePoints) {
        split = 0;
        for (size_t points = 0; split < shapes && points * 2 < exact_.points.size(); ++split)
            points += exact_.shapes[split].count;
        try {
            later = std::async(std::launch::async, [&] {
                laterPoints.reserve((exact_.points.size() - (split < shapes ? exact_.shapes[split].first : 0)) / 2);
                thin(split, shapes, laterPoints, laterParts);
            });
        } catch (const std::system_error&) {  // no thread to be had: all of them here
            split = shapes;
        }
    }
    thin(0, split, out.points, out.parts);
    if (later.valid()) {
        later.get();
        const auto pointBase = static_cast<uint32_t>(out.points.size());
        const auto partBase = static_cast<uint32_t>(out.parts.size());
        for (size_t i = split; i < shapes; ++i) {
            out.shapes[i].first += pointBase;
            out.shapes[i].firstPart += partBase;
        }
        out.points.insert(out.points.end(), laterPoints.begin(), laterPoints.end());
        out.parts.insert(out.parts.end(), laterParts.begin(), laterParts.end());
    }
    // Shrinking copies the band: a little spare is left where it is.
    if (out.points.capacity() - out.points.size() > out.points.size() / 4) out.points.shrink_to_fit();
    out.parts.shrink_to_fit();
    return out;
}

double PreparedCell::GridOfBand(int band) { return band < 0 ? 0.0 : std::ldexp(1.0, band - 30); }

int PreparedCell::bandOf(double pixelsPerRadian) {
    if (!(pixelsPerRadian > 0)) return -1;
    const int band = static_cast<int>(std::floor(std::log2(0.5 / pixelsPerRadian))) + 30;
    return band < kFirstSimplifiedBand ? -1 : std::min(band, kBands - 1);
}

namespace {

size_t GeometryBytes(const BandGeometry& g) {
    return g.points.capacity() * sizeof(NPoint) + g.parts.capacity() * sizeof(uint32_t) +
           g.shapes.capacity() * sizeof(NShape);
}

// The simplified bands of prepared cells by the stamp of the cell's content
// and the band: a band depends on nothing else. An overview of more cells
// than their forms' room keeps decodes each cell anew at every step, and its
// prepared form goes with it; the bands stay here and serve the next form
// of the same content, at the same band (three steps of a zoom by 1.25).
// Within the prepared cells' room: those no prepared cell holds count
// there, and go first when it is full, least recently used first (sweep).
// Never destroyed: the band makers may still run at exit.
struct BandKey {
    uint64_t stamp = 0;
    int band = 0;
    bool operator==(const BandKey&) const = default;
};
struct BandKeyHash {
    size_t operator()(const BandKey& k) const {
        return std::hash<uint64_t>()(k.stamp * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(k.band));
    }
};
struct KeptBand {
    std::shared_ptr<const BandGeometry> geometry;  // none: the exact geometry serves (it gains little)
    size_t bytes = 0;
    uint64_t lastUse = 0;
};
struct KeptBands {
    std::mutex lock;
    std::unordered_map<BandKey, KeptBand, BandKeyHash> entries;
    uint64_t clock = 0;
};
KeptBands& keptBands() {
    static auto* kept = new KeptBands;
    return *kept;
}

void KeepBandByStamp(uint64_t stamp, int band, std::shared_ptr<const BandGeometry> geometry) {
    KeptBands& k = keptBands();
    const size_t bytes = sizeof(KeptBand) + (geometry ? GeometryBytes(*geometry) : 0);
    std::shared_ptr<const BandGeometry> old;  // let go after the lock
    std::lock_guard lock(k.lock);
    KeptBand& entry = k.entries[{stamp, band}];
    old = std::move(entry.geometry);
    entry = {std::move(geometry), bytes, ++k.clock};
}

// The band kept for the content, and whether one is: `exact` when the exact geometry serves.
bool KeptBandByStamp(uint64_t stamp, int band, std::shared_ptr<const BandGeometry>* geometry, bool* exact) {
    KeptBands& k = keptBands();
    std::lock_guard lock(k.lock);
    auto it = k.entries.find({stamp, band});
    if (it == k.entries.end()) return false;
    it->second.lastUse = ++k.clock;
    *geometry = it->second.geometry;
    *exact = !it->second.geometry;
    return true;
}

// The bytes of the bands kept that no prepared cell holds.
size_t IdleKeptBandBytes() {
    KeptBands& k = keptBands();
    std::lock_guard lock(k.lock);
    size_t bytes = 0;
    for (const auto& [key, e] : k.entries)
        if (!e.geometry || e.geometry.use_count() == 1) bytes += e.bytes;
    return bytes;
}

// Lets go of idle kept bands, least recently used first, until `bytes` are
// gone or none is left; what went, to be freed after the caller's lock.
size_t DropIdleKeptBands(size_t bytes, std::vector<std::shared_ptr<const void>>& letGo) {
    KeptBands& k = keptBands();
    std::lock_guard lock(k.lock);
    std::vector<std::pair<uint64_t, BandKey>> idle;
    for (const auto& [key, e] : k.entries)
        if (!e.geometry || e.geometry.use_count() == 1) idle.emplace_back(e.lastUse, key);
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t dropped = 0;
    for (const auto& [use, key] : idle) {
        if (dropped >= bytes) break;
        auto it = k.entries.find(key);
        dropped += it->second.bytes;
        if (it->second.geometry) letGo.push_back(std::move(it->second.geometry));
        k.entries.erase(it);
    }
    return dropped;
}

}  // namespace

void PreparedCell::keepBand(int b, std::shared_ptr<const BandGeometry> made) const {
    // Called for a band not made yet (each caller looks under the lock):
    // once made, a band is never put back, a portrayal holds it by reference.
    // Little gained: draw the exact geometry instead of keeping a copy.
    const bool exact = made->points.size() * 10 > exact_.points.size() * 6;
    if (stamp_ != 0) KeepBandByStamp(stamp_, b, exact ? nullptr : made);
    if (exact) {
        ready_[b].store(&exact_, std::memory_order_release);
        return;
    }
    bands_[b] = std::move(made);
    ready_[b].store(bands_[b].get(), std::memory_order_release);
}

bool PreparedCell::takeKeptBand(int b) const {
    std::shared_ptr<const BandGeometry> kept;
    bool exact = false;
    if (stamp_ == 0 || !KeptBandByStamp(stamp_, b, &kept, &exact)) return false;
    if (exact) {
        ready_[b].store(&exact_, std::memory_order_release);
    } else {
        bands_[b] = std::move(kept);
        ready_[b].store(bands_[b].get(), std::memory_order_release);
    }
    return true;
}

namespace {

std::atomic<uint64_t> standInsDrawn{0};
std::atomic<uint64_t> bandsMadeBeside{0};

}  // namespace

void PreparedCell::makeBand(int b) const {
    // Made at once meanwhile (a pass, the work beside the passes): the band
    // drawn stays, a portrayal may be reading it.
    if (ready_[b].load(std::memory_order_acquire)) return;
    auto made = std::make_shared<const BandGeometry>(simplify(GridOfBand(b)));
    {
        std::lock_guard lock(bandLock_);
        if (ready_[b].load(std::memory_order_acquire)) return;
        keepBand(b, std::move(made));
    }
    bandsMadeBeside.fetch_add(1, std::memory_order_relaxed);
}

namespace {

// Threads of their own make the bands asked for, for every prepared cell,
// below the drawing passes' priority. Never destroyed, so that a job still
// running at exit finds it.
class BandWorker {
public:
    static BandWorker& Instance() {
        static BandWorker* worker = new BandWorker;
        return *worker;
    }
    // `beside`: work beside the passes for a view (DrawnWhileMadeBeside).
    void Post(std::function<void()> job, bool beside = false) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back({std::move(job), beside});
            ++pending_;
        }
        wake_.notify_one();
    }
    size_t Pending() {
        std::lock_guard lock(mutex_);
        return pending_;
    }
    uint64_t Listen(std::function<void()> made) {
        std::lock_guard lock(listenersMutex_);
        listeners_.emplace_back(++lastListener_, std::move(made));
        return lastListener_;
    }
    size_t Listeners() {
        std::lock_guard lock(listenersMutex_);
        return listeners_.size();
    }
    void Unlisten(uint64_t token) {
        bool none = false;
        {
            // Waits for a call under way: once this returns, the listener is not called again.
            std::lock_guard lock(listenersMutex_);
            std::erase_if(listeners_, [&](const auto& l) { return l.first == token; });
            none = listeners_.empty();
        }
        if (none) dropBeside();
    }

private:
    BandWorker() {
        // Two on a machine of eight cores (those the process may run on): a
        // pass's own readers make what they cannot wait for.
        const unsigned threads = static_cast<unsigned>(std::max(1, QThread::idealThreadCount() / 4));
        for (unsigned t = 0; t < threads; ++t) std::thread([this] { Run(); }).detach();
    }
    void Run() {
        // Behind the drawing passes and the program's own threads, on the
        // cores they leave: at nice 5 the two took a tenth of the cores from
        // the strips of the pass that posted them, and its slowest steps
        // came a tenth later. An idle thread still gets a share on a machine
        // kept busy (a weight of 3 against a drawing thread's 1024).
        const sched_param none{};
        if (sched_setscheduler(0, SCHED_IDLE, &none) != 0)
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
                if (job.beside) ++besideRunning_;
            }
            try {
                job.run();
            } catch (...) {
                // The band (or the cell's items) not made: the cell goes on
                // drawing from what stands in, and the fault is counted as a
                // drawing call's.
                SharedDrawingFaults().failedCalls.Add(win::CurrentFailure().kind);
            }
            job.run = nullptr;  // what it holds goes before it counts as done
            bool last = false;
            {
                std::lock_guard lock(mutex_);
                last = --pending_ == 0;
                if (job.beside) --besideRunning_;
            }
            if (job.beside) besideEnded_.notify_all();
            if (last) {
                std::lock_guard lock(listenersMutex_);
                for (const auto& l : listeners_) l.second();
            }
        }
    }
    // The work beside the passes ends with the last view that draws (whose
    // drawing thread listens): what waits goes (each job tells its cell
    // done as it goes) and the one under way is waited for, so that nothing
    // is portrayed once the program's windows are gone.
    void dropBeside() {
        std::vector<Job> dropped;
        {
            std::unique_lock lock(mutex_);
            for (auto it = jobs_.begin(); it != jobs_.end();) {
                if (!it->beside) {
                    ++it;
                    continue;
                }
                dropped.push_back(std::move(*it));
                it = jobs_.erase(it);
                --pending_;
            }
            besideEnded_.wait(lock, [&] { return besideRunning_ == 0; });
        }
        dropped.clear();  // outside the lock: a job tells its cell done as it goes
    }

    struct Job {
        std::function<void()> run;
        bool beside = false;
    };
    // Where idle scheduling is refused (a container's policy): the lowest nice level.
    static constexpr int kBackgroundNice = 19;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    size_t pending_ = 0;  // posted and not finished
    size_t besideRunning_ = 0;
    std::condition_variable besideEnded_;
    std::mutex listenersMutex_;
    std::vector<std::pair<uint64_t, std::function<void()>>> listeners_;
    uint64_t lastListener_ = 0;
};

}  // namespace

size_t BandsPending() { return BandWorker::Instance().Pending(); }
void DrawnWhileMadeBeside(std::function<bool()> make) {
    standInsDrawn.fetch_add(1, std::memory_order_relaxed);
    if (!make) return;
    BandWorker::Instance().Post(
        [make = std::move(make)] {
            if (make()) bandsMadeBeside.fetch_add(1, std::memory_order_relaxed);
        },
        true);
}
uint64_t StandInsDrawn() { return standInsDrawn.load(std::memory_order_relaxed); }
uint64_t BandsMadeBeside() { return bandsMadeBeside.load(std::memory_order_relaxed); }
uint64_t AddBandsMadeListener(std::function<void()> made) { return BandWorker::Instance().Listen(std::move(made)); }
void RemoveBandsMadeListener(uint64_t token) { BandWorker::Instance().Unlisten(token); }
size_t BandsMadeListeners() { return BandWorker::Instance().Listeners(); }

const BandGeometry& PreparedCell::GeometryFor(double pixelsPerRadian, bool* standIn, bool atOnce) const {
    if (standIn) *standIn = false;
    const bool drawnBefore = drawn_.exchange(true, std::memory_order_relaxed);
    const int b = bandOf(pixelsPerRadian);
    if (b < 0) return exact_;
    if (const BandGeometry* ready = ready_[b].load(std::memory_order_acquire)) return *ready;
    std::shared_ptr<const PreparedCell> self = weak_from_this().lock();
    std::lock_guard lock(bandLock_);
    if (const BandGeometry* ready = ready_[b].load(std::memory_order_acquire)) return *ready;
    if (takeKeptBand(b)) return *ready_[b].load(std::memory_order_acquire);
    // A band made one step either side (a finer one first): an overview's
    // hundreds of cells draw from it while their own bands are made, lines
    // within a pixel of where their own band puts them (a pixel at most for
    // the coarser one) and no feature larger than a pixel left out. Far
    // more than that, such as the exact geometry, would take more memory
    // and time than the band.
    const int nearBand = atOnce ? nearBandOf(b) : -2;
    const BandGeometry* near = nearBand >= 0 ? ready_[nearBand].load(std::memory_order_acquire) : nullptr;
    // A form drawn for the first time makes its band at once (a form the
    // cache let go is made again), as does an overview's with no band near.
    if (!self || !drawnBefore || (atOnce && !near)) {
        keepBand(b, std::make_shared<const BandGeometry>(simplify(GridOfBand(b))));
        return *ready_[b].load(std::memory_order_acquire);
    }
    if (!asked_[b]) {
        asked_[b] = true;
        // The job does not keep the form: one let go before its turn (no
        // view drew it since) is not worth the band.
        BandWorker::Instance().Post([weak = std::weak_ptr<const PreparedCell>(self), b] {
            if (auto form = weak.lock()) form->makeBand(b);
        });
    }
    if (standIn) *standIn = true;
    standInsDrawn.fetch_add(1, std::memory_order_relaxed);
    if (near) return *near;
    for (int finer = b - 1; finer >= kFirstSimplifiedBand; --finer)
        if (const BandGeometry* ready = ready_[finer].load(std::memory_order_acquire)) return *ready;
    return exact_;
}

int PreparedCell::nearBandOf(int b) const {
    for (const int near : {b - 1, b + 1}) {
        if (near < kFirstSimplifiedBand || near >= kBands) continue;
        const BandGeometry* made = ready_[near].load(std::memory_order_acquire);
        if (made && made != &exact_) return near;
    }
    return -2;
}

void PreparedCell::MakeBandFor(double pixelsPerRadian) const {
    const int b = bandOf(pixelsPerRadian);
    if (b < 0 || ready_[b].load(std::memory_order_acquire)) return;
    std::lock_guard lock(bandLock_);
    if (ready_[b].load(std::memory_order_acquire) || takeKeptBand(b)) return;
    keepBand(b, std::make_shared<const BandGeometry>(simplify(GridOfBand(b))));
}

bool PreparedCell::BandMade(double pixelsPerRadian) const {
    const int b = bandOf(pixelsPerRadian);
    return b < 0 || ready_[b].load(std::memory_order_acquire) != nullptr;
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

// ---- The process-wide cache -------------------------------------------------

namespace {

struct CacheEntry {
    std::weak_ptr<const CellData> cell;
    std::shared_ptr<const PreparedCell> prepared;
    uint64_t lastUse = 0;
};

// Prepared cells beyond the room give way, least recently used first (cells
// being drawn stay). The room follows what the view needs: the forms the
// next passes of the view portray from (see the drawing pass), a harbour's
// cells or the small forms of an overview's hundreds, which the next step of
// a zoom portrays again. The ceiling takes a view of the largest cells
// twice, and the small forms of some five hundred harbour cells.
constexpr size_t kPreparedFloorBytes = size_t{64} << 20;
constexpr size_t kPreparedCeilingBytes = size_t{1536} << 20;

std::mutex& cacheLock() {
    static std::mutex m;
    return m;
}
// Under cacheLock: the room, and the forms the pass under way noted.
RoomForNeed& preparedRoom() {
    static RoomForNeed room(kPreparedFloorBytes, kPreparedCeilingBytes);
    return room;
}
std::unordered_set<const PreparedCell*>& notedThisPass() {
    static std::unordered_set<const PreparedCell*> noted;
    return noted;
}
size_t BudgetBytes() { return preparedRoom().Room(); }
std::unordered_map<const CellData*, CacheEntry>& cache() {
    static std::unordered_map<const CellData*, CacheEntry> c;
    return c;
}

// The forms dropped under the lock, let go after it: a form is large
// arrays and many blocks to free, and every reader of a pass waits for
// the lock.
using LetGo = std::vector<std::shared_ptr<const void>>;

// Entries of cells nobody holds any more are dropped now and then, and the
// least recently used ones while the cache is over its budget.
void sweep(LetGo& letGo) {
    auto& c = cache();
    size_t total = 0;
    for (auto it = c.begin(); it != c.end();) {
        if (it->second.cell.expired()) {
            letGo.push_back(std::move(it->second.prepared));
            it = c.erase(it);
        } else {
            total += it->second.prepared->Bytes();
            ++it;
        }
    }
    // The bands kept by stamp that no prepared cell holds make way first.
    total += IdleKeptBandBytes();
    if (total > BudgetBytes()) total -= std::min(total, DropIdleKeptBands(total - BudgetBytes(), letGo));
    while (total > BudgetBytes()) {
        auto oldest = c.end();
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it->second.prepared.use_count() == 1 &&
                (oldest == c.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == c.end()) break;
        total -= oldest->second.prepared->Bytes();
        letGo.push_back(std::move(oldest->second.prepared));
        c.erase(oldest);
    }
}

}  // namespace

std::shared_ptr<const PreparedCell> PreparedCell::Of(const CellDataPtr& cell, uint64_t stamp) {
    if (!cell) return nullptr;
    static uint64_t calls = 0;
    LetGo letGo;
    {
        std::lock_guard lock(cacheLock());
        if (++calls % 256 == 0) sweep(letGo);
        auto it = cache().find(cell.get());
        if (it != cache().end() && !it->second.cell.expired()) {
            it->second.lastUse = calls;
            return it->second.prepared;
        }
    }
    // Made outside the lock: two threads may both make one, the first kept wins.
    auto made = std::make_shared<const PreparedCell>(*cell, stamp);
    std::lock_guard lock(cacheLock());
    // The forms of cells let go go with them at once: a pass streaming many
    // cells would otherwise hold hundreds until the next sweep.
    std::erase_if(cache(), [&](auto& e) {
        if (!e.second.cell.expired()) return false;
        letGo.push_back(std::move(e.second.prepared));
        return true;
    });
    auto& entry = cache()[cell.get()];
    if (entry.prepared && !entry.cell.expired()) return entry.prepared;
    entry = {cell, made, calls};
    return made;
}

void BeginPreparedCellPass() {
    LetGo letGo;
    std::lock_guard lock(cacheLock());
    preparedRoom().BeginPass();
    notedThisPass().clear();
    sweep(letGo);
}

void NotePreparedCellNeeded(const PreparedCell& form) {
    std::lock_guard lock(cacheLock());
    if (notedThisPass().insert(&form).second) preparedRoom().Note(form.Bytes());
}

namespace {

// Outlines of the cells drawn, by stamp: enough for some thousand cells.
constexpr size_t kOutlineBudgetBytes = size_t{32} << 20;

struct OutlineCache {
    struct Entry {
        std::shared_ptr<const CellOutline> outline;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    std::mutex lock;
    std::unordered_map<uint64_t, Entry> entries;
    size_t bytes = 0;
    uint64_t clock = 0;
};

OutlineCache& outlines() {
    static OutlineCache c;
    return c;
}

}  // namespace

std::shared_ptr<const CellOutline> KeptCellOutline(uint64_t stamp) {
    if (stamp == 0) return nullptr;
    OutlineCache& c = outlines();
    std::lock_guard lock(c.lock);
    auto it = c.entries.find(stamp);
    if (it == c.entries.end()) return nullptr;
    it->second.lastUse = ++c.clock;
    return it->second.outline;
}

void KeepCellOutline(uint64_t stamp, std::shared_ptr<const CellOutline> outline) {
    if (stamp == 0 || !outline) return;
    OutlineCache& c = outlines();
    const size_t bytes = outline->Bytes();
    std::lock_guard lock(c.lock);
    if (auto old = c.entries.find(stamp); old != c.entries.end()) {
        c.bytes -= old->second.bytes;
        c.entries.erase(old);
    }
    // Over the budget, the least recently used make way (a stamp once
    // replaced is never asked for again, so those go in time too).
    while (c.bytes + bytes > kOutlineBudgetBytes && !c.entries.empty()) {
        auto oldest = c.entries.begin();
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        c.bytes -= oldest->second.bytes;
        c.entries.erase(oldest);
    }
    c.bytes += bytes;
    c.entries[stamp] = {std::move(outline), bytes, ++c.clock};
}

PreparedCellStatistics PreparedCellCacheStatistics() {
    LetGo letGo;
    std::vector<std::shared_ptr<const PreparedCell>> held;
    {
        std::lock_guard lock(cacheLock());
        sweep(letGo);
        for (const auto& [key, entry] : cache()) held.push_back(entry.prepared);
    }
    letGo.clear();  // their bands are kept ones no prepared cell holds now
    PreparedCellStatistics s;
    {
        std::lock_guard lock(cacheLock());
        s.room = preparedRoom().Room();
    }
    s.cells = held.size();
    for (const auto& p : held) {
        s.bytes += p->Bytes();
        s.bandBytes += p->BandBytes();
    }
    s.keptBandBytes = IdleKeptBandBytes();
    s.bytes += s.keptBandBytes;
    return s;
}

}  // namespace chartkernel
