#include "chart/dangers/zone_danger_objects.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "chart/manager/danger_geometry.h"

namespace chart::dangers {

namespace {

using chartkernel::ComPtr;
using chartkernel::HRESULT;
using chartkernel::S_OK;

// S-57 attribute codes the records are made from.
constexpr int32_t kDATEND = 85, kDATSTA = 86, kDRVAL1 = 87, kDRVAL2 = 88, kPEREND = 118, kPERSTA = 119, kVALDCO = 174,
                  kVALSOU = 179, kVERCLR = 181, kVERCCL = 182, kVERCOP = 183, kVERCSA = 184;

bool ReadNumber(chartkernel::IGeoObject* object, int32_t code, uint16_t type, double* out) {
    ComPtr<chartkernel::IGeoAttribute> attribute;
    if (object->GetAttribute(code, attribute.Put()) != S_OK || !attribute) return false;
    chartkernel::Variant value;
    if (attribute->GetValue(&value) != S_OK) return false;
    chartkernel::Variant converted;
    if (value.ChangeType(type, &converted) < 0) return false;
    return converted.ToDouble(out);
}

std::string Format3g(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

int32_t HeaderInt(const std::vector<uint8_t>& header, size_t offset) {
    int32_t v = 0;
    if (offset + 4 <= header.size()) std::memcpy(&v, header.data() + offset, 4);
    return v;
}

void ReleaseAll(std::vector<goGUID>* list) {
    if (list) list->clear();
}

}  // namespace

ordan::util::CritSection& DangerCollectLock() {
    static ordan::util::CritSection lock;
    return lock;
}

bool IsS63DatabaseName(const std::string& name) { return name.size() >= 4 && name.compare(0, 4, "(S63") == 0; }
bool IsS57DatabaseName(const std::string& name) { return name.size() >= 4 && name.compare(0, 4, "(S57") == 0; }
bool IsNonEncDatabaseName(const std::string& name) { return name == "World" || name == "Professional+"; }

bool IsOverviewHeader(const std::vector<uint8_t>& header) {
    if (header.size() < 576) return false;
    const int32_t scale = HeaderInt(header, 16);
    const int32_t kind = HeaderInt(header, 572);
    return HeaderInt(header, 44) == 1 && HeaderInt(header, 48) == 3000 &&
           (HeaderInt(header, 56) == 189 || (scale == 3000000 && kind == 8) || (scale == 20000000 && kind == 7));
}

bool ObjectHasStatusProperty(chartkernel::IGeoDataSet* dataset) {
    if (!dataset) return false;
    try {
        // Without the bit in 257, a set 261 still marks the data set.
        chartkernel::Variant v;
        if (dataset->GetProperty(257, &v) >= 0 && v.Type() == chartkernel::VT_I4 && (v.IntegerValue() & 0x2) != 0)
            return true;
        v.Clear();
        if (dataset->GetProperty(261, &v) >= 0 && v.Type() == chartkernel::VT_I4) return v.IntegerValue() != -1;
    } catch (const std::exception&) {}
    return false;
}

chartkernel::HRESULT ZoneDangerObjects::Collect(chartkernel::ISafetyResultIterator* items, std::vector<goGUID>* first,
                                                std::vector<goGUID>* second, ZoneDangerObjects* collector) {
    if (!items || !first || !second) return chartkernel::E_POINTER;
    ordan::util::AutoLockCritSection lock(DangerCollectLock());
    try {
        for (;;) {
            ComPtr<chartkernel::ISafetyResultItem> item;
            uint32_t fetched = 0;
            if (items->Next(1, item.Put(), &fetched) != S_OK || !item) break;
            ComPtr<chartkernel::IGeoObject> object;
            if (item->GetObject(object.Put()) < 0 || !object) continue;
            goGUID reference;
            ComPtr<chartkernel::IGeoDataSet> dataset;
            int32_t kind = 0, cls = -1;
            if (object->GetGuid(&reference.guid) != S_OK || object->GetDataSet(dataset.Put()) != S_OK || !dataset ||
                object->GetGeometryKind(&kind) != S_OK || dataset->GetDatabase(reference.database.Put()) != S_OK ||
                object->GetClass(&cls) != S_OK)
                continue;
            const bool danger = IsDangerObjectClass(cls);
            if (kind == static_cast<int32_t>(chartkernel::GeometryKind::Area)) {
                if (danger) {
                    if (IsDangerPointClass(cls) || !collector || chart::manager::PolylineCrossesArea(collector->polygon, object.Get()))
                        second->push_back(std::move(reference));
                } else {
                    first->push_back(std::move(reference));
                }
            } else {
                if (kind == static_cast<int32_t>(chartkernel::GeometryKind::Sounding) && collector) {
                    chartkernel::Variant v;
                    if (item->GetProperty(1, &v) == S_OK && v.IsArray())
                        collector->indexMap[reference.guid] = v.UInt32Elements();
                }
                std::vector<goGUID>* list = danger ? second : first;
                list->insert(list->begin(), std::move(reference));
            }
            if (first->size() + second->size() > kMaxCollectedReferences) {
                ReleaseAll(first);
                ReleaseAll(second);
                if (collector) {
                    collector->indexMap.clear();
                    collector->tooMany = true;
                }
                return chartkernel::E_FAIL;
            }
        }
    } catch (const std::exception&) { return chartkernel::E_FAIL; }
    return S_OK;
}

void ZoneDangerObjects::Clear() {
    first.clear();
    second.clear();
    indexMap.clear();
    dataSetMap.clear();
    failed = false;
}

void ZoneDangerObjects::Swap(ZoneDangerObjects& source, ZoneDangerObjects& target) {
    try {
        target.polygon = source.polygon;
        target.cover = source.cover;
        target.safetyValue = source.safetyValue;
        target.failed = source.failed;
        target.tooMany = source.tooMany;
        target.corridorWidth = source.corridorWidth;
        std::swap(source.first, target.first);
        std::swap(source.second, target.second);
        std::swap(source.indexMap, target.indexMap);
        std::swap(source.dataSetMap, target.dataSetMap);
        TGeoPolygone__clear(&source.polygon);
        source.first.clear();
        source.second.clear();
        source.indexMap.clear();
        source.dataSetMap.clear();
    } catch (const std::exception&) {}
}

void FillDangerText(TDangerObject* record, chartkernel::IGeoObject* object) {
    try {
        double v = 0, v2 = 0;
        if (ReadNumber(object, kVALSOU, chartkernel::VT_R8, &v) ||
            ReadNumber(object, kVALDCO, chartkernel::VT_R8, &v)) {
            record->valueText = Format3g(v);
        } else if (ReadNumber(object, kDRVAL1, chartkernel::VT_R8, &v)) {
            record->valueText = Format3g(v);
            if (ReadNumber(object, kDRVAL2, chartkernel::VT_R8, &v2)) record->valueText += " to " + Format3g(v2);
        } else {
            for (int32_t code : {kVERCSA, kVERCLR, kVERCCL, kVERCOP})
                if (ReadNumber(object, code, chartkernel::VT_R8, &v)) {
                    // A clearance sorts before any depth.
                    record->valueText = "-" + Format3g(v);
                    break;
                }
        }
        const double now = DangerTimeNow();
        if (ReadNumber(object, kDATSTA, chartkernel::VT_DATE, &v) ||
            ReadNumber(object, kPERSTA, chartkernel::VT_DATE, &v))
            record->flags[4] = v > now ? 1 : 0;
        if (ReadNumber(object, kDATEND, chartkernel::VT_DATE, &v) ||
            ReadNumber(object, kPEREND, chartkernel::VT_DATE, &v))
            record->flags[3] = v < now ? 1 : 0;
    } catch (const std::exception&) {}
}

void FormatDanger(TDangerObject* record, const goGUID& reference) {
    if (!record) return;
    record->guid = reference.guid;
    if (!reference.database) return;
    try {
        std::string name;
        if (reference.database->GetName(&name) == S_OK) record->name = name;
        const bool s63 = IsS63DatabaseName(record->name);
        const bool nonEnc = IsNonEncDatabaseName(record->name);
        record->flags[6] = s63;
        record->flags[7] = IsS57DatabaseName(record->name);

        ComPtr<chartkernel::IGeoObject> object;
        if (reference.database->GetObject(record->guid, object.Put()) != S_OK || !object) return;
        ComPtr<chartkernel::IGeoDataSet> dataset;
        if (object->GetDataSet(dataset.Put()) != S_OK) dataset = nullptr;
        bool overview = false;
        if (nonEnc && dataset) {
            std::vector<uint8_t> header;
            if (dataset->GetHeader(&header) == S_OK) overview = IsOverviewHeader(header);
        }
        if (!s63 && dataset) record->flags[5] = ObjectHasStatusProperty(dataset.Get());
        if (overview) {
            record->flags[3] = 1;
            return;
        }
        int32_t cls = -1, kind = 0;
        if (object->GetClass(&cls) == S_OK) record->objectClass = cls;
        if (record->flags[0] == 0 && IsDangerPointClass(record->objectClass)) record->flags[1] = 1;
        if (object->GetGeometryKind(&kind) == S_OK && kind == static_cast<int32_t>(chartkernel::GeometryKind::Area))
            record->flags[2] = 1;
        FillDangerText(record, object.Get());
    } catch (const std::exception&) {}
}

}  // namespace chart::dangers
