// WPL and RTE sentences assembled into the primary route.

#include <gtest/gtest.h>

#include <memory>

#include "platform/geodesy/geodesy.h"
#include "sensors/targets/received_route.h"
#include "target_fixture.h"

using namespace targets;
using targettest::WithChecksum;

struct ReceivedRoute : ::testing::Test {
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
    ReceivedRouteState state;
    RouteDefaults defaults{120, 50, 30};
    shell::geometry::TurnContext turns;
    bool changed = false;

    void Wpl(const char* lat, const char* ns, const char* lon, const char* ew, const char* name) {
        const std::string s = std::string("$GPWPL,") + lat + "," + ns + "," + lon + "," + ew + "," + name;
        HandleWPL(WithChecksum(s), *route);
    }
    void RunSeconds(int n, int32_t routeState = 0) {
        for (int i = 0; i < n; ++i) ReceivedRouteTick(state, routeState, *route, defaults, turns, changed);
    }
};

TEST_F(ReceivedRoute, ListOrderAndLegs) {
    Wpl("5730.000", "N", "01130.000", "E", "012");
    Wpl("5735.000", "N", "01130.000", "E", "013");
    Wpl("5735.000", "N", "01140.000", "E", "014");
    ASSERT_TRUE(HandleRTE("$GPRTE,1,1,c,0,012,013,014", state));
    EXPECT_EQ(state.delay, 5);
    RunSeconds(4);
    EXPECT_FALSE(changed);
    RunSeconds(1);
    ASSERT_TRUE(changed);
    EXPECT_EQ(route->count, 3);
    EXPECT_EQ(route->routeId, 65535);
    EXPECT_NEAR(nrm2deg(route->wp[1].lat), 57.0 + 35.0 / 60, 1e-6);
    EXPECT_NEAR(route->wp[0].legDistance, 5.0f, 0.05f);
    EXPECT_NEAR(route->wp[0].legCourse, 0.0f, 0.1f);
    EXPECT_NEAR(route->wp[1].legCourse, 90.0f, 0.2f);
    EXPECT_EQ(route->defaultSpeed, 120);
    EXPECT_EQ(route->wp[2].speed, 0);
}

TEST_F(ReceivedRoute, ReversedListCopiesTheOldRecords) {
    for (int n = 1; n <= 5; ++n) {
        char lat[16];
        std::snprintf(lat, sizeof lat, "57%02d.000", n);
        char name[8];
        std::snprintf(name, sizeof name, "%d", n);
        Wpl(lat, "N", "01130.000", "E", name);
    }
    HandleRTE("$GPRTE,1,1,c,0,5,3,1", state);
    RunSeconds(5);
    ASSERT_EQ(route->count, 3);
    EXPECT_NEAR(nrm2deg(route->wp[0].lat), 57.0 + 5.0 / 60, 1e-6);
    EXPECT_NEAR(nrm2deg(route->wp[1].lat), 57.0 + 3.0 / 60, 1e-6);
    EXPECT_NEAR(nrm2deg(route->wp[2].lat), 57.0 + 1.0 / 60, 1e-6);  // old waypoint 1, not the new slot 1
}

TEST_F(ReceivedRoute, ListEndsAndDelays) {
    HandleRTE("$GPRTE,1,1,c,0,7,500,8", state);
    RunSeconds(5);
    EXPECT_EQ(route->count, 1);
    // A route in use is never replaced.
    changed = false;
    HandleRTE("$GPRTE,1,1,c,0,7,8", state);
    RunSeconds(1, 1);
    EXPECT_EQ(state.delay, 0);
    RunSeconds(10);
    EXPECT_FALSE(changed);
    // Two RTE three seconds apart: one assembly five seconds after the second.
    HandleRTE("$GPRTE,1,1,c,0,7,8", state);
    RunSeconds(3);
    HandleRTE("$GPRTE,1,1,c,0,8,7", state);
    RunSeconds(4);
    EXPECT_FALSE(changed);
    RunSeconds(1);
    EXPECT_TRUE(changed);
    EXPECT_EQ(route->count, 2);
}

TEST_F(ReceivedRoute, WplRules) {
    Wpl("0000.000", "N", "01130.000", "E", "21");  // equator
    Wpl("5760.000", "N", "01130.000", "E", "22");  // minutes 60
    Wpl("8500.001", "N", "01130.000", "E", "23");  // beyond 85
    Wpl("5730.000", "N", "01130.000", "X", "24");
    Wpl("5730.000", "N", "01130.000", "E", "500");
    for (int n = 21; n <= 24; ++n) EXPECT_EQ(route->wp[n].lat, 0) << n;
    Wpl("5730.000", "S", "01130.000", "W", "25");
    EXPECT_NEAR(nrm2deg(route->wp[25].lat), -57.5, 1e-6);
    EXPECT_NEAR(nrm2deg(route->wp[25].lon), -11.5, 1e-6);
}
