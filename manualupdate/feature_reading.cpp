#include "manualupdate/feature_reading.h"

#include <algorithm>
#include <cstdlib>

#include "manualupdate/attribute_dates.h"
#include "platform/chartkernel/manual_updates.h"
#include "platform/chartkernel/metrics_record.h"

namespace manualupdate {

using namespace chartkernel;

// The kernel gives an object's geometry as a metrics record and takes one
// back; the entries go to and from it through their own Save and Load.
MetricsEntry MetricsFromFeature(const Feature& feature) {
    const std::vector<uint8_t> bytes = metrics::SaveRecord(metrics::RecordFromFeature(feature));
    MetricsEntry m;
    m.Load(bytes.data(), bytes.size(), nullptr);
    return m;
}

bool FeatureGeometryFromMetrics(const MetricsEntry& m, Feature* f, std::string* why) {
    const std::vector<uint8_t> bytes = m.Save();
    return metrics::SetFeatureMetrics(bytes.data(), bytes.size(), f, why);
}

Variant EditorValue(int32_t code, int32_t kernelType, const Variant& value) {
    if (kernelType == 'L' && value.Type() == VT_BSTR) {
        std::vector<uint8_t> bytes;
        const std::string& text = value.TextValue();
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find(',', at), text.size());
            const std::string item = text.substr(at, end - at);
            if (!item.empty()) bytes.push_back(static_cast<uint8_t>(std::atoi(item.c_str())));
            at = end + 1;
        }
        return Variant::Array(VT_UI1, std::move(bytes));
    }
    if ((code == kMetaDate || code == kMetaReviewDate) && value.Type() == VT_R8)
        return Variant::Date(value.RealValue());
    return value;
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
        int32_t attributeCode = 0, type = 'S';
        Variant value;
        if (object->GetAttributeByIndex(i, attribute.Put()) != S_OK || !attribute ||
            attribute->GetCode(&attributeCode) != S_OK || attribute->GetValue(&value) != S_OK) {
            result = S_FALSE;
            continue;
        }
        attribute->GetType(&type);
        out->attributes.Set(attributeCode, EditorValue(attributeCode, type, value));
    }
    // The geometry as the kernel hands it out: its metrics record.
    std::vector<uint8_t> record;
    const HRESULT metrics = object->GetMetrics(&record);
    if (FAILED(metrics)) return metrics;
    if (metrics == S_OK && !out->geometry.Load(record.data(), record.size(), nullptr)) return E_FAIL;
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
    // The values as the kernel's attributes give them, taken as the editor
    // takes those of a chart object.
    for (const FeatureAttribute& a : f.attributes) {
        const bool list = a.value.kind == AttributeValue::Kind::List;
        Variant v = a.value.kind == AttributeValue::Kind::Integer ? Variant::I4(a.value.integer)
                    : a.value.kind == AttributeValue::Kind::Real  ? Variant::R8(a.value.real)
                                                                  : Variant::Text(a.value.text);
        out->attributes.Append({a.code, EditorValue(a.code, list ? 'L' : 'S', v)});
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
    std::string acronym;
    S57Dictionary().ClassAcronym(entry.classCode, &acronym);
    f.acronym = acronym;
    for (const AttributeEntry& a : entry.attributes.Items()) {
        if (a.value.IsEmpty() || a.code <= 0 || a.code > 0xFFFF) continue;  // an empty value is no attribute
        // A value the kernel cannot take refuses the whole object, said with the value as it reads.
        ErrorList errors;
        if (a.Validate(&entry.id, &errors) != 0) {
            std::string shown;
            a.Dump(&shown);
            while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
            if (why)
                *why = (errors.empty() ? std::string("Invalid attribute") : errors.front().message) + ":" +
                       (shown.empty() ? " code " + std::to_string(a.code) : shown);
            return false;
        }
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
