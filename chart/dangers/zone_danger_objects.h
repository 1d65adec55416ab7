#pragma once

// The collector of one safety query: the searched area (own-ship zone or a
// piece of a route corridor) with the object references the kernel reported
// in it, sorted into objects outside the danger classes (first list) and
// danger-class objects (second list). Counted; filled by one check thread,
// then only read (highlight drawing, centring on a danger).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chart/dangers/danger_object.h"
#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/safety_navigation.h"
#include "platform/geodesy/geodesy.h"
#include "platform/win/locks.h"

namespace chart::dangers {

// A reference to a chart object: its database (counted; null in a marker)
// and its GUID.
struct goGUID {
    chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
    chartkernel::GUID guid;
};

// The process-wide lock of Collect: one query's answers are sorted at a time.
ordan::util::CritSection& DangerCollectLock();

// A query's answers are given up beyond this many references.
constexpr size_t kMaxCollectedReferences = 10000;

class ZoneDangerObjects final : public chartkernel::ObjectBase<ZoneDangerObjects, chartkernel::IUnknown> {
public:
    struct DataSetEntry {
        chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
        chartkernel::ComPtr<chartkernel::IGeoDataSetIterator> datasets;
    };

    ZoneDangerObjects() = default;

    // Sorts a query's items into the two lists (kind 3 danger areas that are
    // not point dangers only when the collector's polygon crosses them).
    // E_POINTER for a null iterator; E_FAIL beyond the limit (lists and index
    // map emptied, tooMany set) or on an exception.
    static chartkernel::HRESULT Collect(chartkernel::ISafetyResultIterator* items, std::vector<goGUID>* first,
                                        std::vector<goGUID>* second, ZoneDangerObjects* collector);

    // Drops the references and maps and clears failed; polygon, cover and
    // safety value stay.
    void Clear();
    // Moves source's content into target (the polygon is copied) and leaves
    // source empty.
    static void Swap(ZoneDangerObjects& source, ZoneDangerObjects& target);

    size_t ReferenceCount() const { return first.size() + second.size(); }

    TGeoPolygone polygon;
    GeoRect cover = kWholeWorldGeoRect;
    std::vector<goGUID> first;
    std::vector<goGUID> second;
    std::map<chartkernel::GUID, std::vector<uint32_t>> indexMap;
    double safetyValue = 0;
    std::map<chartkernel::IGeoDatabase*, DataSetEntry> dataSetMap;
    bool failed = false;
    bool tooMany = false;
    double corridorWidth = 0;  // NM, route pieces only
};

// Fills a record from an object reference: database name and origin flags,
// class, point/area flags, value text and validity flags. Fields whose
// kernel call fails keep their values.
void FormatDanger(TDangerObject* record, const goGUID& reference);

// Text and validity of a chart object: value text (depth, depth range or
// clearance) and the not-yet/no-longer-current flags.
void FillDangerText(TDangerObject* record, chartkernel::IGeoObject* object);

// Status mark of a data set (property 257 bit 1, else property 261 set).
bool ObjectHasStatusProperty(chartkernel::IGeoDataSet* dataset);

// Database name kinds.
bool IsS63DatabaseName(const std::string& name);
bool IsS57DatabaseName(const std::string& name);
bool IsNonEncDatabaseName(const std::string& name);  // "World", "Professional+"

// A non-ENC data set whose header marks it as an overview.
bool IsOverviewHeader(const std::vector<uint8_t>& header);

}  // namespace chart::dangers
