#pragma once

// Runs the kernel's safety query the way the chart view's danger checks do:
// navigation object, contour filter as query filter and as property 3.

#include <vector>

#include <gtest/gtest.h>

#include "platform/chartkernel/chart_kernel.h"

namespace chartkernel::testing {

struct SafetyHit {
    int32_t classCode = 0;
    int32_t kind = 0;
    std::vector<uint32_t> indexes;
};

// A square around the centre; longitudes wrap across 180 degrees.
inline TGeoPolygone Square(const GeoPoint& centre, double halfDeg) {
    const int32_t h = deg2nrm(halfDeg);
    const int32_t west = static_cast<int32_t>(static_cast<uint32_t>(centre.lon) - static_cast<uint32_t>(h));
    const int32_t east = static_cast<int32_t>(static_cast<uint32_t>(centre.lon) + static_cast<uint32_t>(h));
    TGeoPolygone p;
    p.points = {{west, centre.lat - h},
                {east, centre.lat - h},
                {east, centre.lat + h},
                {west, centre.lat + h},
                {west, centre.lat - h}};
    return p;
}

inline std::vector<SafetyHit> RunSafetyQuery(IGeoDatabase* db, const TGeoPolygone& area, double contour,
                                             double shipHeight) {
    std::vector<SafetyHit> hits;
    ComPtr<ISafetyNavigation2> nav;
    ComPtr<ISafetyContourCM93v3> contourFilter;
    EXPECT_EQ(CreateInstance(CLSID_SafetyNavigation, &nav), S_OK);
    EXPECT_EQ(CreateInstance(CLSID_SafetyContour, &contourFilter), S_OK);
    ComPtr<IGeoDatabaseQueryFilter> filter;
    EXPECT_EQ(contourFilter.As(&filter), S_OK);
    ComPtr<ISafetyNavigationFilter3> judge;
    EXPECT_EQ(filter.As(&judge), S_OK);
    ComPtr<IGeoProperties> navProps;
    EXPECT_EQ(nav.As(&navProps), S_OK);
    EXPECT_EQ(nav->SetQueryFilter(filter.Get()), S_OK);
    EXPECT_EQ(contourFilter->SetProperty(contourprop::kEnabled, Variant::I4(1)), S_OK);
    EXPECT_EQ(navProps->SetProperty(navprop::kFilter, Variant::Unknown(judge.Get())), S_OK);
    EXPECT_EQ(contourFilter->SetSafetyContour(contour), S_OK);
    EXPECT_EQ(contourFilter->SetShipHeight(shipHeight), S_OK);
    EXPECT_EQ(nav->SelectDatabase(db), S_OK);
    EXPECT_EQ(nav->SetCheckArea(&area), S_OK);
    ComPtr<ISafetyResultIterator> it;
    HRESULT hr = nav->RunQuery(it.Put());
    EXPECT_EQ(hr, S_OK);
    if (FAILED(hr)) return hits;
    for (;;) {
        ComPtr<ISafetyResultItem> item;
        uint32_t n = 0;
        if (it->Next(1, item.Put(), &n) != S_OK) break;
        ComPtr<IGeoObject> object;
        EXPECT_EQ(item->GetObject(object.Put()), S_OK);
        SafetyHit hit;
        object->GetClass(&hit.classCode);
        object->GetGeometryKind(&hit.kind);
        Variant v;
        if (SUCCEEDED(item->GetProperty(1, &v))) hit.indexes = v.UInt32Elements();
        hits.push_back(hit);
    }
    ComPtr<IGeoDataSetIterator> datasets;
    EXPECT_EQ(nav->TakeDataSets(datasets.Put()), S_OK);
    uint32_t count = 0;
    datasets->GetCount(&count);
    EXPECT_EQ(count == 0, hits.empty());
    nav->Reset();
    nav->SelectDatabase(nullptr);
    return hits;
}

inline int CountClass(const std::vector<SafetyHit>& hits, int32_t code) {
    int n = 0;
    for (const auto& h : hits) n += h.classCode == code;
    return n;
}

}  // namespace chartkernel::testing
