// Object references, the geometry summary and the GUID helpers of the
// view's object search and selection.

#include "chart/view/object_search.h"

#include <cctype>
#include <cstring>

namespace chart::view {

using namespace chartkernel;

bool IsStationClass(int32_t c) { return c == 53360 || c == 53361 || c == 53362 || c == 53363; }

bool IsNullGuid(const GUID* guid) { return !guid || guid->IsNull(); }

Variant ObjectReferencesToBytes(std::vector<chart::dangers::goGUID>* references) {
    if (!references || references->empty()) return Variant();
    std::vector<uint8_t> bytes(references->size() * kObjectReferenceSize);
    uint8_t* at = bytes.data();
    for (chart::dangers::goGUID& r : *references) {
        IGeoDatabase* database = r.database.Detach();  // the record keeps the reference
        std::memcpy(at, &database, sizeof database);
        std::memcpy(at + sizeof database, &r.guid, sizeof(GUID));
        at += kObjectReferenceSize;
    }
    references->clear();
    return Variant::Bytes(std::move(bytes));
}

bool ObjectReferencesFromBytes(Variant* bytes, std::vector<chart::dangers::goGUID>* out) {
    if (!bytes || !out) return false;
    if (bytes->Type() != (VT_ARRAY | VT_UI1)) return false;
    const std::vector<uint8_t>& raw = bytes->ByteArray();
    if (raw.size() % kObjectReferenceSize != 0) return false;
    const size_t n = raw.size() / kObjectReferenceSize;
    out->reserve(out->size() + n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* at = raw.data() + i * kObjectReferenceSize;
        IGeoDatabase* database = nullptr;
        chart::dangers::goGUID r;
        std::memcpy(&database, at, sizeof database);
        std::memcpy(&r.guid, at + sizeof database, sizeof(GUID));
        r.database = ComPtr<IGeoDatabase>::Adopt(database);
        out->push_back(std::move(r));
    }
    bytes->Clear();
    return true;
}

namespace {

int32_t ReadI32(const std::vector<uint8_t>& b, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[offset + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

GeoRect ReadRect(const std::vector<uint8_t>& b, size_t offset) {
    return GeoRect{ReadI32(b, offset), ReadI32(b, offset + 4), ReadI32(b, offset + 8), ReadI32(b, offset + 12)};
}

}  // namespace

bool ParseGeometrySummary(const std::vector<uint8_t>& b, GeometrySummary* out) {
    if (!out) return false;
    *out = GeometrySummary();
    if (b.size() < 8) return false;
    out->hasBox = ReadI32(b, 0) != 0;
    out->type = ReadI32(b, 4);
    if (out->hasBox) {
        if (b.size() < 24) return false;
        out->box = ReadRect(b, 8);
    }
    size_t rectAt = 0;
    switch (out->type) {
        case 1:
            if (b.size() < 32) return out->hasBox;
            out->point = GeoPoint{ReadI32(b, 24), ReadI32(b, 28)};
            return true;
        case 6: rectAt = 24; break;
        case 2: rectAt = 32; break;
        case 3: rectAt = 52; break;
        default: return true;  // no position of its own
    }
    if (b.size() < rectAt + 16) return out->hasBox;
    out->rect = ReadRect(b, rectAt);
    out->hasRect = true;
    return true;
}

GeoPoint RectCentre(const GeoRect& r) {
    // Eastwards from the west edge, across 180 degrees where the rectangle crosses it.
    const uint32_t span = static_cast<uint32_t>(r.east) - static_cast<uint32_t>(r.west);
    const int32_t lon = static_cast<int32_t>(static_cast<uint32_t>(r.west) + span / 2);
    const int64_t lat = (static_cast<int64_t>(r.south) + r.north) / 2;
    return GeoPoint{static_cast<int32_t>(lon), static_cast<int32_t>(lat)};
}

void SummaryPosition(const GeometrySummary& s, GeoPoint* position, int32_t* kind) {
    GeoPoint p{0, 0};
    int32_t k = 0;
    if (s.hasBox) {
        p = RectCentre(s.box);
    } else if (s.type == 1) {
        p = s.point;
        k = 1;
    } else if ((s.type == 2 || s.type == 3 || s.type == 6) && s.hasRect) {
        p = RectCentre(s.rect);
        k = s.type == 2 ? 2 : 3;
    }
    if (position) *position = p;
    if (kind) *kind = k;
}

bool IsExtraScaleDataSetId(const GUID& id) {
    static constexpr char kMark[] = "extrascl";
    for (int i = 0; i < 8; ++i)
        if (std::tolower(static_cast<unsigned char>(id.Data4[i])) != kMark[i]) return false;
    return true;
}

}  // namespace chart::view
