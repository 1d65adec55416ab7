// Chart cells, usage bands and compilation scale: the band-list rules as
// tables, then the queries over the demo set (an approach cell AA4PELV1,
// band 4 at 1:45,000, around a harbour cell AA5PELV1, band 5 at 1:12,000).

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tests/chart/view/view_fixture.h"

using namespace chart::view;

namespace viewtest {
namespace {

using namespace chartkernel;

TMapViewScaleLevel Level(int32_t band, uint32_t scale, bool enc, bool hasData = true, bool primary = false) {
    TMapViewScaleLevel l;
    l.band = band;
    l.scale = scale;
    l.enc = enc;
    l.hasData = hasData;
    l.primary = primary;
    return l;
}

std::vector<std::pair<int32_t, uint32_t>> Kept(std::vector<TMapViewScaleLevel> in) {
    std::vector<TMapViewScaleLevel> out;
    AppendReducedScaleLevels(std::move(in), &out);
    std::vector<std::pair<int32_t, uint32_t>> kept;
    for (const auto& l : out) {
        EXPECT_EQ(l.removed, 0);
        kept.emplace_back(l.band, l.scale);
    }
    return kept;
}

TEST(BandList, ReductionKeepsTheUsefulEntryOfEachBand) {
    using Kept_t = std::vector<std::pair<int32_t, uint32_t>>;
    struct Case {
        const char* what;
        std::vector<TMapViewScaleLevel> in;
        Kept_t kept;
    };
    const Case cases[] = {
        {"ENC beats a more detailed non-ENC", {Level(5, 22000, true), Level(5, 12000, false)}, Kept_t{{5, 22000}}},
        {"the more detailed ENC stays", {Level(5, 22000, true), Level(5, 12000, true)}, Kept_t{{5, 12000}}},
        {"equal ENC scales both stay", {Level(5, 12000, true), Level(5, 12000, true)}, Kept_t{{5, 12000}, {5, 12000}}},
        {"no data beside data goes", {Level(4, 45000, true, false), Level(4, 50000, true, true)}, Kept_t{{4, 50000}}},
        {"alone without data stays", {Level(4, 45000, true, false)}, Kept_t{{4, 45000}}},
        {"other bands do not compete", {Level(4, 45000, false), Level(5, 12000, true)}, Kept_t{{4, 45000}, {5, 12000}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Kept(c.in), c.kept) << c.what;
}

TEST(BandList, OrderIsBandScaleThenEncThenPrimary) {
    std::vector<TMapViewScaleLevel> v{Level(4, 22000, false),
                                      Level(4, 12000, false),
                                      Level(3, 90000, false),
                                      Level(5, 8000, true),
                                      Level(5, 8000, false),
                                      Level(6, 4000, false, true, true),
                                      Level(6, 4000, false, true, false)};
    std::sort(v.begin(), v.end(), TMapViewScaleLevelLess());
    EXPECT_EQ(v[0].band, 3);
    EXPECT_EQ(v[1].scale, 12000u);
    EXPECT_EQ(v[2].scale, 22000u);
    EXPECT_EQ(v[3].enc, 0);  // on equal band and scale the non-ENC entry first
    EXPECT_EQ(v[4].enc, 1);
    EXPECT_EQ(v[5].primary, 0);
    EXPECT_EQ(v[6].primary, 1);
    // A strict weak order: never both ways, also where ENC and primary disagree.
    const TMapViewScaleLevel encPlain = Level(5, 8000, true), primaryNonEnc = Level(5, 8000, false, true, true);
    TMapViewScaleLevelLess less;
    EXPECT_FALSE(less(encPlain, primaryNonEnc) && less(primaryNonEnc, encPlain));
    EXPECT_FALSE(less(encPlain, encPlain));
}

TEST(BandList, EncHeaderAndDatabaseNames) {
    struct Case {
        int32_t marker, producer;
        bool enc;
    } const cases[] = {{0, 1810, true}, {0, 3000, false}, {0, 3011, false}, {0, 0xFFFF, false},
                       {0, -1, false},  {1, 1810, false}, {0, 3002, true}};
    for (const Case& c : cases) EXPECT_EQ(IsEncDatasetHeader(c.marker, c.producer), c.enc) << c.producer;
    EXPECT_TRUE(IsBandProductChartDatabase("World"));
    EXPECT_TRUE(IsBandProductChartDatabase("Professional+"));
    EXPECT_FALSE(IsBandProductChartDatabase("ENC+"));
    EXPECT_TRUE(IsBandPrimaryDatabase("(S63-49)"));
    EXPECT_TRUE(IsBandPrimaryDatabase("JeppesenPRIMAR"));
    EXPECT_FALSE(IsBandPrimaryDatabase("(S63-4"));
}

TEST(BandList, QueryScaleMovesTowardsCloseDetailedData) {
    const std::vector<TMapViewScaleLevel> demo{Level(4, 45000, true), Level(5, 12000, true)};
    // 1:20,000: 12,000 is 1.67 times away, 45,000 2.25 times: query at 1:12,000.
    EXPECT_EQ(QueryScaleForLevels(demo, 20000, 20000, 16666), 12000u);
    // 1:35,000: 45,000 is closer than 12,000: unchanged.
    EXPECT_EQ(QueryScaleForLevels(demo, 35000, 35000, 29166), 29166u);
    // 1:100,000: the next detailed data is 2.2 times away and nothing is larger.
    EXPECT_EQ(QueryScaleForLevels(demo, 100000, 100000, 83333), 45000u);
    EXPECT_EQ(QueryScaleForLevels({}, 20000, 20000, 16666), 16666u);
}

// ---- over the demo set --------------------------------------------------------------

class DemoCells : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!demo_.Open(&why)) GTEST_SKIP() << why;
    }
    void Start(MapView& view, double scale) {
        ASSERT_EQ(view.Init(&window_, kMapViewMain), 1);
        AttachView(view, demo_.db.Get(), DemoValues(scale));
        Settle(view);
    }
    static void Settle(MapView& view) { ASSERT_TRUE(WaitUntilSettled(view)); }
    static void Rescale(MapView& view, double scale) {
        view.SetScale(scale, 0);
        Settle(view);
    }

