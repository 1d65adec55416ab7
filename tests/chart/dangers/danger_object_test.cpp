#include <algorithm>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include "chart/dangers/danger_object.h"
#include "chart/dangers/zone_danger_objects.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/chartkernel/chart_kernel.h"
#include "support/temp_dir.h"

using namespace chart::dangers;

namespace {

using chartkernel::ComPtr;

TDangerObject Record(uint8_t lastByte, int32_t leg, int32_t piece, uint8_t flag0 = 0, uint8_t flag2 = 0) {
    TDangerObject r;
    r.guid.Data4[7] = lastByte;
    r.leg = leg;
    r.piece = piece;
    r.flags[0] = flag0;
    r.flags[2] = flag2;
    return r;
}

TEST(DangerRecords, OrderingsAndEquality) {
    EXPECT_FALSE(DangerObjectEqual(Record(1, 0, 1), Record(2, 0, 1)));
    EXPECT_TRUE(DangerObjectEqual(Record(1, 0, 1), Record(1, 0, 1)));
    EXPECT_TRUE(DangerObjectLess(Record(1, 5, 5), Record(2, 0, 0)));  // GUID first
    EXPECT_TRUE(DangerObjectLess(Record(1, 0, 5), Record(1, 1, 0)));
    // Route order: leg, piece, records outside the danger classes first, areas first.
    EXPECT_TRUE(RouteDangerLess(Record(9, 0, 1), Record(1, 1, 0)));
    EXPECT_TRUE(RouteDangerLess(Record(9, 0, 1, 1), Record(1, 0, 1, 0)));
    EXPECT_TRUE(RouteDangerLess(Record(9, 0, 1, 0, 1), Record(1, 0, 1, 0, 0)));
    EXPECT_NE(CheckFailureMarkerGuid(), CheckTooManyMarkerGuid());
}

// A data set that answers only its properties 257 and 261 (absent: E_FAIL).
class StatusDataSet final : public chartkernel::ObjectBase<StatusDataSet, chartkernel::IGeoDataSet> {
public:
    StatusDataSet(std::optional<chartkernel::Variant> p257, std::optional<chartkernel::Variant> p261)
        : p257_(std::move(p257)), p261_(std::move(p261)) {}
    chartkernel::HRESULT GetProperty(int32_t id, chartkernel::Variant* out) override {
        const auto& v = id == 257 ? p257_ : id == 261 ? p261_ : std::optional<chartkernel::Variant>{};
        if (!v) return chartkernel::E_FAIL;
        *out = *v;
        return chartkernel::S_OK;
    }
    chartkernel::HRESULT GetDatabase(chartkernel::IGeoDatabase**) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetName(std::string*) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetId(chartkernel::GUID*) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetCompilationScale(uint32_t*) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetUsageBand(int32_t*) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetEdition(uint32_t*, uint32_t*) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetCover(GeoRect*) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetHeader(std::vector<uint8_t>*) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetObjectCount(uint32_t*) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetCoverageParts(chartkernel::IGeoObjectIterator**) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetObjectById(const chartkernel::GUID&, chartkernel::IGeoObject**) override {
        return chartkernel::E_NOTIMPL;
    }
    chartkernel::HRESULT GetObjects(chartkernel::IGeoObjectIterator**) override { return chartkernel::E_NOTIMPL; }
    chartkernel::HRESULT GetCellData(chartkernel::CellDataPtr*) override { return chartkernel::E_NOTIMPL; }

private:
    std::optional<chartkernel::Variant> p257_, p261_;
};

TEST(DangerRecords, StatusMarkOfADataSet) {
    using chartkernel::Variant;
    struct Case {
        std::optional<Variant> p257, p261;
        bool marked;
    };
    const Case cases[] = {
        {Variant::I4(2), std::nullopt, true},
        {Variant::I4(3), Variant::I4(-1), true},
        {Variant::I4(1), Variant::I4(-1), false},
        // 257 without the bit still leaves 261 to mark the cell.
        {Variant::I4(0), Variant::I4(4), true},
        {std::nullopt, Variant::I4(0), true},
        {std::nullopt, Variant::I4(-1), false},
        {Variant::Text("2"), Variant::Text("4"), false},
        {std::nullopt, std::nullopt, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto ds = StatusDataSet::Create(cases[i].p257, cases[i].p261);
        EXPECT_EQ(ObjectHasStatusProperty(ds.Get()), cases[i].marked) << "case " << i;
    }
    EXPECT_FALSE(ObjectHasStatusProperty(nullptr));
}

TEST(DangerRecords, ClearanceFilterAndClassSets) {
    struct Case {
        const char* text;
        int32_t height;
        bool room;
    } cases[] = {
        {"-25", 20, true},   {"-25", 30, false}, {"-12", 12, false},
        {"-25.5", 0, false}, {"5.2", 0, false},  {"", 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ClearanceLeavesRoom(c.text, c.height), c.room) << c.text << " " << c.height;
    EXPECT_TRUE(IsDangerObjectClass(112));
    EXPECT_FALSE(IsDangerPointClass(112));
    EXPECT_TRUE(IsDangerPointClass(159));
    EXPECT_FALSE(IsDangerObjectClass(42));
    for (int32_t c = 0; c < 400; ++c) {
        if (IsDangerPointClass(c)) { EXPECT_TRUE(IsDangerObjectClass(c)) << c; }
    }
}

class FormatDangerTest : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace chartkernel;
        SetChartArea(dir_.path().string());
        ComPtr<IInstalledDatabases> installed;
        ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
        ASSERT_EQ(installed->Create("(S57-T)"), S_OK);
        ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db_), S_OK);
        ASSERT_EQ(db_->Open("(S57-T)"), S_OK);
        CellData cell = chartkernel::testing::HarbourCell();
        Feature bridge = chartkernel::testing::PointAt(objclass::BRIDGE, "BRIDGE", 58.86, 10.70);
        bridge.attributes = {chartkernel::testing::RealAttr(attr::VERCSA, 20.0),
                             chartkernel::testing::RealAttr(attr::VERCLR, 25.0)};
        cell.features.push_back(bridge);
        Feature old = chartkernel::testing::PointAt(objclass::OBSTRN, "OBSTRN", 58.87, 10.71);
        old.attributes = {chartkernel::testing::TextAttr(attr::DATEND, "20000101"),
                          chartkernel::testing::TextAttr(attr::DATSTA, "29991231")};
        cell.features.push_back(old);
        ComPtr<IGeoDatabaseImport> import;
        ASSERT_EQ(db_.As(&import), S_OK);
        ASSERT_EQ(import->ImportCellData(cell, nullptr), S_OK);
    }
    void TearDown() override { chartkernel::SetChartArea(""); }

    TDangerObject Format(int32_t cls) {
        ComPtr<chartkernel::IGeoDataSet> ds;
        EXPECT_EQ(db_->GetDataSet(chartkernel::DataSetIdFromCellName("NO5DEMO1"), ds.Put()), chartkernel::S_OK);
        ComPtr<chartkernel::IGeoObjectIterator> it;
        ds->GetObjects(it.Put());
        for (;;) {
            ComPtr<chartkernel::IGeoObject> o;
            uint32_t n = 0;
            if (it->Next(1, o.Put(), &n) != chartkernel::S_OK) break;
            int32_t c = 0;
            o->GetClass(&c);
            if (c != cls) continue;
            goGUID ref{db_, {}};
            o->GetGuid(&ref.guid);
            TDangerObject r;
            FormatDanger(&r, ref);
            return r;
        }
        ADD_FAILURE() << "no object of class " << cls;
        return {};
    }

    testsupport::TempDir dir_;
    ComPtr<chartkernel::IGeoDatabase> db_;
};

TEST_F(FormatDangerTest, TextsFlagsAndValidity) {
    const TDangerObject wreck = Format(159);
    EXPECT_EQ(wreck.valueText, "4.5");
    EXPECT_EQ(wreck.flags[1], 1);
    EXPECT_EQ(wreck.flags[7], 1);
    EXPECT_EQ(wreck.name, "(S57-T)");

    const TDangerObject depth = Format(42);
    EXPECT_TRUE(depth.valueText == "0 to 5" || depth.valueText == "10 to 20" || depth.valueText == "20 to 50")
        << depth.valueText;
    EXPECT_EQ(depth.flags[2], 1);

    EXPECT_EQ(Format(11).valueText, "-20");  // VERCSA before VERCLR

    const TDangerObject old = Format(86);
    EXPECT_EQ(old.flags[3], 1);
    EXPECT_EQ(old.flags[4], 1);
}

}  // namespace
