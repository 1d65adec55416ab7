#include "manualupdate/geometry_entries.h"

#include <algorithm>

namespace manualupdate {

namespace {

constexpr int32_t kHalfCircle = static_cast<int32_t>(0x80000000);

int32_t WrapDiff(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a)); }

// The longitudes a chain covers: its segments' spans (each the shorter way
// round) merged into arcs of the circle.
class LongitudeCover {
public:
    void AddSegment(int32_t a, int32_t b) {
        if (a == b) return;
        if (WrapDiff(a, b) >= 0) Add(a, b);
        else Add(b, a);
    }
    // West and east of the cover; true when it is the whole circle.
    bool Extent(int32_t first, int32_t* west, int32_t* east) const {
        if (arcs_.empty()) {
            *west = *east = first;
            return false;
        }
        // The arcs of one connected chain merge into one; the widest gap
        // between what is left tells west and east.
        if (arcs_.size() == 1) {
            if (arcs_[0].whole) {
                *west = *east = kHalfCircle;
                return true;
            }
            *west = arcs_[0].west;
            *east = arcs_[0].east;
            return false;
        }
        // Several separate arcs (not of one chain): the arc spanning them,
        // leaving out the widest gap.
        std::vector<Arc> sorted = arcs_;
        std::sort(sorted.begin(), sorted.end(), [](const Arc& x, const Arc& y) {
            return static_cast<uint32_t>(x.west) + 0x80000000u < static_cast<uint32_t>(y.west) + 0x80000000u;
        });
        size_t best = 0;
        uint32_t widest = 0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            const Arc& cur = sorted[i];
            const Arc& next = sorted[(i + 1) % sorted.size()];
            uint32_t gap = static_cast<uint32_t>(next.west) - static_cast<uint32_t>(cur.east);
            if (gap > widest) widest = gap, best = i;
        }
        *east = sorted[best].east;
        *west = sorted[(best + 1) % sorted.size()].west;
        return false;
    }

private:
    struct Arc {
        int32_t west;
        int32_t east;
        bool whole = false;
    };
    static uint32_t Length(const Arc& a) { return static_cast<uint32_t>(a.east) - static_cast<uint32_t>(a.west); }
    // True when x lies on the arc.
    static bool On(const Arc& a, int32_t x) {
        return a.whole || static_cast<uint32_t>(x) - static_cast<uint32_t>(a.west) <= Length(a);
    }
    void Add(int32_t west, int32_t east) {
        Arc n{west, east};
        // Merge with every arc it touches or overlaps until none is left.
        bool merged = true;
        while (merged) {
            merged = false;
            for (size_t i = 0; i < arcs_.size(); ++i) {
                Arc& a = arcs_[i];
                bool westIn = On(a, n.west), eastIn = On(a, n.east);
                bool aWestIn = On(n, a.west), aEastIn = On(n, a.east);
                if (!(westIn || eastIn || aWestIn || aEastIn)) continue;
                Arc m;
                if (!a.whole && !n.whole && a.west == n.west && a.east == n.east) {
                    m = a;  // the same span again (a segment walked back)
                } else if (a.whole || n.whole || (westIn && eastIn && aWestIn && aEastIn)) {
                    m = {0, 0, true};  // overlapping at both ends: all the way round
                } else if (westIn && eastIn) {
                    m = a;
                } else if (aWestIn && aEastIn) {
                    m = n;
                } else if (westIn) {
                    m = {a.west, n.east};
                } else {
                    m = {n.west, a.east};
                }
                if (!m.whole && Length(m) == 0xFFFFFFFFu) m.whole = true;
                n = m;
                arcs_.erase(arcs_.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
        arcs_.push_back(n);
    }
    std::vector<Arc> arcs_;
};

}  // namespace

const AttributeEntry* AttributeList::Find(int32_t code) const {
    for (const AttributeEntry& a : items_)
        if (a.code == code) return &a;
    return nullptr;
}

AttributeEntry* AttributeList::Find(int32_t code) {
    for (AttributeEntry& a : items_)
        if (a.code == code) return &a;
    return nullptr;
}

void AttributeList::Set(int32_t code, const Variant& value) {
    if (AttributeEntry* a = Find(code)) {
        if (a->value.Type() == value.Type()) a->value = value;
        return;
    }
    items_.push_back({code, value});
}

void AttributeList::Replace(int32_t code, const Variant& value) {
    if (AttributeEntry* a = Find(code)) a->value = value;
    else items_.push_back({code, value});
}

bool AttributeList::Remove(int32_t code) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const AttributeEntry& a) { return a.code == code; });
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

EdgeEntry::EdgeEntry(int32_t flags_, std::vector<GeoPoint> points_, const GUID* id_, const GeoRect* bounds_,
                     int32_t tag_)
    : flags(flags_), points(std::move(points_)), tag(tag_) {
    if (id_) id = *id_;
    if (bounds_) bounds = *bounds_;
    else if (!points.empty()) CalcBounds();
}

void EdgeEntry::CalcBounds() {
    if (!points.empty()) CalcChainBounds(points.data(), static_cast<uint32_t>(points.size()), &bounds);
}

void RingEntry::CalcBounds() {
    if (edges.empty() || edges.front().points.empty() || edges.back().points.empty()) return;
    int32_t south = edges.back().points.back().lat, north = south;
    LongitudeCover cover;
    for (const EdgeEntry& e : edges) {
        for (size_t i = 0; i < e.points.size(); ++i) {
            south = std::min(south, e.points[i].lat);
            north = std::max(north, e.points[i].lat);
            if (i > 0) cover.AddSegment(e.points[i - 1].lon, e.points[i].lon);
        }
    }
    int32_t west, east;
    cover.Extent(edges.front().points.front().lon, &west, &east);
    bounds = {west, south, east, north};
}

bool FaceEntry::GetBounds(GeoRect* out) const {
    if (rings.empty()) return false;
    *out = rings.front().bounds;
    return true;
}

void MetricsEntry::SetType(int32_t type) {
    Clear();
    type_ = type;
    if (type == kMetricsPoint) node_.emplace();
}

void MetricsEntry::Clear() {
    node_.reset();
    edges_.clear();
    faces_.clear();
}

int32_t CalcChainBounds(const GeoPoint* points, uint32_t count, GeoRect* out) {
    if (!points || count == 0 || !out) return chartkernel::E_INVALIDARG;
    int32_t south = points[0].lat, north = points[0].lat;
    if (count == 1) {
        *out = {points[0].lon, south, points[0].lon, north};
        return 0;
    }
    LongitudeCover cover;
    for (uint32_t i = 0; i < count; ++i) {
        south = std::min(south, points[i].lat);
        north = std::max(north, points[i].lat);
        if (i > 0) cover.AddSegment(points[i - 1].lon, points[i].lon);
    }
    int32_t west, east;
    bool whole = cover.Extent(points[0].lon, &west, &east);
    *out = {west, south, east, north};
    return whole ? 1 : 0;
}

int32_t RingOrientation(const GeoPoint* points, int32_t count) {
    if (!points || count < 3) return 2;
    int32_t top = 0;
    for (int32_t i = 1; i < count; ++i)
        if (points[i].lat > points[top].lat) top = i;
    for (int32_t k = 1; k < count; ++k) {
        int32_t d = WrapDiff(points[top].lon, points[(top + k) % count].lon);
        if (d > 0) return 1;
        if (d < 0) return 0;
    }
    return 2;
}

}  // namespace manualupdate
