#include <gtest/gtest.h>

#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

class Listener final : public ObjectBase<Listener, INotify> {
public:
    HRESULT OnNotify(int32_t code, int32_t) override {
        codes.push_back(code);
        return S_OK;
    }
    HRESULT OnNotify2(int32_t, int32_t) override { return S_OK; }
    std::vector<int32_t> codes;
};

// A converter that maps chart units to "pixels" by dividing by 1000.
class Converter final : public ObjectBase<Converter, IGeoPlaneConverter> {
public:
    HRESULT GeoToPlane(const GeoPoint& p, PlanePoint* out) override {
        *out = PlanePoint{p.lon / 1000.0, p.lat / 1000.0};
        return S_OK;
    }
    HRESULT PlaneToGeo(const PlanePoint& p, GeoPoint* out) override {
        *out = GeoPoint{static_cast<int32_t>(p.x * 1000), static_cast<int32_t>(p.y * 1000)};
        return S_OK;
    }
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetChartArea(dir_.path().string());
        ComPtr<IInstalledDatabases> installed;
        ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
        ASSERT_EQ(installed->Create("Svc"), S_OK);
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db_), S_OK);
        ASSERT_EQ(db_->Open(nullptr), S_OK);  // the only one is the default
        ASSERT_EQ(db_.As(&import_), S_OK);
    }
    void TearDown() override { SetChartArea(""); }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    ComPtr<IGeoDatabaseImport> import_;
};

TEST_F(ServicesTest, ImportAnnouncesTheUpdatingTopicToListenersUntilTheyLeave) {
    ComPtr<INotifyManager> manager;
    ASSERT_EQ(CreateInstance(CLSID_NotifyManager, &manager), S_OK);
    auto listener = Listener::Create();
    Variant topic = Variant::Text(UpdatingTopic("Svc"));
    ASSERT_EQ(manager->Subscribe(topic, static_cast<int32_t>(0x80000003u), listener.Get()), S_OK);
    ASSERT_EQ(import_->ImportCellData(testing::HarbourCell(), nullptr), S_OK);
    EXPECT_EQ(listener->codes, (std::vector<int32_t>{kNotifyUpdating, kNotifyUpdated}));
    ASSERT_EQ(manager->Unsubscribe(topic, listener.Get()), S_OK);
    ASSERT_EQ(import_->ImportCellData(testing::HarbourCell(), nullptr), S_OK);
    EXPECT_EQ(listener->codes.size(), 2u);
    EXPECT_EQ(manager->Subscribe(Variant::I4(1), 0, listener.Get()), E_INVALIDARG);
}

TEST_F(ServicesTest, UpdateListHasTwelveByteRecordsOfUpdatedCells) {
    CellData updated = testing::HarbourCell("NO5UPD01");
    updated.info.edition = 2;
    updated.info.update = 3;
    ASSERT_EQ(import_->ImportCellData(updated, nullptr), S_OK);
    ASSERT_EQ(import_->ImportCellData(testing::HarbourCell("NO5BASE1"), nullptr), S_OK);
    ComPtr<IUpdateListProvider> provider;
    ASSERT_EQ(CreateInstance(CLSID_UpdateListProvider, &provider), S_OK);
    Variant list;
    EXPECT_EQ(provider->GetList(&list), E_UNEXPECTED);
    ASSERT_EQ(provider->Attach(db_.Get()), S_OK);
    ASSERT_EQ(provider->GetList(&list), S_OK);
    ASSERT_EQ(list.Type(), VT_ARRAY | VT_UI1);
    const auto& b = list.ByteArray();
    ASSERT_EQ(b.size(), kUpdateListRecordSize);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 8), "NO5UPD01");
    EXPECT_EQ(b[8], 3);
    EXPECT_EQ(b[10], 2);
}

