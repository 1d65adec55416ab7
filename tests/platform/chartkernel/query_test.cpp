#include <gtest/gtest.h>

#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

using testing::Geo;

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetChartArea(dir_.path().string());
        ComPtr<IInstalledDatabases> installed;
        ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
        ASSERT_EQ(installed->Create("Q"), S_OK);
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db_), S_OK);
        ASSERT_EQ(db_->Open("Q"), S_OK);
        ComPtr<IGeoDatabaseImport> import;
        ASSERT_EQ(db_.As(&import), S_OK);
        ASSERT_EQ(import->ImportCellData(testing::HarbourCell("HARBOUR1", 5, 12000), nullptr), S_OK);
        ASSERT_EQ(import->ImportCellData(testing::HarbourCell("APPROAC1", 4, 45000), nullptr), S_OK);
        ASSERT_EQ(import->ImportCellData(testing::HarbourCell("OVERVIE1", 2, 700000), nullptr), S_OK);
    }
    void TearDown() override { SetChartArea(""); }

    std::vector<std::string> Cells(IGeoDatabaseQuery* q) {
        std::vector<std::string> names;
        ComPtr<IGeoDataSetIterator> it;
        EXPECT_EQ(q->GetDataSetIterator(it.Put()), S_OK);
        for (;;) {
            ComPtr<IGeoDataSet> ds;
            uint32_t n = 0;
            if (it->Next(1, ds.Put(), &n) != S_OK) break;
            std::string name;
            ds->GetName(&name);
            names.push_back(name);
        }
        return names;
    }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
};

GeoCover Around(double lat, double lon, double half) {
    GeoCover c;
    GeoCover__asn_GeoRect(&c,
                          GeoRect{deg2nrm(lon - half), deg2nrm(lat - half), deg2nrm(lon + half), deg2nrm(lat + half)});
    return c;
}

TEST_F(QueryTest, ScaleAndBandSelectionDrawLessDetailedCellsFirst) {
    struct Case {
        uint32_t displayScale;
        std::vector<std::string> cells;
    } cases[] = {
        {10000, {"OVERVIE1", "APPROAC1", "HARBOUR1"}},
        {100000, {"OVERVIE1", "APPROAC1"}},
        {2000000, {"OVERVIE1"}},
        {50000000, {"OVERVIE1"}},  // zoomed out beyond every cell: the smallest scale still shows
    };
    for (const Case& c : cases) {
        ComPtr<IGeoDatabaseQuery> q;
        ASSERT_EQ(db_->CreateQuery(q.Put()), S_OK);
        ASSERT_EQ(q->SetArea(Around(58.9, 10.7, 0.01), c.displayScale, c.displayScale, -1), S_OK);
        ASSERT_EQ(q->Execute(), S_OK);
        EXPECT_EQ(Cells(q.Get()), c.cells) << c.displayScale;
    }
    ComPtr<IGeoDatabaseQuery> q;
    ASSERT_EQ(db_->CreateQuery(q.Put()), S_OK);
    ASSERT_EQ(q->SetAreaBands(Around(58.9, 10.7, 0.01), 4, 4, 5), S_OK);
    ASSERT_EQ(q->Execute(), S_OK);
    EXPECT_EQ(Cells(q.Get()), (std::vector<std::string>{"APPROAC1", "HARBOUR1"}));
    // An override scale selects the cells serving it; beyond every cell, and
    // for bands no cell has, the smallest-scale cells still show.
    for (const int32_t overrideScale : {100000, 2000000, 7200002}) {
        ASSERT_EQ(q->SetArea(Around(58.9, 10.7, 0.01), 10000, overrideScale, overrideScale), S_OK);
        ASSERT_EQ(q->Execute(), S_OK);
        EXPECT_EQ(Cells(q.Get()), overrideScale == 100000 ? (std::vector<std::string>{"OVERVIE1", "APPROAC1"})
                                                          : std::vector<std::string>{"OVERVIE1"})
            << overrideScale;
    }
    ASSERT_EQ(q->SetAreaBands(Around(58.9, 10.7, 0.01), 8, 8, 8), S_OK);
    ASSERT_EQ(q->Execute(), S_OK);
    EXPECT_EQ(Cells(q.Get()), (std::vector<std::string>{"OVERVIE1"}));
    // Outside every cell nothing is selected.
    ASSERT_EQ(q->SetArea(Around(10.0, 10.0, 0.01), 10000, 10000, -1), S_OK);
    ASSERT_EQ(q->Execute(), S_OK);
    EXPECT_TRUE(Cells(q.Get()).empty());
}

