#include "manualupdate/geometry_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/chartkernel/metrics_record.h"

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

namespace {

using chartkernel::VT_ARRAY;

// The size of one array element of the type; 0 for types arrays do not hold here.
size_t ElementSize(uint16_t type) {
    switch (type) {
        case chartkernel::VT_I2:
        case chartkernel::VT_UI2: return 2;
        case chartkernel::VT_I4:
        case chartkernel::VT_R4:
        case chartkernel::VT_UI4: return 4;
        case chartkernel::VT_R8: return 8;
        case chartkernel::VT_I1:
        case chartkernel::VT_UI1: return 1;
        default: return 0;
    }
}

constexpr const char* kCheckSource = "IntGeoObject::CAttributeEntry";

// Eight zero bytes, then "Internal".
GUID CheckSourceId() {
    uint8_t b[16] = {0, 0, 0, 0, 0, 0, 0, 0, 'I', 'n', 't', 'e', 'r', 'n', 'a', 'l'};
    return chartkernel::GuidFromBytes(b);
}

template <class... Args>
std::string Line(const char* format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

size_t AttributeEntry::Dump(std::string* out) const {
    if (!out) return 0;
    const uint16_t vt = value.Type();
    const int type = vt;
    std::vector<std::string> lines;
    if (vt & VT_ARRAY) {
        const uint16_t elementType = static_cast<uint16_t>(vt & ~VT_ARRAY);
        const size_t size = ElementSize(elementType);
        const std::vector<uint8_t>& b = value.ByteArray();
        if (b.empty()) {
            lines.push_back(Line("  Code: %d  Type: %X Value: empty array", code, type));
        } else if (size == 0 || b.size() % size != 0) {
            lines.push_back(Line("  Code: %d  Type: %X Value: incorrect array element type", code, type));
        } else {
            lines.push_back(Line("  Code: %d  Type: %X Value: ", code, type));
            for (size_t i = 0; i * size < b.size(); ++i) {
                const uint8_t* e = b.data() + i * size;
                const int index = static_cast<int>(i);
                switch (elementType) {
                    case chartkernel::VT_I2:
                    case chartkernel::VT_UI2:
                        lines.push_back(Line("    %2d: %d", index, static_cast<int16_t>(e[0] | (e[1] << 8))));
                        break;
                    case chartkernel::VT_I4:
                    case chartkernel::VT_UI4: {
                        int32_t v;
                        std::memcpy(&v, e, 4);
                        lines.push_back(Line("    %2d: %d", index, v));
                        break;
                    }
                    case chartkernel::VT_R4: {
                        float f;
                        std::memcpy(&f, e, 4);
                        lines.push_back(Line("    %2d: %f", index, static_cast<double>(f)));
                        break;
                    }
                    case chartkernel::VT_R8: {
                        double d;
                        std::memcpy(&d, e, 8);
                        lines.push_back(Line("    %2d: %f", index, d));
                        break;
                    }
                    default: lines.push_back(Line("    %2d: %c", index, static_cast<char>(e[0]))); break;
                }
            }
        }
    } else {
        switch (vt) {
            case chartkernel::VT_EMPTY: lines.push_back(Line("  Code: %d Value: unknown", code)); break;
            case chartkernel::VT_I2:
            case chartkernel::VT_UI2:
                lines.push_back(
                    Line("  Code: %d  Type: %X  Value: %d", code, type, static_cast<int16_t>(value.IntegerValue())));
                break;
            case chartkernel::VT_I4:
            case chartkernel::VT_UI4:
            case 22:
                lines.push_back(
                    Line("  Code: %d  Type: %X Value: %d", code, type, static_cast<int32_t>(value.IntegerValue())));
                break;
            case chartkernel::VT_R4:
            case chartkernel::VT_R8:
                lines.push_back(Line("  Code: %d  Type: %X Value: %f", code, type, value.RealValue()));
                break;
            case chartkernel::VT_DATE: break;
            case chartkernel::VT_BSTR: {
                const std::string& text = value.TextValue();
                if (text.empty()) break;
                if (text.size() >= 128)
                    lines.push_back(Line("  Code: %d  Type: %X Value: long string", code, type));
                else
                    lines.push_back(Line("  Code: %d  Type: %X Value: %s", code, type, text.c_str()));
                break;
            }
            case chartkernel::VT_I1:
            case chartkernel::VT_UI1:
                lines.push_back(
                    Line("  Code: %d  Type: %X  Value: %c", code, type, static_cast<char>(value.IntegerValue())));
                break;
            default: lines.push_back(Line("  Code: %d Unknown attribute type: %X", code, type)); break;
        }
    }
    size_t written = 0;
    for (const std::string& l : lines) {
        if (l.empty()) continue;
        out->append(l).append("\r\n");
        written += l.size() + 2;
    }
    return written;
}

int AttributeEntry::Validate(const GUID* objectId, ErrorList* errors) const {
    const auto error = [&](const char* message) {
        if (!errors) return;
        ErrorListEntry e;
        e.message = message;
        e.source = kCheckSource;
        if (objectId) e.objectId = *objectId;
        e.sourceId = CheckSourceId();
        errors->push_front(std::move(e));
    };
    const uint16_t vt = value.Type();
    if (vt & VT_ARRAY) {
        const size_t size = ElementSize(static_cast<uint16_t>(vt & ~VT_ARRAY));
        if (size == 0 || value.ByteArray().size() % size != 0) {
            error("Invalid safe array value");
            return 1;
        }
        return 0;
    }
    switch (vt) {
        case chartkernel::VT_EMPTY:
        case chartkernel::VT_I2:
        case chartkernel::VT_I4:
        case chartkernel::VT_R4:
        case chartkernel::VT_R8:
        case chartkernel::VT_DATE:
        case chartkernel::VT_I1:
        case chartkernel::VT_UI1:
        case chartkernel::VT_UI2:
        case chartkernel::VT_UI4:
        case 22: return 0;
        case chartkernel::VT_BSTR:
            if (value.TextValue().empty()) error("Empty string attribute");
            return 0;
        default: error("Invalid atrribute type"); return 1;
    }
}

namespace {

namespace record = chartkernel::metrics;

std::vector<record::Attribute> ToRecord(const AttributeList& list) {
    std::vector<record::Attribute> out;
    for (const AttributeEntry& a : list.Items()) out.push_back({a.code, a.value});
    return out;
}

AttributeList FromRecord(const std::vector<record::Attribute>& list) {
    AttributeList out;
    for (const record::Attribute& a : list) out.Append({a.code, a.value});
    return out;
}

record::Edge ToRecord(const EdgeEntry& e) { return {e.id, e.flags, e.bounds, e.points, ToRecord(e.attributes)}; }

EdgeEntry FromRecord(const record::Edge& e) {
    EdgeEntry out(e.flags, e.points, &e.id, &e.bounds);
    out.attributes = FromRecord(e.attributes);
    return out;
}

}  // namespace

size_t MetricsEntry::Save(uint8_t* dest) const {
    record::Record r;
    r.type = type_;
    if (node_) r.node = {node_->id, node_->position, ToRecord(node_->attributes)};
    for (const EdgeEntry& e : edges_) r.edges.push_back(ToRecord(e));
    for (const FaceEntry& f : faces_) {
        record::Face face{f.id, {}};
        for (const RingEntry& ring : f.rings) {
            record::Ring out{ring.id, ring.flags, ring.bounds, {}};
            for (const EdgeEntry& e : ring.edges) out.edges.push_back(ToRecord(e));
            face.rings.push_back(std::move(out));
        }
        r.faces.push_back(std::move(face));
    }
    return record::SaveRecord(r, dest);
}

std::vector<uint8_t> MetricsEntry::Save() const {
    std::vector<uint8_t> bytes(Save(nullptr));
    Save(bytes.data());
    return bytes;
}

bool MetricsEntry::Load(const uint8_t* data, size_t size, std::string* why) {
    record::Record r;
    if (!record::LoadRecord(data, size, &r, why)) {
        Clear();
        if (type_ == kMetricsPoint) node_.emplace();
        return false;
    }
    SetType(r.type);
    if (node_) {
        node_->id = r.node.id;
        node_->position = r.node.position;
        node_->attributes = FromRecord(r.node.attributes);
    }
    if (r.type == kMetricsLine)
        for (const record::Edge& e : r.edges) edges_.push_back(FromRecord(e));
    if (r.type == kMetricsArea)
        for (const record::Face& f : r.faces) {
            FaceEntry face;
            face.id = f.id;
            for (const record::Ring& ring : f.rings) {
                RingEntry in;
                in.id = ring.id;
                in.flags = ring.flags;
                in.bounds = ring.bounds;
                for (const record::Edge& e : ring.edges) in.edges.push_back(FromRecord(e));
                face.rings.push_back(std::move(in));
            }
            faces_.push_back(std::move(face));
        }
    return true;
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
