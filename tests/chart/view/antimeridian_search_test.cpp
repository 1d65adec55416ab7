// Object search across 180 degrees on the generated cell that straddles the
// meridian: the wreck beyond it and the island west of it are found with the
// view centred on either side, and the cells under a point answer there.

#include <gtest/gtest.h>

#include "chart/view/object_search.h"
#include "tests/chart/view/view_fixture.h"
#include "support/demo_positions.h"

namespace viewtest {
namespace {

using namespace chartkernel;
using namespace s57demo::antimeridian;

GeoPoint Dateline(double x, double y) { return testsupport::DatelinePoint(x, y); }

TEST(AntimeridianRect, CentreOfARectangleAcross180) {
    const GeoPoint c = chart::view::RectCentre(GeoRect{deg2nrm(179.0), 0, deg2nrm(-179.0), 10});
    EXPECT_EQ(c.lon, deg2nrm(180.0));
    EXPECT_EQ(c.lat, 5);
    EXPECT_EQ(chart::view::RectCentre(GeoRect{deg2nrm(10.0), 0, deg2nrm(12.0), 0}).lon, deg2nrm(11.0));
}

class AntimeridianSearch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!chart_.Open(&why, PELVO_ANTIMERIDIAN_ENC_ROOT, 1)) GTEST_SKIP() << why;
    }
    void Start(chart::view::MapView& view, FakeWindow& window, const GeoPoint& centre) {
        ASSERT_EQ(view.Init(&window, chart::view::kMapViewMain), 1);
        chart::manager::TMapViewInitialValues values = DemoValues(20000);
        values.centreLat = centre.lat;
        values.centreLon = centre.lon;
        values.displayFlagC = 0;
        AttachView(view, chart_.db.Get(), values);
        ASSERT_TRUE(WaitFor([&] { return view.Renderer().SwapCount() >= 1; }));
        view.SetDisplayCategory(2);  // wrecks belong to "other"
        view.BeginUpdate();
        view.EndUpdate(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(WaitUntilSettled(view));
    }
    static bool Has(const std::vector<int32_t>& v, int32_t c) { return std::find(v.begin(), v.end(), c) != v.end(); }

    DemoDatabase chart_;
};

TEST_F(AntimeridianSearch, PicksOnBothSidesWithTheViewEitherSide) {
    struct Case {
        const char* what;
        double centreX;
    } const cases[] = {
        {"view centred west of 180", -700.0},
        {"view centred beyond 180", 700.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chart::view::MapView view;
        FakeWindow window(1000, 800);
        Start(view, window, Dateline(c.centreX, kWreckY));
        EXPECT_TRUE(Has(PickClasses(view, Dateline(kWreckX, kWreckY)), objclass::WRECKS));
        EXPECT_TRUE(Has(PickClasses(view, Dateline(kIslandX, 0)), objclass::LNDARE));
        std::vector<std::string> databases, cells;
        const GeoPoint wreck = Dateline(kWreckX, kWreckY);
        EXPECT_TRUE(view.GetCellsAt(wreck, &databases, &cells, false, false, false));
        EXPECT_EQ(cells, std::vector<std::string>{s57demo::kAntimeridianCellName});
        EXPECT_EQ(view.GetCompilationScaleAt(&wreck), 45000u);
    }
}

}  // namespace
}  // namespace viewtest
