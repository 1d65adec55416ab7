#pragma once

// Safety navigation: which chart objects in an area are dangers for a ship
// with a given safety contour and height. The navigation object runs the
// query over one database at a time; the contour filter object decides per
// object (it is the query's IGeoDatabaseQueryFilter) from the safety contour
// and ship height set on it.

#include <cstdint>
#include <vector>

#include "platform/chartkernel/geo_database.h"

namespace chartkernel {

// One reported object of a safety query. Property 1: for a point group
// (soundings) the indexes of the reported points, VT_ARRAY | VT_UI4.
class ISafetyResultItem : public IUnknown {
public:
    static constexpr GUID kIID{0x1320A309, 0xF8DB, 0x4233, {0x94, 0xB3, 0xCD, 0x35, 0x51, 0x46, 0xF3, 0x57}};
    virtual HRESULT GetObject(IGeoObject** out) = 0;     // 3
    virtual HRESULT GetGeometryKind(int32_t* kind) = 0;  // 4
    virtual HRESULT GetClass(int32_t* code) = 0;         // 5
    virtual HRESULT GetDataSetId(GUID* id) = 0;          // 6
    CHARTKERNEL_RESERVED_SLOT(7)
    virtual HRESULT GetProperty(int32_t id, Variant* out) = 0;  // 8

protected:
    ~ISafetyResultItem() = default;
};

class ISafetyResultIterator : public IUnknown {
public:
    static constexpr GUID kIID{0xEA92920B, 0x8D4E, 0x4318, {0x8C, 0x86, 0xF0, 0x0D, 0x1A, 0xCA, 0x03, 0xF5}};
    // 3: up to n items; S_FALSE when the end came first.
    virtual HRESULT Next(uint32_t n, ISafetyResultItem** items, uint32_t* fetched) = 0;
    virtual HRESULT Reset() = 0;                    // 4
    virtual HRESULT GetCount(uint32_t* count) = 0;  // 5

protected:
    ~ISafetyResultIterator() = default;
};

// The contour filter's view for the navigation object (set as its property 3).
class ISafetyNavigationFilter3 : public IUnknown {
public:
    static constexpr GUID kIID{0x4DFC3F50, 0x8239, 0x11D3, {0x91, 0x01, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x4B}};
    // 3: 1 when the object is a danger; for soundings the dangerous point indexes.
    virtual HRESULT IsDanger(IGeoObject* object, int32_t* danger, std::vector<uint32_t>* pointIndexes) = 0;

protected:
    ~ISafetyNavigationFilter3() = default;
};

// Contour filter properties (SetProperty numbers); all are kept, the ones
// marked read change the decision.
namespace contourprop {
constexpr int32_t kEnabled = 1;         // VT_I4, 0 reports every object in the area (read)
constexpr int32_t kSafetyDepth = 2;     // VT_R4, soundings shallower than this are dangers when set (read)
constexpr int32_t kDisplayMode = 3;     // VT_I4
constexpr int32_t kShallowContour = 4;  // VT_R8
constexpr int32_t kDeepContour = 5;     // VT_R8
constexpr int32_t kReserved6 = 6;       // VT_I4
}  // namespace contourprop

// The contour filter object; also answers IGeoDatabaseQueryFilter (leave out
// what is not a danger) and ISafetyNavigationFilter3.
class ISafetyContourCM93v3 : public IUnknown {
public:
    static constexpr GUID kIID{0xACFF447F, 0x905F, 0x11D3, {0xB1, 0x3C, 0x00, 0x10, 0x5A, 0x1F, 0xEC, 0x02}};
    CHARTKERNEL_RESERVED_SLOT(3)
    virtual HRESULT SetSafetyContour(double metres) = 0;                // 4
    virtual HRESULT GetSafetyContour(double* metres) = 0;               // 5
    virtual HRESULT SetShipHeight(double metres) = 0;                   // 6
    virtual HRESULT GetShipHeight(double* metres) = 0;                  // 7
    virtual HRESULT GetProperty(int32_t id, Variant* out) = 0;          // 8
    virtual HRESULT SetProperty(int32_t id, const Variant& value) = 0;  // 9

protected:
    ~ISafetyContourCM93v3() = default;
};

// Navigation object properties (its IGeoProperties).
namespace navprop {
constexpr int32_t kFilter = 3;  // VT_UNKNOWN holding an ISafetyNavigationFilter3
}  // namespace navprop

// The navigation object; answers IGeoProperties.
class ISafetyNavigation2 : public IUnknown {
public:
    static constexpr GUID kIID{0xD62A8E65, 0x201B, 0x4454, {0xA2, 0xB3, 0x3E, 0xCC, 0x60, 0x31, 0xB7, 0x0D}};
    CHARTKERNEL_RESERVED_SLOT(3)
    virtual HRESULT SelectDatabase(IGeoDatabase* database) = 0;  // 4: null lets go of it
    CHARTKERNEL_RESERVED_SLOT(5)
    CHARTKERNEL_RESERVED_SLOT(6)
    CHARTKERNEL_RESERVED_SLOT(7)
    virtual HRESULT SetQueryFilter(IGeoDatabaseQueryFilter* filter) = 0;  // 8
    CHARTKERNEL_RESERVED_SLOT(9)
    CHARTKERNEL_RESERVED_SLOT(10)
    CHARTKERNEL_RESERVED_SLOT(11)
    CHARTKERNEL_RESERVED_SLOT(12)
    CHARTKERNEL_RESERVED_SLOT(13)
    // 14: the area to check, a closed or open ring of at least 3 points.
    virtual HRESULT SetCheckArea(const TGeoPolygone* area) = 0;
    // 15: the objects of the selected database in the area that the filter
    // keeps. E_NOINTERFACE without a database, E_INVALIDARG without an area.
    virtual HRESULT RunQuery(ISafetyResultIterator** out) = 0;
    virtual HRESULT Reset() = 0;  // 16: forgets area and results
    // 17: the datasets in which the last query found objects.
    virtual HRESULT TakeDataSets(IGeoDataSetIterator** out) = 0;

protected:
    ~ISafetyNavigation2() = default;
};

// Object classes the contour filter treats as dangers on their own (beyond
// depth areas, soundings, wrecks, obstructions and rocks judged by depth).
bool IsSafetyDangerClass(int32_t classCode);

}  // namespace chartkernel
