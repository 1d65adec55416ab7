// The plain helpers of the object search: the geometry summary reader, rect
// centres, GUID helpers and the byte-array form of object references.

#include <gtest/gtest.h>

#include <cstring>

#include "chart/view/object_search.h"
#include "platform/chartkernel/kernel_factory.h"

using namespace chart::view;

namespace {

using namespace chartkernel;

std::vector<uint8_t> Summary(std::initializer_list<std::pair<size_t, int32_t>> fields, size_t size) {
    std::vector<uint8_t> b(size, 0);
    for (const auto& [offset, value] : fields) std::memcpy(b.data() + offset, &value, 4);
    return b;
}

TEST(ObjectSearch, GeometrySummaryPositions) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        int32_t lon, lat, kind;
    } cases[] = {
        {Summary({{4, 1}, {24, 100}, {28, -200}}, 40), true, 100, -200, 1},
        {Summary({{4, 2}, {32, 0}, {36, 0}, {40, 10}, {44, 20}}, 56), true, 5, 10, 2},
        {Summary({{4, 3}, {52, -11}, {56, -4}, {60, 0}, {64, 1}}, 68), true, -6, -1, 3},
        {Summary({{4, 6}, {24, 2}, {28, 2}, {32, 4}, {36, 8}}, 40), true, 3, 5, 3},
        // A box wins over the type's own rectangle; the kind stays 0.
        {Summary({{0, 1}, {4, 3}, {8, 0}, {12, 0}, {16, 100}, {20, 50}}, 68), true, 50, 25, 0},
        {Summary({{4, 9}}, 8), true, 0, 0, 0},
        // Too short for what the type says.
        {Summary({{4, 1}}, 30), false, 0, 0, 0},
        {Summary({{4, 3}}, 60), false, 0, 0, 0},
        {Summary({{0, 1}}, 20), false, 0, 0, 0},
        {std::vector<uint8_t>(7, 0), false, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        GeometrySummary s;
        ASSERT_EQ(ParseGeometrySummary(cases[i].bytes, &s), cases[i].ok) << i;
        if (!cases[i].ok) continue;
        GeoPoint p{-1, -1};
        int32_t kind = -1;
        SummaryPosition(s, &p, &kind);
        EXPECT_EQ(p.lon, cases[i].lon) << i;
        EXPECT_EQ(p.lat, cases[i].lat) << i;
        EXPECT_EQ(kind, cases[i].kind) << i;
    }
}

TEST(ObjectSearch, RectCentreRoundsTowardsZeroWithoutOverflow) {
    EXPECT_EQ(RectCentre(GeoRect{-3, -3, 0, 0}).lon, -2);  // -3 + 3 / 2
    EXPECT_EQ(RectCentre(GeoRect{-3, -3, 0, 0}).lat, -1);  // -3 / 2
    const GeoPoint wide = RectCentre(GeoRect{INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX});
    EXPECT_EQ(wide.lon, 0);
    EXPECT_EQ(wide.lat, 0);
}

TEST(ObjectSearch, NullGuidsAndExtraScaleIdentifiers) {
    EXPECT_TRUE(IsNullGuid(nullptr));
    EXPECT_TRUE(IsNullGuid(&GUID_NULL));
    const GUID some{1, 0, 0, {}};
    EXPECT_FALSE(IsNullGuid(&some));

    GUID id = DataSetIdFromCellName("AA5PELV1");
    EXPECT_FALSE(IsExtraScaleDataSetId(id));
    std::memcpy(id.Data4, "ExTrAsCl", 8);
    EXPECT_TRUE(IsExtraScaleDataSetId(id));
    std::memcpy(id.Data4, "Extrasc_", 8);
    EXPECT_FALSE(IsExtraScaleDataSetId(id));
}

// The counted references a database object holds beyond the caller's own.
uint32_t Count(IGeoDatabase* db) {
    db->AddRef();
    return db->Release();
}

TEST(ObjectSearch, ReferencesTravelInTheByteArrayWithTheirCounts) {
    ComPtr<IGeoDatabase> db;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
    const uint32_t base = Count(db.Get());
    {
        std::vector<chart::dangers::goGUID> list;
        list.push_back(chart::dangers::goGUID{db, GUID{1, 2, 3, {4}}});
        list.push_back(chart::dangers::goGUID{db, GUID{5, 6, 7, {8}}});
        Variant bytes = ObjectReferencesToBytes(&list);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(bytes.Type(), VT_ARRAY | VT_UI1);
        EXPECT_EQ(bytes.ByteArray().size(), 2 * kObjectReferenceSize);
        EXPECT_EQ(Count(db.Get()), base + 2);  // the array holds the two references

        std::vector<chart::dangers::goGUID> back;
        ASSERT_TRUE(ObjectReferencesFromBytes(&bytes, &back));
        EXPECT_TRUE(bytes.IsEmpty());
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].database.Get(), db.Get());
        EXPECT_EQ(back[1].guid, (GUID{5, 6, 7, {8}}));
        back.clear();
        EXPECT_EQ(Count(db.Get()), base);
    }
    // Nothing found gives an empty value; bad arrays are refused untouched.
    std::vector<chart::dangers::goGUID> none;
    EXPECT_TRUE(ObjectReferencesToBytes(&none).IsEmpty());
    Variant odd = Variant::Bytes(std::vector<uint8_t>(kObjectReferenceSize + 1));
    std::vector<chart::dangers::goGUID> out;
    EXPECT_FALSE(ObjectReferencesFromBytes(&odd, &out));
    EXPECT_FALSE(odd.IsEmpty());
    Variant number = Variant::I4(3);
    EXPECT_FALSE(ObjectReferencesFromBytes(&number, &out));
}

}  // namespace
