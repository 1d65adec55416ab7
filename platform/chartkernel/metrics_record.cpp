#include "platform/chartkernel/metrics_record.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "platform/win/code_page.h"

namespace chartkernel::metrics {

namespace {

constexpr uint16_t kVtInt = 22;

// Bytes of one value of a plain VARIANT type; 0 for the others.
size_t ValueSize(uint16_t vt) {
    switch (vt) {
        case VT_I2:
        case VT_BOOL:
        case VT_UI2: return 2;
        case VT_I4:
        case VT_R4:
        case VT_UI4:
        case kVtInt: return 4;
        case VT_R8:
        case VT_DATE: return 8;
        case VT_I1:
        case VT_UI1: return 1;
        default: return 0;
    }
}

// Appends to the destination when there is one; counts the bytes either way.
class Writer {
public:
    explicit Writer(uint8_t* dest) : dest_(dest) {}
    void Bytes(const void* data, size_t n) {
        if (dest_ && n) std::memcpy(dest_ + size_, data, n);
        size_ += n;
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U32(uint32_t v) {
        const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
        Bytes(b, 4);
    }
    void U16(uint16_t v) {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        Bytes(b, 2);
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void Guid(const GUID& g) {
        uint8_t b[16];
        GuidToBytes(g, b);
        Bytes(b, 16);
    }
    void Rect(const GeoRect& r) {
        I32(r.west);
        I32(r.south);
        I32(r.east);
        I32(r.north);
    }
    size_t Size() const { return size_; }

private:
    uint8_t* dest_;
    size_t size_ = 0;
};

void WriteAttribute(Writer& w, const Attribute& a) {
    const Variant& v = a.value;
    const uint16_t vt = v.Type();
    w.I32(a.code);
    if (vt & VT_ARRAY) {
        const size_t element = ValueSize(static_cast<uint16_t>(vt & ~VT_ARRAY));
        const std::vector<uint8_t>& bytes = v.ByteArray();
        // An empty array, or one whose elements have no known size, carries no value.
        if (element == 0 || bytes.size() < element) {
            w.U16(VT_EMPTY);
            return;
        }
        const size_t count = bytes.size() / element;
        w.U16(vt);
        w.U32(static_cast<uint32_t>(count));
        w.Bytes(bytes.data(), count * element);
        return;
    }
    if (vt == VT_BSTR) {
        const std::u16string text = win::Cp1252ToUtf16(v.TextValue());
        if (text.empty()) {
            w.U16(VT_EMPTY);
            return;
        }
        w.U16(vt);
        w.U32(static_cast<uint32_t>(text.size()));
        for (char16_t c : text) w.U16(static_cast<uint16_t>(c));
        return;
    }
    const size_t size = ValueSize(vt);
    if (size == 0) {
        w.U16(VT_EMPTY);
        return;
    }
    w.U16(vt);
    switch (vt) {
        case VT_R4: {
            const float f = static_cast<float>(v.RealValue());
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            w.U32(bits);
            break;
        }
        case VT_R8:
        case VT_DATE: {
            const double d = v.RealValue();
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            w.U64(bits);
            break;
        }
        default: {
            const uint64_t i = static_cast<uint64_t>(v.IntegerValue());
            if (size == 1) {
                const uint8_t b = static_cast<uint8_t>(i);
                w.Bytes(&b, 1);
            } else if (size == 2) {
                w.U16(static_cast<uint16_t>(i));
            } else {
                w.U32(static_cast<uint32_t>(i));
            }
        }
    }
}

void WriteAttributes(Writer& w, const std::vector<Attribute>& list) {
    w.U32(static_cast<uint32_t>(list.size()));
    for (const Attribute& a : list) WriteAttribute(w, a);
}

// An edge without points writes nothing and is left out of its list.
bool WriteEdge(Writer& w, const Edge& e) {
    if (e.points.empty()) return false;
    w.Guid(e.id);
    w.I32(e.flags);
    w.Rect(e.bounds);
    w.U32(static_cast<uint32_t>(e.points.size()));
    for (const GeoPoint& p : e.points) {
        w.I32(p.lon);
        w.I32(p.lat);
    }
    WriteAttributes(w, e.attributes);
    return true;
}

uint32_t WrittenEdges(const std::vector<Edge>& edges) {
    return static_cast<uint32_t>(std::count_if(edges.begin(), edges.end(), [](const Edge& e) { return !e.points.empty(); }));
}

void WriteEdges(Writer& w, const std::vector<Edge>& edges) {
    w.U32(WrittenEdges(edges));
    for (const Edge& e : edges) WriteEdge(w, e);
}

// A ring without an edge that writes writes nothing.
bool Writes(const Ring& r) { return WrittenEdges(r.edges) > 0; }

void WriteRings(Writer& w, const std::vector<Ring>& rings) {
    w.U32(static_cast<uint32_t>(std::count_if(rings.begin(), rings.end(), Writes)));
    for (const Ring& r : rings) {
        if (!Writes(r)) continue;
        w.Guid(r.id);
        w.I32(r.flags);
        w.Rect(r.bounds);
        WriteEdges(w, r.edges);
    }
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    bool Has(size_t n) const { return n <= size_ - at_; }
    bool Bytes(void* out, size_t n) {
        if (!Has(n)) return Fail("the record ends early");
        if (n) std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    bool U32(uint32_t* v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        *v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return true;
    }
    bool I32(int32_t* v) {
        uint32_t u;
        if (!U32(&u)) return false;
        *v = static_cast<int32_t>(u);
        return true;
    }
    bool U16(uint16_t* v) {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        *v = static_cast<uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool Guid(GUID* g) {
        uint8_t b[16];
        if (!Bytes(b, 16)) return false;
        *g = GuidFromBytes(b);
        return true;
    }
    bool Rect(GeoRect* r) { return I32(&r->west) && I32(&r->south) && I32(&r->east) && I32(&r->north); }
    // A count of records each at least `least` bytes long must fit in what is left.
    bool Count(uint32_t* n, size_t least) {
        if (!U32(n)) return false;
        if (least && *n > (size_ - at_) / least) return Fail("a count reaches beyond the record");
        return true;
    }
    bool Fail(std::string why) {
        if (why_.empty()) why_ = std::move(why);
        return false;
    }
    size_t At() const { return at_; }
    const std::string& Why() const { return why_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    std::string why_;
};

bool ReadAttribute(Reader& r, Attribute* a) {
    uint16_t vt = 0;
    if (!r.I32(&a->code) || !r.U16(&vt)) return false;
    a->value = Variant();
    // A record without a valid code holds no value.
    if (a->code <= 0 || vt == VT_EMPTY) return true;
    if (vt & VT_ARRAY) {
        const uint16_t elementType = static_cast<uint16_t>(vt & ~VT_ARRAY);
        const size_t element = ValueSize(elementType);
        if (element == 0) return r.Fail("an array of element type " + std::to_string(elementType) + " cannot be read");
        uint32_t count = 0;
        if (!r.Count(&count, element)) return false;
        std::vector<uint8_t> bytes(count * element);
        if (!r.Bytes(bytes.data(), bytes.size())) return false;
        a->value = Variant::Array(elementType, std::move(bytes));
        return true;
    }
    if (vt == VT_BSTR) {
        uint32_t count = 0;
        if (!r.Count(&count, 2)) return false;
        std::u16string text(count, u'\0');
        for (char16_t& c : text) {
            uint16_t unit = 0;
            if (!r.U16(&unit)) return false;
            c = static_cast<char16_t>(unit);
        }
        a->value = Variant::Text(win::Utf16ToCp1252(text));
        return true;
    }
    uint8_t b[8] = {};
    const size_t size = ValueSize(vt);
    if (size == 0) return r.Fail("attribute " + std::to_string(a->code) + " has the unknown type " + std::to_string(vt));
    if (!r.Bytes(b, size)) return false;
    uint64_t raw = 0;
    for (size_t i = 0; i < size; ++i) raw |= static_cast<uint64_t>(b[i]) << (8 * i);
    switch (vt) {
        case VT_R4: {
            float f;
            const uint32_t bits = static_cast<uint32_t>(raw);
            std::memcpy(&f, &bits, 4);
            a->value = Variant::R4(f);
            break;
        }
        case VT_R8:
        case VT_DATE: {
            double d;
            std::memcpy(&d, &raw, 8);
            a->value = vt == VT_R8 ? Variant::R8(d) : Variant::Date(d);
            break;
        }
        case VT_BOOL: a->value = Variant::Bool(raw != 0); break;
        case VT_I1: a->value = Variant::Integer(vt, static_cast<int8_t>(raw)); break;
        case VT_I2: a->value = Variant::Integer(vt, static_cast<int16_t>(raw)); break;
        case VT_I4:
        case kVtInt: a->value = Variant::Integer(vt, static_cast<int32_t>(raw)); break;
        default: a->value = Variant::Integer(vt, static_cast<int64_t>(raw)); break;  // unsigned
    }
    return true;
}

bool ReadAttributes(Reader& r, std::vector<Attribute>* out) {
    out->clear();
    uint32_t count = 0;
    if (!r.Count(&count, 6)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Attribute a;
        if (!ReadAttribute(r, &a)) return false;
        out->push_back(std::move(a));
    }
    return true;
}

bool ReadEdges(Reader& r, std::vector<Edge>* out) {
    out->clear();
    uint32_t count = 0;
    if (!r.Count(&count, 48)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Edge e;
        uint32_t n = 0;
        if (!r.Guid(&e.id) || !r.I32(&e.flags) || !r.Rect(&e.bounds) || !r.Count(&n, 8)) return false;
        if (n == 0) return r.Fail("an edge has no point");
        e.points.resize(n);
        for (GeoPoint& p : e.points)
            if (!r.I32(&p.lon) || !r.I32(&p.lat)) return false;
        if (!ReadAttributes(r, &e.attributes)) return false;
        out->push_back(std::move(e));
    }
    return true;
}

bool ReadRings(Reader& r, std::vector<Ring>* out) {
    out->clear();
    uint32_t count = 0;
    if (!r.Count(&count, 40)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Ring ring;
        if (!r.Guid(&ring.id) || !r.I32(&ring.flags) || !r.Rect(&ring.bounds) || !ReadEdges(r, &ring.edges))
            return false;
        if (ring.edges.empty()) return r.Fail("a ring has no edge");
        out->push_back(std::move(ring));
    }
    return true;
}

GeoRect BoundsOf(const std::vector<GeoPoint>& points) {
    GeoRect bounds = kWholeWorldGeoRect;
    TGeoPolygone polygon{points};
    TGeoPolygone__calcCover_GeoRect(polygon, &bounds);
    return bounds;
}

// The ring's points, its edges joined (backward edges turned round), a
// point that repeats the one before dropped.
std::vector<GeoPoint> RingPoints(const Ring& ring) {
    std::vector<GeoPoint> points;
    for (const Edge& e : ring.edges) {
        std::vector<GeoPoint> p = e.points;
        if (e.flags & kEdgeBackwards) std::reverse(p.begin(), p.end());
        for (const GeoPoint& g : p)
            if (points.empty() || !(points.back() == g)) points.push_back(g);
    }
    return points;
}

}  // namespace

size_t SaveRecord(const Record& record, uint8_t* dest) {
    Writer w(dest);
    w.I32(0);
    w.I32(record.type);
    switch (record.type) {
        case kPoint:
            w.Guid(record.node.id);
            w.I32(record.node.position.lon);
            w.I32(record.node.position.lat);
            WriteAttributes(w, record.node.attributes);
            break;
        case kLine: WriteEdges(w, record.edges); break;
        case kArea:
            w.U32(static_cast<uint32_t>(record.faces.size()));
            for (const Face& f : record.faces) {
                w.Guid(f.id);
                WriteRings(w, f.rings);
            }
            break;
        default: break;
    }
    return w.Size();
}

std::vector<uint8_t> SaveRecord(const Record& record) {
    std::vector<uint8_t> bytes(SaveRecord(record, nullptr));
    SaveRecord(record, bytes.data());
    return bytes;
}

bool LoadRecord(const uint8_t* data, size_t size, Record* out, std::string* why) {
    Record record;
    Reader r(data, size);
    int32_t reserved = 0;
    bool ok = r.I32(&reserved) && (reserved == 0 || r.Fail("the reserved word is not 0")) && r.I32(&record.type);
    if (ok) {
        switch (record.type) {
            case kPoint:
                ok = r.Guid(&record.node.id) && r.I32(&record.node.position.lon) &&
                     r.I32(&record.node.position.lat) && ReadAttributes(r, &record.node.attributes);
                break;
            case kLine: ok = ReadEdges(r, &record.edges); break;
            case kArea: {
                uint32_t count = 0;
                ok = r.Count(&count, 20);
                for (uint32_t i = 0; ok && i < count; ++i) {
                    Face face;
                    ok = r.Guid(&face.id) && ReadRings(r, &face.rings);
                    if (ok) record.faces.push_back(std::move(face));
                }
                break;
            }
            default: break;
        }
    }
    if (!ok) {
        if (why) *why = r.Why();
        if (out) *out = Record();
        return false;
    }
    if (out) *out = std::move(record);
    return true;
}

Record RecordFromFeature(const Feature& feature) {
    Record record;
    std::vector<uint32_t> parts = feature.partSizes;
    if (parts.empty()) parts.push_back(static_cast<uint32_t>(feature.points.size()));
    switch (feature.kind) {
        case GeometryKind::Point:
            record.type = kPoint;
            if (!feature.points.empty()) record.node.position = feature.points.front();
            break;
        case GeometryKind::Line: {
            record.type = kLine;
            size_t at = 0;
            for (uint32_t n : parts) {
                if (n > feature.points.size() - at) break;
                Edge e;
                e.flags = kLineEdgeFlags;
                e.points.assign(feature.points.begin() + static_cast<long>(at),
                                feature.points.begin() + static_cast<long>(at + n));
                at += n;
                if (e.points.empty()) continue;
                e.bounds = BoundsOf(e.points);
                record.edges.push_back(std::move(e));
            }
            break;
        }
        case GeometryKind::Area: {
            record.type = kArea;
            size_t at = 0;
            for (size_t i = 0; i < parts.size(); ++i) {
                const uint32_t n = parts[i];
                if (n > feature.points.size() - at) break;
                Edge e;
                e.flags = kAreaEdgeFlags;
                e.points.assign(feature.points.begin() + static_cast<long>(at),
                                feature.points.begin() + static_cast<long>(at + n));
                at += n;
                if (e.points.empty()) continue;
                e.bounds = BoundsOf(e.points);
                const bool outer = i == 0 || (i < feature.ringFlags.size() && (feature.ringFlags[i] & 1));
                if (outer || record.faces.empty()) record.faces.emplace_back();
                Ring ring;
                ring.bounds = e.bounds;
                ring.edges.push_back(std::move(e));
                record.faces.back().rings.push_back(std::move(ring));
            }
            break;
        }
        default: break;
    }
    return record;
}

bool FeatureGeometryFromRecord(const Record& record, Feature* feature, std::string* why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    std::vector<GeoPoint> points;
    std::vector<uint32_t> parts;
    std::vector<uint8_t> ringFlags;
    GeometryKind kind = GeometryKind::None;
    switch (record.type) {
        case kPoint:
            kind = GeometryKind::Point;
            points.push_back(record.node.position);
            parts.push_back(1);
            break;
        case kLine:
            kind = GeometryKind::Line;
            for (const Edge& e : record.edges) {
                if (e.points.size() < 2) return fail("A line needs at least two points");
                std::vector<GeoPoint> p = e.points;
                if (e.flags & kEdgeBackwards) std::reverse(p.begin(), p.end());
                points.insert(points.end(), p.begin(), p.end());
                parts.push_back(static_cast<uint32_t>(p.size()));
            }
            if (parts.empty()) return fail("A line needs at least two points");
            break;
        case kArea:
            kind = GeometryKind::Area;
            for (const Face& face : record.faces) {
                if (face.rings.empty()) return fail("An area face has no ring");
                for (size_t r = 0; r < face.rings.size(); ++r) {
                    std::vector<GeoPoint> ring = RingPoints(face.rings[r]);
                    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
                    std::set<std::pair<int32_t, int32_t>> distinct;
                    for (const GeoPoint& g : ring) distinct.insert({g.lon, g.lat});
                    if (distinct.size() < 3) return fail("An area ring needs at least three points");
                    ring.push_back(ring.front());  // rings are stored closed
                    points.insert(points.end(), ring.begin(), ring.end());
                    parts.push_back(static_cast<uint32_t>(ring.size()));
                    ringFlags.push_back(r == 0 ? 1 : 0);
                }
            }
            if (parts.empty()) return fail("An area needs at least one ring");
            break;
        default: break;
    }
    feature->kind = kind;
    feature->points = std::move(points);
    feature->partSizes = std::move(parts);
    feature->ringFlags = std::move(ringFlags);
    if (!feature->points.empty()) feature->bounds = BoundsOf(feature->points);
    return true;
}

bool SetFeatureMetrics(const uint8_t* data, size_t size, Feature* feature, std::string* why) {
    Record record;
    std::string reason;
    if (!LoadRecord(data, size, &record, &reason)) {
        if (why) *why = "The geometry cannot be read: " + reason;
        return false;
    }
    return FeatureGeometryFromRecord(record, feature, why);
}

}  // namespace chartkernel::metrics
