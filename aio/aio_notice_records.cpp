// Inspector records, their order, time texts and envelope centres.

#include "aio/aio_notice_records.h"

#include <sstream>

namespace razava::aio_info {

Attribute::Attribute(const Attribute& o) : BaseItem(o), valueText(o.valueText), blobIndices(o.blobIndices) {
    SDKAnyInit(&value);
    SDKAnyDuplicate(&o.value, &value);
}

Attribute& Attribute::operator=(const Attribute& o) {
    if (this == &o) return *this;
    BaseItem::operator=(o);
    SDKAnyClear(&value);
    SDKAnyDuplicate(&o.value, &value);
    valueText = o.valueText;
    blobIndices = o.blobIndices;
    return *this;
}

Attribute::~Attribute() {
    // A list value points into its attribute's array, owned elsewhere: forget it only.
    if (value.tag == sdk::kAnyList) SDKAnyInit(&value);
    SDKAnyClear(&value);
}

bool FeatureLess(const Feature& a, const Feature& b) {
    const bool an = a.nameIndex >= 0 && size_t(a.nameIndex) < a.attributes.size();
    const bool bn = b.nameIndex >= 0 && size_t(b.nameIndex) < b.attributes.size();
    if (an && bn) {
        const std::u16string& x = a.attributes[size_t(a.nameIndex)].valueText;
        const std::u16string& y = b.attributes[size_t(b.nameIndex)].valueText;
        if (x != y) return x < y;  // code units, shorter prefix first
        return static_cast<uint32_t>(a.code) < static_cast<uint32_t>(b.code);
    }
    // A strict weak order: named notices before unnamed ones.
    if (an != bn) return an;
    return static_cast<uint32_t>(a.code) < static_cast<uint32_t>(b.code);
}

}  // namespace razava::aio_info

namespace razava {

std::u16string FormatSDKTime(SDKAny value, uint64_t mask) {
    sdk::SDKTimeStruct t;
    const SDKResult r = SDKTimeToSDKTimeStruct(value.value, &t);
    SDKAnyClear(&value);
    if (r != 0) return {};
    std::ostringstream s;
    if (mask & 0x04) s << int(t.day) << "."; else s << "-.";
    if (mask & 0x02) s << int(t.month) << "."; else s << "-.";
    if (mask & 0x01) s << t.year << "; "; else s << "-;";
    if (mask & 0x08) s << int(t.hour) << ":"; else s << "-:";
    if (mask & 0x10) s << int(t.minute) << ":"; else s << "-:";
    if (mask & 0x20) s << int(t.second); else s << "-";
    const std::string text = s.str();
    return std::u16string(text.begin(), text.end());
}

void EnvelopeCentre(double x1, double y1, double x2, double y2, double* lon, double* lat) {
    if (x1 != x2) {
        if (x2 < x1) x2 += 360;
        double mid = x1 + (x2 - x1) / 2;
        while (mid >= 360) mid -= 360;
        *lon = mid;
    } else {
        *lon = x1;
    }
    *lat = y1 != y2 ? (y1 + y2) / 2 : y1;
}

}  // namespace razava
