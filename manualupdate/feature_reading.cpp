#include "manualupdate/feature_reading.h"

#include "manualupdate/attribute_dates.h"

#include <set>

namespace manualupdate {

using namespace chartkernel;

MetricsEntry MetricsFromFeature(const Feature& feature) {
    switch (feature.kind) {
        case GeometryKind::Point: {
            MetricsEntry m(kMetricsPoint);
            if (!feature.points.empty()) m.Node()->position = feature.points.front();
            return m;
        }
        case GeometryKind::Line: {
            MetricsEntry m(kMetricsLine);
            std::vector<uint32_t> parts = feature.partSizes;
            if (parts.empty()) parts.push_back(static_cast<uint32_t>(feature.points.size()));
            size_t at = 0;
            for (uint32_t n : parts) {
                if (at + n > feature.points.size()) break;
                std::vector<GeoPoint> pts(feature.points.begin() + at, feature.points.begin() + at + n);
                at += n;
                if (!pts.empty()) m.Edges().emplace_back(kLineEdgeFlags, std::move(pts));
            }
            return m;
        }
        case GeometryKind::Area: {
            MetricsEntry m(kMetricsArea);
            std::vector<uint32_t> parts = feature.partSizes;
            if (parts.empty()) parts.push_back(static_cast<uint32_t>(feature.points.size()));
            size_t at = 0;
            for (size_t i = 0; i < parts.size(); ++i) {
                uint32_t n = parts[i];
                if (at + n > feature.points.size()) break;
                std::vector<GeoPoint> pts(feature.points.begin() + at, feature.points.begin() + at + n);
                at += n;
                bool outer = i == 0 || (i < feature.ringFlags.size() && (feature.ringFlags[i] & 1));
                if (outer || m.Faces().empty()) m.Faces().emplace_back();
                RingEntry ring;
                ring.edges.emplace_back(kAreaEdgeFlags, std::move(pts));
                ring.CalcBounds();
                m.Faces().back().rings.push_back(std::move(ring));
            }
            return m;
        }
        default: return MetricsEntry(kMetricsNone);
    }
}

namespace {

// A ring's points: its edges joined, each edge's first point dropped when it
// repeats the previous edge's last.
std::vector<GeoPoint> RingPoints(const RingEntry& ring) {
    std::vector<GeoPoint> pts;
    for (const EdgeEntry& e : ring.edges) {
        std::vector<GeoPoint> p = e.points;
        if (!e.IsForward()) std::reverse(p.begin(), p.end());
        for (const GeoPoint& g : p)
            if (pts.empty() || !(pts.back() == g)) pts.push_back(g);
    }
    return pts;
}

}  // namespace

bool FeatureGeometryFromMetrics(const MetricsEntry& m, Feature* f, std::string* why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    std::vector<GeoPoint> points;
    std::vector<uint32_t> parts;
    std::vector<uint8_t> ringFlags;
    GeometryKind kind = GeometryKind::None;
    switch (m.Type()) {
        case kMetricsPoint:
            kind = GeometryKind::Point;
            points.push_back(m.Node()->position);
            parts.push_back(1);
            break;
        case kMetricsLine:
            kind = GeometryKind::Line;
            for (const EdgeEntry& e : m.Edges()) {
                if (e.points.size() < 2) return fail("A line needs at least two points");
                points.insert(points.end(), e.points.begin(), e.points.end());
                parts.push_back(static_cast<uint32_t>(e.points.size()));
            }
            if (parts.empty()) return fail("A line needs at least two points");
            break;
        case kMetricsArea:
            kind = GeometryKind::Area;
            for (const FaceEntry& face : m.Faces()) {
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
    f->kind = kind;
    f->points = std::move(points);
    f->partSizes = std::move(parts);
    f->ringFlags = std::move(ringFlags);
    if (!f->points.empty()) {
        TGeoPolygone poly{f->points};
        TGeoPolygone__calcCover_GeoRect(poly, &f->bounds);
    }
    return true;
}

HRESULT ReadFeatureEntry(IGeoObject* object, FeatureEntry* out) {
    if (!out) return E_POINTER;
    out->geometry.SetType(kMetricsNone);
    out->attributes.Clear();
    out->classCode = -1;
    out->id = GUID{};
    if (!object) return E_POINTER;
    object->GetGuid(&out->id);
    int32_t code = -1;
    object->GetClass(&code);
    out->classCode = code;
    HRESULT result = S_OK;
    uint32_t count = 0;
    object->GetAttributeCount(&count);
    for (uint32_t i = 0; i < count; ++i) {
        ComPtr<IGeoAttribute> attribute;
        int32_t attributeCode = 0;
        Variant value;
        if (object->GetAttributeByIndex(i, attribute.Put()) != S_OK || !attribute ||
            attribute->GetCode(&attributeCode) != S_OK || attribute->GetValue(&value) != S_OK) {
            result = S_FALSE;
            continue;
        }
        out->attributes.Set(attributeCode, value);
    }
    if (const Feature* f = object->GetFeature()) out->geometry = MetricsFromFeature(*f);
    return result;
}

}  // namespace manualupdate

#include <algorithm>
#include <cstdio>

#include "manualupdate/catalogue_dictionary.h"
#include "platform/chartkernel/manual_updates.h"

namespace manualupdate {

using namespace chartkernel;

void FeatureEntryFromFeature(const Feature& f, FeatureEntry* out) {
    out->id = f.guid;
    out->classCode = f.classCode;
    out->attributes.Clear();
    for (const FeatureAttribute& a : f.attributes) {
        Variant v;
        switch (a.value.kind) {
            case AttributeValue::Kind::Integer: v = Variant::I4(a.value.integer); break;
            case AttributeValue::Kind::Real:
                v = (a.code == kMetaDate || a.code == kMetaReviewDate) ? Variant::Date(a.value.real)
                                                                       : Variant::R8(a.value.real);
                break;
            case AttributeValue::Kind::Text: v = Variant::Text(a.value.text); break;
            case AttributeValue::Kind::List: {
                std::vector<uint8_t> bytes;
                for (int32_t x : a.value.list) bytes.push_back(static_cast<uint8_t>(x));
                v = Variant::Array(VT_UI1, std::move(bytes));
                break;
            }
        }
        out->attributes.Append({a.code, v});
    }
    out->geometry = MetricsFromFeature(f);
}

namespace {

std::string NumberText(double d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", d);
    return buffer;
}

bool AttributeValueOf(const AttributeEntry& a, AttributeValue* out) {
    const Variant& v = a.value;
    uint16_t vt = v.Type();
    if (vt & VT_ARRAY) {
        out->kind = AttributeValue::Kind::List;
        size_t size = vt == (VT_ARRAY | VT_UI2) ? 2 : 1;
        const auto& b = v.ByteArray();
        for (size_t i = 0; i + size <= b.size(); i += size) {
            int32_t x = size == 2 ? (b[i] | (b[i + 1] << 8)) : b[i];
            if (x == 0) continue;  // 0 is no value
            out->list.push_back(x);
        }
        for (size_t i = 0; i < out->list.size(); ++i) out->text += (i ? "," : "") + std::to_string(out->list[i]);
        return true;
    }
    switch (vt) {
        case VT_I2:
        case VT_I4:
        case VT_I1:
        case VT_UI1:
        case VT_UI2:
        case VT_UI4:
        case 22:
            out->kind = AttributeValue::Kind::Integer;
            out->integer = static_cast<int32_t>(v.IntegerValue());
            out->text = std::to_string(out->integer);
            return true;
        case VT_R4:
        case VT_R8:
            out->kind = AttributeValue::Kind::Real;
            out->real = v.RealValue();
            out->text = NumberText(out->real);
            return true;
        case VT_DATE:
            if (a.code == kMetaDate || a.code == kMetaReviewDate) {
                out->kind = AttributeValue::Kind::Real;
                out->real = v.RealValue();
                out->text = NumberText(out->real);
            } else {
                // The editor's flagged date: periodic ones in their truncated form.
                out->kind = AttributeValue::Kind::Text;
                AttributeDate date;
                out->text = ReadFlaggedDate(v.RealValue(), &date) ? manualupdate::S57DateText(date) : std::string();
            }
            return true;
        case VT_BSTR:
            out->kind = AttributeValue::Kind::Text;
            out->text = v.TextValue();
            return true;
        default: return false;
    }
}

}  // namespace

bool FeatureFromEntry(const FeatureEntry& entry, Feature* out, std::string* why) {
    Feature f;
    f.guid = entry.id;
    f.classCode = static_cast<uint16_t>(entry.classCode < 0 ? 0 : entry.classCode);
    S57Dictionary().ClassAcronym(entry.classCode, &f.acronym);
    for (const AttributeEntry& a : entry.attributes.Items()) {
        if (a.value.IsEmpty() || a.code <= 0 || a.code > 0xFFFF) continue;  // an empty value is no attribute
        FeatureAttribute fa;
        fa.code = static_cast<uint16_t>(a.code);
        if (!AttributeValueOf(a, &fa.value)) {
            if (why) *why = "the value of attribute " + std::to_string(a.code) + " cannot be stored";
            return false;
        }
        if (fa.value.kind == AttributeValue::Kind::Text && fa.value.text.empty()) continue;
        f.attributes.push_back(std::move(fa));
    }
    std::sort(f.attributes.begin(), f.attributes.end(),
              [](const FeatureAttribute& a, const FeatureAttribute& b) { return a.code < b.code; });
    if (const AttributeValue* scamin = f.Find(attr::SCAMIN)) f.scamin = scamin->integer;
    if (!FeatureGeometryFromMetrics(entry.geometry, &f, why)) return false;
    *out = std::move(f);
    return true;
}

}  // namespace manualupdate