TEST_F(ServicesTest, ManualUpdateWrapperAnswersTheAttachedDatabase) {
    ComPtr<IManualUpdate> wrapper;
    ASSERT_EQ(CreateInstance(CLSID_ManualUpdate, &wrapper), S_OK);
    int32_t flags = -1;
    ASSERT_EQ(wrapper->GetFlags(&flags), S_OK);
    ASSERT_EQ(wrapper->SetFlags(flags | 4), S_OK);
    ComPtr<IGeoDatabase> through;
    EXPECT_EQ(wrapper.As(&through), E_NOINTERFACE);  // nothing attached yet
    ASSERT_EQ(wrapper->Attach(db_.Get(), 0), S_OK);
    ASSERT_EQ(wrapper.As(&through), S_OK);
    EXPECT_EQ(through.Get(), db_.Get());
    ASSERT_EQ(wrapper->Detach(), S_OK);
    ComPtr<IGeoDatabase> none;
    EXPECT_EQ(wrapper->GetDatabase(none.Put()), E_UNEXPECTED);

    // The companion reads cell properties of its database.
    ASSERT_EQ(import_->ImportCellData(testing::HarbourCell(), nullptr), S_OK);
    ComPtr<IUpdateCompanion> companion;
    ASSERT_EQ(CreateInstance(CLSID_UpdateCompanion, &companion), S_OK);
    ASSERT_EQ(companion->Attach(db_.Get()), S_OK);
    ComPtr<IGeoDatabaseCells> cells;
    ASSERT_EQ(companion.As(&cells), S_OK);
    Variant type;
    ASSERT_EQ(cells->GetCellProperty(DataSetIdFromCellName("NO5DEMO1"), dsprop::kCellType, &type), S_OK);
    EXPECT_EQ(type.Type(), VT_I4);
    EXPECT_EQ(type.IntegerValue(), 0);
}