    DemoDatabase demo_;
    FakeWindow window_{800, 600};
};

const GeoPoint kHarbour = DegPoint(58.9, 10.7);           // both cells
const GeoPoint kApproach = DegPoint(58.9, 10.7 + 0.087);  // approach cell only
const GeoPoint kOpenSea = DegPoint(58.9, 11.5);           // no cell

// One cell on the screen shown beyond its compilation scale: the scale state
// says overscaled (the indication the scale panels show), and the chart
// carries no overscale pattern, which only marks the overscaled part where
// cells of several scales show.
TEST_F(DemoCells, OneCellBeyondItsScaleIsIndicatedWithoutThePattern) {
    MapView view;
    Start(view, 20000);
    Rescale(view, 3000);
    const auto list = view.Renderer().FrontDisplayList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Items().dataSets().size(), 1u) << "only the harbour cell shows";
    EXPECT_EQ(view.GetScaleStateOnScreen(), 1);
    for (const chartkernel::DisplayItem& item : list->Items().items())
        EXPECT_NE(item.pattern, chartkernel::AreaPattern::Vertical);
    view.UnInit();
}

TEST_F(DemoCells, CellsAndBandsAtAPoint) {
    MapView view;
    Start(view, 20000);
    std::vector<std::string> databases, cells;
    ASSERT_TRUE(view.GetCellsAt(kHarbour, &databases, &cells, false, false, false));
    EXPECT_EQ(databases, std::vector<std::string>{"Demo"});
    EXPECT_EQ(cells, std::vector<std::string>{"AA5PELV1"});
    cells.clear();
    ASSERT_TRUE(view.GetCellsAt(kApproach, &databases, &cells, false, false, false));
    EXPECT_EQ(cells, std::vector<std::string>{"AA4PELV1"});
    cells.clear();
    EXPECT_FALSE(view.GetCellsAt(kOpenSea, &databases, &cells, false, false, false));
    EXPECT_FALSE(view.GetCellsAt(kHarbour, &databases, &cells, false, false, true)) << "Demo has no bracketed name";

    std::vector<TMapViewScaleLevel> bands;
    ASSERT_TRUE(view.GetChartBandsAtUncached(&bands, 0, &kHarbour));
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].band, 4);
    EXPECT_EQ(bands[0].scale, 45000u);
    EXPECT_EQ(bands[1].band, 5);
    EXPECT_EQ(bands[1].scale, 12000u);
    for (const auto& b : bands) {
        EXPECT_EQ(b.enc, 1);
        EXPECT_EQ(b.hasData, 1);
        EXPECT_EQ(b.productChart, 0);
    }
    bands.clear();
    ASSERT_TRUE(view.GetChartBandsAtUncached(&bands, 0, &kApproach));
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].band, 4);
    bands.clear();
    EXPECT_FALSE(view.GetChartBandsAtUncached(&bands, 0, &kOpenSea));
    EXPECT_TRUE(bands.empty());

    // The drawing pass filled the band cache at the view centre (inside both cells).
    EXPECT_EQ(view.BandCache().size(), 2u);
    std::vector<TMapViewScaleLevel> cached{Level(1, 1, false)};
    ASSERT_TRUE(view.GetChartBandsAt(&cached, 0, nullptr));
    EXPECT_EQ(cached.size(), 2u) << "the cache replaces the list";
    view.SetAttached(false);
    bands.clear();
    EXPECT_FALSE(view.GetChartBandsAtUncached(&bands, 0, &kHarbour)) << "not ready";
    view.SetAttached(true);
    view.UnInit();
}