TEST_F(QueryTest, RestrictedDatasetsKeepTheirOrderAndTheFilterDecidesPerObject) {
    ComPtr<IGeoDatabaseQuery> q;
    ASSERT_EQ(db_->CreateQuery(q.Put()), S_OK);
    ASSERT_EQ(q->SetDataSets({DataSetIdFromCellName("HARBOUR1"), DataSetIdFromCellName("OVERVIE1")}), S_OK);
    ASSERT_EQ(q->Execute(), S_OK);
    EXPECT_EQ(Cells(q.Get()), (std::vector<std::string>{"HARBOUR1", "OVERVIE1"}));

    // A filter that leaves out depth areas and stops at the first wreck.
    struct CountingFilter final : ObjectBase<CountingFilter, IGeoDatabaseQueryFilter> {
        int calls = 0;
        HRESULT Filter(int32_t, IGeoObject* o, int32_t* decision) override {
            ++calls;
            int32_t c = 0;
            o->GetClass(&c);
            if (c == objclass::DEPARE) *decision = kFilterLeaveOut;
            if (c == objclass::WRECKS) *decision = kFilterStop;
            return S_OK;
        }
    };
    auto filter = CountingFilter::Create();
    ASSERT_EQ(q->SetFilter(filter.Get()), S_OK);
    ComPtr<IGeoObjectIterator> objects;
    ASSERT_EQ(q->GetObjects(objects.Put()), S_OK);
    std::vector<int32_t> classes;
    for (;;) {
        ComPtr<IGeoObject> o;
        uint32_t n = 0;
        if (objects->Next(1, o.Put(), &n) != S_OK) break;
        int32_t c = 0;
        o->GetClass(&c);
        classes.push_back(c);
    }
    EXPECT_EQ(std::count(classes.begin(), classes.end(), objclass::DEPARE), 0);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), objclass::WRECKS), 0);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), objclass::BOYLAT), 1);  // stopped in the first cell
    EXPECT_GT(filter->calls, 0);

    ASSERT_EQ(q->Close(), S_OK);
    EXPECT_EQ(q->Execute(), E_UNEXPECTED);
}

TEST_F(QueryTest, DataSetIteratorSelectsByCoverScaleAndProduct) {
    ComPtr<IGeoDataSetIterator> it;
    ASSERT_EQ(db_->GetDataSetIterator(it.Put()), S_OK);
    GeoCover cover = Around(58.9, 10.7, 0.01);
    ASSERT_EQ(it->SetCover(&cover, 0, 100000), S_OK);
    uint32_t count = 0;
    it->GetCount(&count);
    EXPECT_EQ(count, 2u);
    GUID ids[4];
    uint32_t fetched = 0;
    EXPECT_EQ(it->NextIds(4, ids, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    ComPtr<IGeoDataSetIterator> copy;
    ASSERT_EQ(it->Clone(copy.Put()), S_OK);
    EXPECT_EQ(copy->Reset(), S_OK);
    EXPECT_EQ(copy->Skip(5), S_FALSE);

    ComPtr<IGeoProperties> props;
    ASSERT_EQ(it.As(&props), S_OK);
    ASSERT_EQ(props->SetProperty(4, Variant::I4(183)), S_OK);  // tide data: none here
    it->GetCount(&count);
    EXPECT_EQ(count, 0u);
}

TEST_F(QueryTest, DictionaryNamesClassesAndCutsTextToTheBuffer) {
    ComPtr<IGeoDictionary> dict;
    ASSERT_EQ(db_->GetDictionary(dict.Put()), S_OK);
    int32_t count = 0;
    ASSERT_EQ(dict->GetClassCount(&count), S_OK);
    ASSERT_GT(count, 20);
    std::vector<int32_t> codes(static_cast<size_t>(count));
    int32_t fetched = 0;
    ASSERT_EQ(dict->GetClassCodes(count, codes.data(), &fetched), S_OK);
    EXPECT_EQ(fetched, count);
    char buf[10];
    ASSERT_EQ(dict->GetClassAcronym(159, sizeof buf, buf), S_OK);
    EXPECT_STREQ(buf, "WRECKS");
    char small[4];
    ASSERT_EQ(dict->GetClassName(17, sizeof small, small), S_OK);
    EXPECT_EQ(std::string(small).size(), 3u);
    EXPECT_EQ(dict->GetClassAcronym(9999, sizeof buf, buf), E_INVALIDARG);
    EXPECT_EQ(dict->GetClassAcronym(159, 0, buf), E_INVALIDARG);
    int32_t code = 0;
    ASSERT_EQ(dict->GetAttributeCode("VALSOU", &code), S_OK);
    EXPECT_EQ(code, 179);
}

}  // namespace
}  // namespace chartkernel
