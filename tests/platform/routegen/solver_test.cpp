// The stand-in service's computation: evaluation at the requested speeds
// with the loss in wind and waves, isochrone optimisation for the goals
// within the speed and wave limits.

#include <gtest/gtest.h>

#include "platform/routegen/forecast.h"
#include "platform/routegen/route_solver.h"
#include "weatherrouting/routing_time.h"

namespace {

using namespace routegen;

// A forecast of steady weather everywhere, and one with a storm in a box.
class SteadyForecast : public Forecast {
public:
    SteadyForecast(double windKn, double fromDeg, double waveM) : wind_(windKn), from_(fromDeg), wave_(waveM) {}
    WeatherSample At(double lat, double lon, double) const override {
        WeatherSample s;
        s.windSpeedKn = wind_;
        s.windDirDeg = s.waveDirDeg = from_;
        s.waveHeightM = wave_;
        if (stormBox && lat > 49.5 && lat < 50.5 && lon > -21 && lon < -19) {
            s.windSpeedKn = 55;
            s.waveHeightM = 9;
        }
        return s;
    }
    bool stormBox = false;

private:
    double wind_, from_, wave_;
};

SolverInput passage(Goal goal) {
    SolverInput in;
    in.departure = SWRouting::EncodeDateTime(2026, 12, 14, 6, 0, 0);
    in.routeSpeed = 15;
    in.goal = goal;
    in.minSpeed = 12;
    in.maxSpeed = 18;
    in.route = {{.lat = 50, .lon = -25}, {.lat = 50, .lon = -15, .stoppageHours = 0}};
    in.route.back().speedOptimisable = in.route.back().trackOptimisable = false;
    return in;
}

TEST(RouteSolver, EvaluationSailsTheLegsAtTheirSpeedsWithTheLossInHeadWeather) {
    SteadyForecast calm(0, 0, 0), headWind(30, 90, 3), tailWind(30, 270, 3);
    SolverInput in = passage(Goal::Evaluate);
    in.route.insert(in.route.begin() + 1, PlannedWaypoint{.lat = 50, .lon = -20, .speedSetting = 10, .stoppageHours = 2});
    const Solution s = Solve(in, calm);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_EQ(s.waypoints.size(), 3u);
    const SolvedWaypoint& first = s.waypoints[0];
    EXPECT_NEAR(first.performance.speedKn, 15.0, 1e-9);
    EXPECT_NEAR(first.legHours, first.legDistance / 15.0, 1e-9);
    // The second leg at its own 10 kn, after the two-hour stop.
    EXPECT_NEAR(s.waypoints[2].time - s.waypoints[1].time, (2 + s.waypoints[1].legDistance / 10.0) / 24.0, 1e-9);
    EXPECT_NEAR(s.totalDistance, first.legDistance + s.waypoints[1].legDistance, 1e-9);

    const Solution head = Solve(in, headWind), tail = Solve(in, tailWind);
    EXPECT_LT(head.waypoints[0].performance.speedKn, tail.waypoints[0].performance.speedKn);
    EXPECT_LT(tail.waypoints[0].performance.speedKn, 15.0);
    EXPECT_EQ(head.waypoints[0].weather.windSpeedKn, 30);
}

TEST(RouteSolver, OptimisationForEachGoal) {
    SteadyForecast f(15, 270, 2);
    const Solution fast = Solve(passage(Goal::ShortestTime), f);
    const Solution thrifty = Solve(passage(Goal::LowestFuel), f);
    ASSERT_TRUE(fast.ok && thrifty.ok);
    EXPECT_NEAR(fast.waypoints.front().speedSetting, 18, 1e-9);
    EXPECT_NEAR(thrifty.waypoints.front().speedSetting, 12, 1e-9);
    EXPECT_LT(fast.waypoints.back().time, thrifty.waypoints.back().time);
    EXPECT_LT(thrifty.totalFuel, fast.totalFuel);
    // In steady weather the best track is about the rhumb line.
    EXPECT_LT(fast.totalDistance, 386 * 1.02);
    EXPECT_GT(fast.waypoints.size(), 5u);  // the optimiser's own waypoints

    SolverInput arrive = passage(Goal::FixedArrival);
    arrive.targetArrival = arrive.departure + 1.2;  // 28.8 h for about 386 NM
    const Solution timed = Solve(arrive, f);
    ASSERT_TRUE(timed.ok);
    EXPECT_LE(timed.waypoints.back().time, arrive.targetArrival);
    EXPECT_GT(timed.waypoints.back().time, arrive.targetArrival - 0.1);

    SolverInput costly = passage(Goal::LowestCost);
    costly.dayCost = 1e6;  // time is all that counts
    costly.fuelCost = 1;
    EXPECT_NEAR(Solve(costly, f).waypoints.front().speedSetting, 18, 1e-9);
}

TEST(RouteSolver, WaveLimitGoesAroundAStormOrFails) {
    SteadyForecast f(10, 270, 2);
    f.stormBox = true;
    SolverInput in = passage(Goal::ShortestTime);
    in.maxWaveHeight = 6;
    const Solution around = Solve(in, f);
    ASSERT_TRUE(around.ok) << around.error;
    for (const SolvedWaypoint& w : around.waypoints) EXPECT_LE(w.weather.waveHeightM, 6) << w.lat << " " << w.lon;

    in.maxWaveHeight = 1;  // everywhere above
    const Solution none = Solve(in, f);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error.rfind("No route within the wave height limit", 0), 0u);
}

}  // namespace
