#include "shell/geometry/route_geometry.h"

#include "route_fixture.h"

#include <gtest/gtest.h>

using namespace shell::geometry;

namespace {

using namespace routefixture;

TEST(StepAlongRhumb, WalksInStepsToTheEnd) {
    const shell::ChartPoint s = Deg(0, 10), e = Along(s, 60, 50);
    shell::ChartPoint p = s, q = e;
    double d = 0, b = 0;
    ASSERT_TRUE(StepAlongRhumb(s, e, &p, &d, 20, &b, &q));
    EXPECT_NEAR(d, 50, 1e-4);
    EXPECT_NEAR(rad2deg(b), 60, 1e-4);
    EXPECT_NEAR(Distance(s, q), 20, 1e-4);
    ASSERT_TRUE(StepAlongRhumb(s, e, &p, &d, 20, &b, &q));
    EXPECT_NEAR(Distance(s, p), 20, 1e-4);
    EXPECT_NEAR(Distance(s, q), 40, 1e-4);
    EXPECT_FALSE(StepAlongRhumb(s, e, &p, &d, 20, &b, &q));  // the last, shorter piece
    EXPECT_EQ(q, e);
    EXPECT_EQ(d, 0.0);
    EXPECT_NEAR(Distance(p, e), 10, 1e-4);
    EXPECT_FALSE(StepAlongRhumb(s, e, &p, &d, 20, &b, &q));  // finished
}

TEST(StepAlongRhumb, StepLongerThanTheLegOrNotAdvancing) {
    const shell::ChartPoint s = Deg(0, 0), e = Along(s, 90, 5);
    shell::ChartPoint p = s, q = e;
    double d = 1;
    EXPECT_FALSE(StepAlongRhumb(s, e, &p, &d, 20, nullptr, &q));
    EXPECT_EQ(d, 0.0);
    EXPECT_FALSE(StepAlongRhumb(s, e, &p, &d, 0, nullptr, &q));
    EXPECT_FALSE(StepAlongRhumb(s, e, &p, &d, -3, nullptr, &q));
}

TEST(SplitRhumbLeg, PieceNearTheReference) {
    const shell::ChartPoint s = Deg(5, 40);
    struct Case {
        const char* what;
        double legNm;
        double refAlong;
        double refAbeam;
        double startNm, endNm;
    };
    const Case cases[] = {
        {"short leg is whole", 19.9, 10, 0, 0, 19.9},
        {"reference beyond the end: last short piece", 45, 60, 0, 40, 45},
        {"reference at the start", 45, 0, 1, 0, 20},
        {"reference beside the middle piece", 65, 30, 2, 20, 40},
    };
    for (const auto& c : cases) {
        const shell::ChartPoint e = Along(s, 30, c.legNm);
        const shell::ChartPoint ref = Along(Along(s, 30, c.refAlong), 120, c.refAbeam);
        shell::ChartPoint a, b;
        SplitRhumbLeg(s, e, &a, nullptr, ref, &b);
        EXPECT_NEAR(Distance(s, a), c.startNm, 1e-4) << c.what;
        EXPECT_NEAR(Distance(s, b), c.endNm, 1e-4) << c.what;
    }
}

TEST(SplitRhumbLeg, CacheKeepsThePieceUntilTheReferenceMovesOn) {
    const shell::ChartPoint s = Deg(-30, -20), e = Along(s, 200, 100);
    RhumbPieceCache cache;
    shell::ChartPoint a, b;
    SplitRhumbLeg(s, e, &a, &cache, Along(s, 200, 25), &b);
    EXPECT_EQ(cache.legStart, s);
    EXPECT_EQ(cache.legEnd, e);
    EXPECT_EQ(cache.pieceStart, a);
    EXPECT_EQ(cache.pieceEnd, b);
    EXPECT_NEAR(Distance(s, a), 20, 1e-4);

    // A little further on the same piece stays.
    SplitRhumbLeg(s, e, &a, &cache, Along(s, 200, 29), &b);
    EXPECT_NEAR(Distance(s, a), 20, 1e-4);
    // Well into the next piece the walk moves on.
    SplitRhumbLeg(s, e, &a, &cache, Along(s, 200, 55), &b);
    EXPECT_NEAR(Distance(s, a), 40, 1e-4);
    EXPECT_NEAR(Distance(s, b), 60, 1e-4);
    // Another leg does not use the cached piece.
    const shell::ChartPoint e2 = Along(s, 0, 10);
    SplitRhumbLeg(s, e2, &a, &cache, Along(s, 200, 55), &b);
    EXPECT_EQ(a, s);
    EXPECT_EQ(b, e2);
}

}  // namespace
