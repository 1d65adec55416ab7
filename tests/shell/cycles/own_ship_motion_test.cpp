// The own-ship update's arithmetic: reference position, vector turn, drift.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shell/cycles/own_ship_motion.h"

namespace {

using cycles::DriftEstimate;
using cycles::ReferenceInput;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double MilesBetween(const GeoPoint& a, const GeoPoint& b) {
    double d = 0;
    InvPosComputation(a, b, &d, nullptr);
    return d;
}

TEST(OwnShipGate, EveryEighthTickWithDataEveryEleventhWithout) {
    const auto runs = [](bool newData) {
        cycles::OwnShipGate gate;
        gate.counter = 0;
        std::vector<int> ticks;
        for (int i = 1; i <= 30; ++i)
            if (gate.Tick(newData, true)) ticks.push_back(i);
        return ticks;
    };
    EXPECT_EQ(runs(true), (std::vector<int>{1, 9, 17, 25}));
    EXPECT_EQ(runs(false), (std::vector<int>{3, 14, 25}));
    cycles::OwnShipGate none;
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(none.Tick(true, false));
}

// The equator and the prime meridian are positions like any other: the
// antenna offset moves the reference position there too.
TEST(ReferencePosition, TheEquatorIsAPosition) {
    for (const double lon : {0.0, 5.0}) {
        ReferenceInput in;
        in.lon = lon;
        in.lat = 0.0;
        in.displayHeading = 0;
        in.antenna = {20 / 1852.0, 0.0};  // 20 m forward
        const auto p = cycles::ReferencePosition(in);
        ASSERT_TRUE(p) << lon;
        EXPECT_EQ(p->predicted, (GeoPoint{deg2nrm(lon), 0}));
        EXPECT_GT(p->reference.lat, 0) << "moved north along the heading";
        EXPECT_NEAR(MilesBetween(p->predicted, p->reference) * 1852.0, 20.0, 0.01);
    }
}

TEST(ReferencePosition, NoPositionOrNoNumberGivesNothing) {
    ReferenceInput none;
    none.lat = 90.0;
    EXPECT_FALSE(cycles::ReferencePosition(none));
    ReferenceInput broken;
    broken.lat = 59.0;
    broken.displayHeading = static_cast<float>(kNaN);
    EXPECT_FALSE(cycles::ReferencePosition(broken));
}

TEST(ReferencePosition, LatencyPredictionOnlyAboveOneKnot) {
    const struct {
        float sog;
        bool longPrediction;
        double metres;
    } cases[] = {{1.0f, false, 0.0},
                 {1.1f, false, 1.1 * 0.5 / 3600 * 1852},
                 {10.0f, false, 10 * 0.5 / 3600 * 1852},
                 {10.0f, true, 10 * 1.5 / 3600 * 1852}};
    for (const auto& c : cases) {
        ReferenceInput in;
        in.lon = 10.0;
        in.lat = 59.0;
        in.sog = c.sog;
        in.displayHeading = 90;
        in.longPrediction = c.longPrediction;
        const auto p = cycles::ReferencePosition(in);
        ASSERT_TRUE(p);
        EXPECT_NEAR(MilesBetween(GeoPoint{deg2nrm(10.0), deg2nrm(59.0)}, p->predicted) * 1852.0, c.metres, 0.02)
            << c.sog << " kn";
        EXPECT_EQ(p->reference, p->predicted) << "no antenna offset";
    }
}

TEST(VectorTurn, ScaledByTheLookAheadAndLimited) {
    EXPECT_DOUBLE_EQ(*cycles::VectorTurn(100, 30), 25.0);
    EXPECT_DOUBLE_EQ(*cycles::VectorTurn(100, 600), 45.0);   // counts as 60 s, limited
    EXPECT_DOUBLE_EQ(*cycles::VectorTurn(-100, -1), -45.0);  // below 0 counts as 60 s
    EXPECT_FALSE(cycles::VectorTurn(std::numeric_limits<float>::quiet_NaN(), 30));
}

TEST(DriftEstimate, CurrentFromWaterAndGroundVectors) {
    DriftEstimate drift;
    // Heading north at 10 kn through the water, making 10 kn east over the
    // ground: 14.1 kn of current setting south-east.
    auto r = drift.Step(10, 10, 0, 90);
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(drift.History()[0], std::sqrt(200.0), 1e-9);
    EXPECT_NEAR(r.speed, std::sqrt(200.0) / DriftEstimate::kHistory, 1e-9);  // mean over the history
    EXPECT_NEAR(r.set, 135.0, 1e-9);
    // The mirrored case sets south-west, within 0..360.
    DriftEstimate other;
    EXPECT_NEAR(other.Step(10, 10, 0, 270).set, 225.0, 1e-9);
}

TEST(DriftEstimate, NoCurrentWhenTheVectorsAgree) {
    DriftEstimate drift;
    drift.Step(10, 10, 0, 90);
    const auto r = drift.Step(10, 10, 45, 45);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.speed, 0.0);
    EXPECT_EQ(r.set, 0.0);
}

// An input that is not a number is reported, and leaves the estimate as it
// was instead of pushing a 0 into the history.
TEST(DriftEstimate, ANumberThatIsNoneIsReportedNotZero) {
    DriftEstimate drift;
    const auto before = drift.Step(10, 10, 0, 90);
    const auto history = drift.History();
    for (const auto& in : {std::array{kNaN, 10.0, 0.0, 90.0}, std::array{10.0, kNaN, 0.0, 90.0},
                           std::array{10.0, 10.0, kNaN, 90.0}, std::array{10.0, 10.0, 0.0, kNaN}}) {
        const auto r = drift.Step(in[0], in[1], in[2], in[3]);
        EXPECT_FALSE(r.valid);
        EXPECT_EQ(r.speed, before.speed);
        EXPECT_EQ(r.set, before.set);
    }
    EXPECT_EQ(drift.History(), history);
}

}  // namespace
