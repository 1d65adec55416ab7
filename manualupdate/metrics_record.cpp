#include "manualupdate/metrics_record.h"

#include <cstring>

#include "manualupdate/containers/text.h"
#include "platform/win/code_page.h"

namespace manualupdate {

using namespace chartkernel;

namespace {

constexpr uint16_t VT_INT = 22;

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}
void PutBytes(std::vector<uint8_t>* out, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out->insert(out->end(), b, b + n);
}
void PutGuid(std::vector<uint8_t>* out, const GUID& g) {
    uint8_t bytes[16];
    GuidToBytes(g, bytes);
    PutBytes(out, bytes, 16);
}
void PutRect(std::vector<uint8_t>* out, const GeoRect& r) {
    Put32(out, static_cast<uint32_t>(r.west));
    Put32(out, static_cast<uint32_t>(r.south));
    Put32(out, static_cast<uint32_t>(r.east));
    Put32(out, static_cast<uint32_t>(r.north));
}

// Size in bytes of a scalar value of the type; -1 for types without a
// fixed-size value.
int ScalarSize(uint16_t vt) {
    switch (vt) {
        case VT_I2:
        case VT_BOOL:
        case VT_UI2: return 2;
        case VT_I4:
        case VT_R4:
        case VT_UI4:
        case VT_INT: return 4;
        case VT_R8:
        case VT_DATE: return 8;
        case VT_I1:
        case VT_UI1: return 1;
        default: return -1;
    }
}

void WriteAttributeList(const AttributeList& list, std::vector<uint8_t>* out) {
    Put32(out, static_cast<uint32_t>(list.Count()));
    for (const AttributeEntry& a : list.Items()) WriteAttribute(a, out);
}

bool WriteEdge(const EdgeEntry& e, std::vector<uint8_t>* out) {
    if (e.points.empty()) return false;
    PutGuid(out, e.id);
    Put32(out, static_cast<uint32_t>(e.flags));
    PutRect(out, e.bounds);
    Put32(out, static_cast<uint32_t>(e.points.size()));
    for (const GeoPoint& p : e.points) {
        Put32(out, static_cast<uint32_t>(p.lon));
        Put32(out, static_cast<uint32_t>(p.lat));
    }
    WriteAttributeList(e.attributes, out);
    return true;
}

void WriteEdgeList(const std::vector<EdgeEntry>& edges, std::vector<uint8_t>* out) {
    size_t at = out->size();
    Put32(out, 0);
    uint32_t n = 0;
    for (const EdgeEntry& e : edges) n += WriteEdge(e, out) ? 1 : 0;
    std::memcpy(out->data() + at, &n, 4);
}

bool WriteRing(const RingEntry& r, std::vector<uint8_t>* out) {
    bool any = false;
    for (const EdgeEntry& e : r.edges) any = any || !e.points.empty();
    if (!any) return false;
    PutGuid(out, r.id);
    Put32(out, static_cast<uint32_t>(r.flags));
    PutRect(out, r.bounds);
    WriteEdgeList(r.edges, out);
    return true;
}

void WriteFace(const FaceEntry& f, std::vector<uint8_t>* out) {
    PutGuid(out, f.id);
    size_t at = out->size();
    Put32(out, 0);
    uint32_t n = 0;
    for (const RingEntry& r : f.rings) n += WriteRing(r, out) ? 1 : 0;
    std::memcpy(out->data() + at, &n, 4);
}

// Bounded reader: every read checks the bytes that remain.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    bool Need(size_t n) const { return n <= size_ - at_; }
    uint32_t U32() {
        Check(4);
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(data_[at_ + i]) << (8 * i);
        at_ += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint16_t U16() {
        Check(2);
        uint16_t v = static_cast<uint16_t>(data_[at_] | (data_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    void Bytes(void* out, size_t n) {
        Check(n);
        std::memcpy(out, data_ + at_, n);
        at_ += n;
    }
    GUID Guid() {
        uint8_t b[16];
        Bytes(b, 16);
        return GuidFromBytes(b);
    }
    GeoRect Rect() {
        GeoRect r;
        r.west = I32();
        r.south = I32();
        r.east = I32();
        r.north = I32();
        return r;
    }
    // A count of records of at least `minRecord` bytes each that must fit.
    uint32_t Count(size_t minRecord) {
        uint32_t n = U32();
        if (minRecord > 0 && n > (size_ - at_) / minRecord) throw BadRecord();
        return n;
    }
    size_t Position() const { return at_; }
    struct BadRecord {};
    void Check(size_t n) const {
        if (!Need(n)) throw BadRecord();
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

AttributeEntry ReadAttribute(Reader& r) {
    AttributeEntry a;
    a.code = r.I32();
    uint16_t vt = r.U16();
    if (a.code <= 0 || vt == VT_EMPTY) return a;  // no value follows
    if (vt & VT_ARRAY) {
        uint16_t element = vt & 0x0FFF;
        size_t size = ArrayElementSize(element);
        if (size == 0) throw Reader::BadRecord();  // its length cannot be known
        uint32_t n = r.Count(size);
        std::vector<uint8_t> bytes(n * size);
        r.Bytes(bytes.data(), bytes.size());
        a.value = Variant::Array(element, std::move(bytes));
        return a;
    }
    if (vt == VT_BSTR) {
        uint32_t n = r.Count(2);
        std::u16string text(n, u'\0');
        for (uint32_t i = 0; i < n; ++i) text[i] = static_cast<char16_t>(r.U16());
        a.value = Variant::Text(win::Utf16ToCp1252(text));
        return a;
    }
    switch (vt) {
        case VT_I2: a.value = Variant::I2(static_cast<int16_t>(r.U16())); break;
        case VT_UI2: a.value = Variant::Integer(VT_UI2, r.U16()); break;
        case VT_BOOL: a.value = Variant::Bool(r.U16() != 0); break;
        case VT_I4:
        case VT_INT: a.value = Variant::Integer(vt, r.I32()); break;
        case VT_UI4: a.value = Variant::UI4(r.U32()); break;
        case VT_R4: {
            uint32_t bits = r.U32();
            float f;
            std::memcpy(&f, &bits, 4);
            a.value = Variant::R4(f);
            break;
        }
        case VT_R8:
        case VT_DATE: {
            double d;
            r.Bytes(&d, 8);
            a.value = vt == VT_R8 ? Variant::R8(d) : Variant::Date(d);
            break;
        }
        case VT_I1: {
            int8_t b;
            r.Bytes(&b, 1);
            a.value = Variant::Integer(VT_I1, b);
            break;
        }
        case VT_UI1: {
            uint8_t b;
            r.Bytes(&b, 1);
            a.value = Variant::Integer(VT_UI1, b);
            break;
        }
        default: throw Reader::BadRecord();  // a value of unknown size
    }
    return a;
}

void ReadAttributeList(Reader& r, AttributeList* list) {
    list->Clear();
    uint32_t n = r.Count(6);
    for (uint32_t i = 0; i < n; ++i) list->Append(ReadAttribute(r));
}

EdgeEntry ReadEdge(Reader& r) {
    EdgeEntry e;
    e.id = r.Guid();
    e.flags = r.I32();
    e.bounds = r.Rect();
    uint32_t n = r.Count(8);
    if (n == 0) throw Reader::BadRecord();
    e.points.resize(n);
    for (GeoPoint& p : e.points) {
        p.lon = r.I32();
        p.lat = r.I32();
    }
    ReadAttributeList(r, &e.attributes);
    return e;
}

void ReadEdgeList(Reader& r, std::vector<EdgeEntry>* edges) {
    uint32_t n = r.Count(48);
    if (n == 0) throw Reader::BadRecord();
    for (uint32_t i = 0; i < n; ++i) edges->push_back(ReadEdge(r));
}

}  // namespace

size_t ArrayElementSize(uint16_t elementType) {
    switch (elementType) {
        case VT_I2:
        case VT_BOOL:
        case VT_UI2: return 2;
        case VT_I4:
        case VT_R4:
        case VT_UI4:
        case VT_INT: return 4;
        case VT_R8: return 8;
        case VT_I1:
        case VT_UI1: return 1;
        default: return 0;
    }
}

void WriteAttribute(const AttributeEntry& a, std::vector<uint8_t>* out) {
    Put32(out, static_cast<uint32_t>(a.code));
    const Variant& v = a.value;
    uint16_t vt = v.Type();
    if (vt & VT_ARRAY) {
        size_t size = ArrayElementSize(vt & 0x0FFF);
        if (size == 0 || v.ByteArray().empty() || v.ByteArray().size() % size != 0) {
            Put16(out, VT_EMPTY);  // nothing that can be read back
            return;
        }
        Put16(out, vt);
        Put32(out, static_cast<uint32_t>(v.ByteArray().size() / size));
        PutBytes(out, v.ByteArray().data(), v.ByteArray().size());
        return;
    }
    if (vt == VT_BSTR) {
        std::u16string text = win::Cp1252ToUtf16(v.TextValue());
        if (text.empty()) {
            Put16(out, VT_EMPTY);
            return;
        }
        Put16(out, vt);
        Put32(out, static_cast<uint32_t>(text.size()));
        for (char16_t c : text) Put16(out, static_cast<uint16_t>(c));
        return;
    }
    int size = ScalarSize(vt);
    if (size < 0) {
        Put16(out, VT_EMPTY);
        return;
    }
    Put16(out, vt);
    if (vt == VT_R4) {
        float f = static_cast<float>(v.RealValue());
        PutBytes(out, &f, 4);
    } else if (vt == VT_R8 || vt == VT_DATE) {
        double d = v.RealValue();
        PutBytes(out, &d, 8);
    } else {
        uint64_t i = static_cast<uint64_t>(v.IntegerValue());
        for (int b = 0; b < size; ++b) out->push_back(static_cast<uint8_t>(i >> (8 * b)));
    }
}

void WriteMetrics(const MetricsEntry& m, std::vector<uint8_t>* out) {
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(m.Type()));
    switch (m.Type()) {
        case kMetricsPoint: {
            const NodeEntry& n = *m.Node();
            PutGuid(out, n.id);
            Put32(out, static_cast<uint32_t>(n.position.lon));
            Put32(out, static_cast<uint32_t>(n.position.lat));
            WriteAttributeList(n.attributes, out);
            break;
        }
        case kMetricsLine: WriteEdgeList(m.Edges(), out); break;
        case kMetricsArea: {
            Put32(out, static_cast<uint32_t>(m.Faces().size()));
            for (const FaceEntry& f : m.Faces()) WriteFace(f, out);
            break;
        }
        default: break;
    }
}

std::vector<uint8_t> MetricsRecord(const MetricsEntry& metrics) {
    std::vector<uint8_t> out;
    WriteMetrics(metrics, &out);
    return out;
}

HRESULT ReadMetrics(const uint8_t* data, size_t size, MetricsEntry* out, size_t* consumed) {
    if (consumed) *consumed = 0;
    if (!out) return E_POINTER;
    out->SetType(kMetricsNone);
    Reader r(data, size);
    try {
        if (r.U32() != 0) return E_FAIL;
        int32_t type = r.I32();
        MetricsEntry m(type);
        switch (type) {
            case kMetricsPoint: {
                NodeEntry& n = *m.Node();
                n.id = r.Guid();
                n.position.lon = r.I32();
                n.position.lat = r.I32();
                ReadAttributeList(r, &n.attributes);
                break;
            }
            case kMetricsLine: {
                uint32_t count = r.Count(48);
                for (uint32_t i = 0; i < count; ++i) m.Edges().push_back(ReadEdge(r));
                break;
            }
            case kMetricsArea: {
                uint32_t faces = r.Count(20);
                for (uint32_t i = 0; i < faces; ++i) {
                    FaceEntry f;
                    f.id = r.Guid();
                    uint32_t rings = r.Count(40);
                    for (uint32_t k = 0; k < rings; ++k) {
                        RingEntry ring;
                        ring.id = r.Guid();
                        ring.flags = r.I32();
                        ring.bounds = r.Rect();
                        ReadEdgeList(r, &ring.edges);
                        f.rings.push_back(std::move(ring));
                    }
                    m.Faces().push_back(std::move(f));
                }
                break;
            }
            default: break;
        }
        *out = std::move(m);
    } catch (const Reader::BadRecord&) {
        out->SetType(kMetricsNone);
        return E_FAIL;
    } catch (const std::bad_alloc&) {
        out->SetType(kMetricsNone);
        return E_OUTOFMEMORY;
    }
    if (consumed) *consumed = r.Position();
    return S_OK;
}

std::string DumpAttribute(const AttributeEntry& a) {
    using containers::FormatText;
    std::vector<std::string> lines;
    const Variant& v = a.value;
    uint16_t vt = v.Type();
    int code = a.code;
    if (vt & VT_ARRAY) {
        uint16_t element = vt & 0x0FFF;
        size_t size = ArrayElementSize(element);
        if (v.ByteArray().empty()) {
            lines.push_back(FormatText("  Code: %d  Type: %X Value: empty array", code, vt));
        } else if (size == 0 || element == VT_BOOL || element == VT_INT || v.ByteArray().size() % size != 0) {
            lines.push_back(FormatText("  Code: %d  Type: %X Value: incorrect array element type", code, vt));
        } else {
            lines.push_back(FormatText("  Code: %d  Type: %X Value: ", code, vt));
            const std::vector<uint8_t>& b = v.ByteArray();
            for (size_t i = 0; i * size < b.size(); ++i) {
                const uint8_t* p = b.data() + i * size;
                int index = static_cast<int>(i);
                switch (element) {
                    case VT_I2:
                    case VT_UI2: lines.push_back(FormatText("    %2d: %d", index, int16_t(p[0] | (p[1] << 8)))); break;
                    case VT_I4:
                    case VT_UI4: {
                        int32_t x;
                        std::memcpy(&x, p, 4);
                        lines.push_back(FormatText("    %2d: %d", index, x));
                        break;
                    }
                    case VT_R4: {
                        float f;
                        std::memcpy(&f, p, 4);
                        lines.push_back(FormatText("    %2d: %f", index, static_cast<double>(f)));
                        break;
                    }
                    case VT_R8: {
                        double d;
                        std::memcpy(&d, p, 8);
                        lines.push_back(FormatText("    %2d: %f", index, d));
                        break;
                    }
                    default: lines.push_back(FormatText("    %2d: %c", index, static_cast<char>(p[0]))); break;
                }
            }
        }
    } else {
        switch (vt) {
            case VT_EMPTY: lines.push_back(FormatText("  Code: %d Value: unknown", code)); break;
            case VT_I2:
            case VT_UI2:
                lines.push_back(FormatText("  Code: %d  Type: %X  Value: %d", code, vt,
                                           static_cast<int16_t>(v.IntegerValue())));
                break;
            case VT_I4:
            case VT_UI4:
            case VT_INT:
                lines.push_back(FormatText("  Code: %d  Type: %X Value: %d", code, vt,
                                           static_cast<int32_t>(v.IntegerValue())));
                break;
            case VT_R4:
            case VT_R8: lines.push_back(FormatText("  Code: %d  Type: %X Value: %f", code, vt, v.RealValue())); break;
            case VT_DATE: break;
            case VT_BSTR: {
                const std::string& s = v.TextValue();
                if (s.empty()) break;
                if (s.size() >= 128) lines.push_back(FormatText("  Code: %d  Type: %X Value: long string", code, vt));
                else lines.push_back(FormatText("  Code: %d  Type: %X Value: %s", code, vt, s.c_str()));
                break;
            }
            case VT_I1:
            case VT_UI1:
                lines.push_back(FormatText("  Code: %d  Type: %X  Value: %c", code, vt,
                                           static_cast<char>(v.IntegerValue())));
                break;
            default: lines.push_back(FormatText("  Code: %d Unknown attribute type: %X", code, vt)); break;
        }
    }
    std::string out;
    for (const std::string& l : lines)
        if (!l.empty()) out += l + "\r\n";
    return out;
}

int ValidateAttribute(const AttributeEntry& a, const GUID& objectId, std::vector<ValidationError>* errors) {
    auto add = [&](const char* message) {
        if (!errors) return;
        ValidationError e;
        e.message = message;
        e.source = "IntGeoObject::CAttributeEntry";
        e.objectId = objectId;
        const uint8_t internal[16] = {0, 0, 0, 0, 0, 0, 0, 0, 'I', 'n', 't', 'e', 'r', 'n', 'a', 'l'};
        e.sourceId = GuidFromBytes(internal);
        errors->insert(errors->begin(), std::move(e));
    };
    uint16_t vt = a.value.Type();
    if (vt & VT_ARRAY) {
        size_t size = ArrayElementSize(vt & 0x0FFF);
        if (size == 0 || a.value.ByteArray().empty() || a.value.ByteArray().size() % size != 0) {
            add("Invalid safe array value");
            return 1;
        }
        return 0;
    }
    switch (vt) {
        case VT_EMPTY:
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_DATE:
        case VT_I1:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case VT_INT: return 0;
        case VT_BSTR:
            if (a.value.TextValue().empty()) add("Empty string attribute");
            return 0;
        default: add("Invalid atrribute type"); return 1;
    }
}

}  // namespace manualupdate