TEST_F(DemoCells, BandCacheFollowsTheOwnShipWhenItPicksTheChart) {
    MapView view;
    Start(view, 20000);
    const GeoPoint ship = DegPoint(58.9, 10.645);  // on screen, west of the harbour cell
    ASSERT_EQ(view.Dangers().SetOwnShip(ship.lon, ship.lat, 90, 5, 1, 0), 0);
    Settle(view);
    std::vector<TMapViewScaleLevel> cache = view.BandCache();
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache[0].band, 4);
    std::vector<TMapViewScaleLevel> bands;
    ASSERT_TRUE(view.GetChartBandsAt(&bands, 0, &ship));
    EXPECT_EQ(bands.size(), 1u) << "answered from the cache made at the ship";
    // Without the chart choice the pass takes the view centre again.
    ASSERT_EQ(view.Dangers().SetOwnShip(ship.lon, ship.lat, 90, 5, 0, 0), 0);
    Settle(view);
    EXPECT_EQ(view.BandCache().size(), 2u);
    view.UnInit();
}

TEST_F(DemoCells, BestAndCompilationScales) {
    MapView view;
    Start(view, 20000);
    EXPECT_EQ(view.GetBestScaleAt(&kHarbour, 0), 12000u);
    EXPECT_EQ(view.GetBestScaleAt(&kApproach, 0), 45000u);
    EXPECT_EQ(view.GetBestScaleAt(&kOpenSea, 0), 0u);
    EXPECT_EQ(view.GetCompilationScaleAt(nullptr), 12000u);  // centre lies in the harbour cell
    EXPECT_EQ(view.GetCompilationScaleAt(&kOpenSea), 20000u) << "open sea answers the view's scale";

    EXPECT_TRUE(view.HasEncAt(nullptr));
    EXPECT_FALSE(view.HasEncAt(&kOpenSea));
    EXPECT_TRUE(view.EncAvailableAt(&kApproach));
    EXPECT_FALSE(view.EncAvailableAt(&kOpenSea));
    EXPECT_FALSE(view.IsBestCellFlaggedAt(kHarbour));

    int32_t previous = 7;
    Rescale(view, 10000);
    EXPECT_EQ(view.GetScaleStateAt(nullptr, &previous), 1);
    EXPECT_EQ(previous, 1);
    Rescale(view, 12000);
    EXPECT_EQ(view.GetScaleStateAt(nullptr, &previous), 1) << "at the chart's scale the state holds";
    EXPECT_EQ(view.GetScaleStateAt(&kOpenSea, &previous), 1);
    Rescale(view, 50000);
    EXPECT_EQ(view.GetScaleStateAt(nullptr, &previous), -1);
    EXPECT_EQ(previous, -1);
    EXPECT_EQ(view.QueryAuxValue(), 0);
    EXPECT_EQ(view.GetScaleStateOnScreen(), -1) << "both cells shown at a smaller scale than their own";
    Rescale(view, 20000);
    EXPECT_EQ(view.GetScaleStateOnScreen(), 1) << "the approach cell is shown overscaled";

    // Setting the view to the chart's scale.
    EXPECT_EQ(view.SetBestScaleAt(0, nullptr), 12000u);
    view.SetScale(30000, 5000);
    EXPECT_EQ(view.SetCompilationScaleAt(nullptr), 12000u);
    EXPECT_EQ(view.State().Position().dataScale, 0u) << "a data scale is reset";
    view.UnInit();
}

TEST_F(DemoCells, SetViewTakesTheChartScaleForItsSpecialScales) {
    MapView view;
    Start(view, 30000);
    double s = 0;
    int32_t lon = 0, lat = 0;
    view.GetView(nullptr, &lon, &lat, nullptr, nullptr);
    view.SetView(DBL_MAX, lon, lat, 0, 0);
    view.GetView(&s, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(s, 12000.0) << "the most detailed chart at the centre";
    EXPECT_EQ(view.State().Position().dataScale, 0u);
    view.SetView(0, lon, lat, 0, 0);
    view.GetView(&s, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(s, 12000.0);

    // Over open sea there is no chart: the scale stays instead of falling to 1:25.
    view.SetView(40000, kOpenSea.lon, kOpenSea.lat, 0, 0);
    view.SetView(DBL_MAX, kOpenSea.lon, kOpenSea.lat, 0, 0);
    view.GetView(&s, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(s, 40000.0);
    view.SetView(0, kOpenSea.lon, kOpenSea.lat, 0, 0);
    view.GetView(&s, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(s, 40000.0);
    view.UnInit();
}

}  // namespace
}  // namespace viewtest
