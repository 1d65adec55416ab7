// Legs with no ENC under them, or under a part of them, are found; legs that
// lie wholly on ENCs are not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "routemonitor/route_enc_coverage.h"
#include "routemonitor/route_fixture.h"

namespace routemonitor {
namespace {

using testing::At;
using testing::MakeZigZag;
using testing::Offset;

TEST(LegsWithoutEnc, FindsTheLegsAndPartsOfLegsOffTheCharts) {
    shell::R_typ route;
    MakeZigZag(route);  // 20 NM east, 20 NM north, 20 NM east from 60N 5E
    const shell::ChartPoint wp1{route.wp[1].lon, route.wp[1].lat};
    const shell::ChartPoint wp2{route.wp[2].lon, route.wp[2].lat};
    // A mile without a chart in the middle of the second leg.
    const shell::ChartPoint gapSouth = Offset(wp1, 0, 9.5), gapNorth = Offset(wp1, 0, 10.5);
    struct {
        const char* what;
        std::function<bool(const shell::ChartPoint&)> encAt;
        std::vector<int> legs;
    } cases[] = {
        {"all on ENCs", [](const shell::ChartPoint&) { return true; }, {}},
        {"no ENC loaded", [](const shell::ChartPoint&) { return false; }, {0, 1, 2}},
        {"the charts end halfway along the first leg",
         [&](const shell::ChartPoint& p) { return p.lon >= Offset(At(60.0, 5.0), 90, 10).lon; },
         {0}},
        {"a mile without a chart inside the second leg",
         [&](const shell::ChartPoint& p) {
             return !(std::abs(p.lon - wp1.lon) < 1000 && p.lat > gapSouth.lat && p.lat < gapNorth.lat);
         },
         {1}},
        {"only the last waypoint off the charts",
         [&](const shell::ChartPoint& p) { return p.lon <= wp2.lon + 1000; },
         {2}},
    };
    for (const auto& c : cases) EXPECT_EQ(LegsWithoutEnc(route, c.encAt), c.legs) << c.what;

    // No question is asked without a route, or without a way to ask.
    shell::R_typ single;
    MakeZigZag(single);
    single.count = 1;
    EXPECT_TRUE(LegsWithoutEnc(single, [](const shell::ChartPoint&) { return false; }).empty());
    EXPECT_TRUE(LegsWithoutEnc(route, nullptr).empty());
}

}  // namespace
}  // namespace routemonitor