TEST_F(ServicesTest, DataSetFilterRegionsAndDatabaseProperties) {
    ASSERT_EQ(import_->ImportCellData(testing::HarbourCell(), nullptr), S_OK);
    ComPtr<IGeoDataSet> ds;
    ASSERT_EQ(db_->GetDataSet(DataSetIdFromCellName("NO5DEMO1"), ds.Put()), S_OK);

    ComPtr<IGeoDataSetFilter> filter;
    ASSERT_EQ(CreateInstance(CLSID_GeoDataSetFilter, &filter), S_OK);
    ASSERT_EQ(filter->SetDatabaseName("Svc"), S_OK);
    int32_t pass = 0;
    ASSERT_EQ(filter->Check(ds.Get(), &pass), S_OK);
    EXPECT_EQ(pass, 1);
    ASSERT_EQ(filter->SetDatabaseName("Other"), S_OK);
    ASSERT_EQ(filter->Check(ds.Get(), &pass), S_OK);
    EXPECT_EQ(pass, 0);
    EXPECT_EQ(filter->SetDatabaseName("../x"), E_INVALIDARG);

    ComPtr<IDataSetRegions> regions;
    ASSERT_EQ(CreateInstance(CLSID_DataSetRegions, &regions), S_OK);
    ComPtr<IGeoDataSetIterator> it;
    ASSERT_EQ(db_->GetDataSetIterator(it.Put()), S_OK);
    auto converter = Converter::Create();
    ComPtr<IDataSetRegionList> list;
    ASSERT_EQ(regions->Calculate(it.Get(), converter.Get(), list.Put()), S_OK);
    ComPtr<IDataSetRegion> region;
    ASSERT_EQ(list->Next(region.Put()), S_OK);
    std::vector<std::vector<PlanePoint>> rings;
    ASSERT_EQ(region->GetRings(&rings), S_OK);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_DOUBLE_EQ(rings[0][0].x, deg2nrm(10.55) / 1000.0);

    ComPtr<IGeoProperties> props;
    ASSERT_EQ(QueryAs(db_.Get(), &props), S_OK);
    Variant extra;
    ASSERT_EQ(props->GetProperty(dbprop::kExtraScale, &extra), S_OK);
    uint32_t value = 9;
    ASSERT_TRUE(extra.ToUInt32(&value));
    EXPECT_EQ(value, 0u);
    ComPtr<ISupplementaryProducts> products;
    ASSERT_EQ(QueryAs(db_.Get(), &products), S_OK);
    int32_t codes[4], count = -1;
    ASSERT_EQ(products->ListCodes(4, codes, &count), S_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(ServicesTest, ObjectShapeInProjectionUnitsAndWhetherItFitsTheRectangle) {
    ASSERT_EQ(import_->ImportCellData(testing::HarbourCell(), nullptr), S_OK);
    ComPtr<IGeoObjectIterator> found;
    ASSERT_EQ(db_->FindObjectsAt(testing::Geo(testing::kWreckLat, testing::kWreckLon), 0, found.Put()), S_OK);
    ComPtr<IGeoObject> wreck, area;
    uint32_t n = 0;
    ASSERT_EQ(found->Next(1, wreck.Put(), &n), S_OK);
    ASSERT_EQ(found->Next(1, area.Put(), &n), S_OK);
    auto converter = Converter::Create();
    TMapMetrics shape;
    ASSERT_EQ(wreck->GetShape(converter.Get(), nullptr, &shape), S_OK);
    EXPECT_EQ(shape.kind, 1);
    ASSERT_EQ(shape.points.size(), 1u);
    EXPECT_DOUBLE_EQ(shape.points[0].x, deg2nrm(testing::kWreckLon) / 1000.0);
    PlaneRect around{shape.points[0].x - 1, shape.points[0].y - 1, shape.points[0].x + 1, shape.points[0].y + 1};
    EXPECT_EQ(wreck->GetShape(converter.Get(), &around, &shape), S_OK);
    EXPECT_EQ(area->GetShape(converter.Get(), &around, &shape), S_FALSE);  // the depth area reaches beyond
    EXPECT_EQ(shape.kind, 3);
    EXPECT_EQ(shape.partSizes, std::vector<uint32_t>{5});
    auto notAProjection = Listener::Create();
    EXPECT_EQ(wreck->GetShape(notAProjection.Get(), nullptr, &shape), E_NOINTERFACE);
}

// Made before main, so let go after everything made later, the chart area's
// own room among them: as a view kept in a static does, it sets the area
// back at the program's end. A room gone by then is written after it was
// freed (the sanitizer run reports it at this binary's exit).
struct SetsTheAreaAtTheEnd {
    ~SetsTheAreaAtTheEnd() { SetChartArea(""); }
} setsTheAreaAtTheEnd;

TEST(ChartArea, MayStillBeSetAtTheProgramsEnd) {
    const std::string longer = "/a/chart/area/named/longer/than/a/short/string/holds";
    SetChartArea(longer);
    EXPECT_EQ(ChartArea(), longer);
}

TEST(KernelFactory, UnknownClassesAndTheTideCalculators) {
    ComPtr<IGeoDatabase> db;
    GUID unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(CreateInstance(unknown, &db), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CreateInstance(CLSID_NotifyManager, &db), E_NOINTERFACE);
    EXPECT_EQ(CreateInstance(unknown, IGeoDatabase::kIID, nullptr), E_POINTER);

    ComPtr<ICMCLTidalHLW> tides;
    ASSERT_EQ(CreateInstance(CLSID_CMCLTides2, &tides), S_OK);
    ComPtr<ICMCLStreamCalculator> streams;
    ASSERT_EQ(CreateInstance(CLSID_CMCLTides2, &streams), S_OK);
    EXPECT_EQ(tides->SetHeightMode(1), S_OK);  // times in UTC
    EXPECT_EQ(tides->SetHighLowMode(1), S_OK);
    EXPECT_EQ(tides->SetDateTime(2026, 12, 12, 17.5), S_OK);
    EXPECT_EQ(tides->SetDateTime(2026, 13, 12, 17.5), E_INVALIDARG);
    double h = 0;
    EXPECT_EQ(tides->GetResult(&h), E_UNEXPECTED);  // no station yet
    EXPECT_FALSE(tides->LastError().empty());
}

}  // namespace
}  // namespace chartkernel
