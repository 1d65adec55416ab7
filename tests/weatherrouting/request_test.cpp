// Requests for the active route: the document for each goal, the
// waypoints, numbers that do not read, the UTF-16 file and the demo answers.

#include <gtest/gtest.h>

#include <memory>

#include "platform/geodesy/geodesy.h"
#include "support/temp_dir.h"
#include "weatherrouting/document_values.h"
#include "weatherrouting/request_composer.h"
#include "weatherrouting/routing_time.h"

namespace {

using namespace SWRouting;

std::unique_ptr<shell::R_typ> activeRoute(int count = 4) {
    auto r = std::make_unique<shell::R_typ>();
    r->routeId = 17;
    r->count = count;
    r->defaultSpeed = 145;
    for (int i = 0; i < count; ++i) {
        shell::WP_typ& w = r->wp[i];
        w.lat = deg2nrm(38.0 - i);
        w.lon = deg2nrm(-10.0 - i);
        w.legCourse = 225;
        w.legDistance = 75.5;
    }
    r->wp[1].legMode = 1;  // great circle
    r->wp[1].delay = 30;
    r->wp[1].speed = 120;
    r->wp[2].legMode = 2;  // left out of requests
    return r;
}

RequestInputs inputs(int goal) {
    RequestInputs in;
    in.page.optimizeFor = goal;
    in.routeName = "Lisbon - Madeira";
    in.departure = EncodeDateTime(2026, 12, 14, 8, 30, 0);
    in.targetArrival = EncodeDateTime(2026, 12, 17, 12, 0, 0);
    in.page.fuelCosts = "450,5";
    return in;
}

TEST(RoutingRequest, DocumentForEachGoal) {
    const auto route = activeRoute();
    struct Case {
        int goal;
        const char* type;
        bool settings, arrival, costs;
    } cases[] = {{0, "EvaluateRoute", false, false, false}, {1, "OptimizeRoute", true, true, false},
                 {2, "OptimizeRoute", true, false, false},  {3, "OptimizeRoute", true, false, false},
                 {4, "OptimizeRoute", true, true, true}};
    for (const Case& c : cases) {
        std::string error;
        auto request = ComposeRequest(route.get(), inputs(c.goal), "abc-1", &error);
        ASSERT_TRUE(request) << error;
        const std::string text = RequestText(*request);
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Request xmlns:xsi=", 0), 0u);
        EXPECT_NE(text.find(std::string("<requestType>") + c.type + "</requestType>"), std::string::npos) << c.goal;
        EXPECT_EQ(text.find("<optSettings>") != std::string::npos, c.settings) << c.goal;
        EXPECT_EQ(text.find("<TargetArrivalTime>2026-12-17T12:00:00</TargetArrivalTime>") != std::string::npos,
                  c.arrival)
            << c.goal;
        EXPECT_EQ(text.find("<HSFOCost>450.5</HSFOCost>") != std::string::npos, c.costs) << c.goal;
        if (c.goal == 4) {
            EXPECT_NE(text.find("<LSDOCost>450.5</LSDOCost><LSFOCost>450.5</LSFOCost>"), std::string::npos);
        }
        if (c.settings) {
            EXPECT_NE(text.find("<Accuracy>High</Accuracy>"), std::string::npos);
            EXPECT_NE(text.find("<MinSpeed>16.0</MinSpeed>"), std::string::npos);
            EXPECT_EQ(text.find("MaxWaveHeightConstraint"), std::string::npos);  // not ticked
        }
        EXPECT_NE(text.find("<ETD>2026-12-14T08:30:00</ETD><RouteId>Lisbon - Madeira</RouteId>"
                            "<RouteSpeedSetting>14.5</RouteSpeedSetting>"),
                  std::string::npos);
    }
}

TEST(RoutingRequest, WaypointsOfTheActiveRoute) {
    const auto route = activeRoute();
    std::string error;
    auto request = ComposeRequest(route.get(), inputs(2), "abc-1", &error);
    ASSERT_TRUE(request) << error;
    ASSERT_EQ(request->route->GetWaypointCount(), 3);  // the marked one is left out
    const Waypoint* first = request->route->GetWaypoint(0);
    EXPECT_EQ(first->LegIsSpeedOptimizable, kBooleanTrue);
    EXPECT_EQ(first->LegIsTrackOptimizable, kBooleanTrue);
    EXPECT_EQ(first->LegSpeedSetting, 0);
    EXPECT_EQ(first->WaypointType, kWaypointUser);
    EXPECT_NEAR(first->Lat, 38.0, 1e-6);
    const Waypoint* stop = request->route->GetWaypoint(1);
    EXPECT_EQ(stop->LegType, kLegGreatCircle);
    EXPECT_EQ(stop->WaypointType, kWaypointStop);
    EXPECT_EQ(stop->StoppageDuration, 0.5);
    EXPECT_EQ(stop->LegIsSpeedOptimizable, kBooleanFalse);
    EXPECT_NEAR(stop->LegSpeedSetting, 12.0, 1e-9);
    const Waypoint* last = request->route->GetWaypoint(2);
    EXPECT_EQ(last->LegIsSpeedOptimizable, kBooleanFalse);
    EXPECT_EQ(last->LegIsTrackOptimizable, kBooleanFalse);
    EXPECT_EQ(last->Time->nil, 1);
    EXPECT_NE(RequestText(*request).find("<Time xsi:nil=\"true\"></Time>"), std::string::npos);
}

TEST(RoutingRequest, RefusedCompositions) {
    const auto route = activeRoute();
    const auto single = activeRoute(1);
    auto unstored = activeRoute();
    unstored->routeId = 0;
    RequestInputs badDraught = inputs(0);
    badDraught.page.draught = "9;29";
    RequestInputs badCost = inputs(4);
    badCost.page.lateCosts = "many";
    RequestInputs noName = inputs(1);
    noName.routeName.clear();
    struct Case {
        const char* what;
        const shell::R_typ* route;
        RequestInputs in;
        std::string error;
    } cases[] = {
        {"one waypoint", single.get(), inputs(0), "The active route must be a stored route of at least two waypoints."},
        {"not stored", unstored.get(), inputs(0), "The active route must be a stored route of at least two waypoints."},
        {"no route", nullptr, inputs(0), "The active route must be a stored route of at least two waypoints."},
        {"draught", route.get(), badDraught, "The value of \"Mean draught (m)\" is not a number: \"9;29\""},
        {"late cost", route.get(), badCost, "The value of \"Late arr. cost /24hrs\" is not a number: \"many\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ComposeRequest(c.route, c.in, "abc-1", &error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    std::string error;
    auto named = ComposeRequest(route.get(), noName, "abc-1", &error);
    ASSERT_TRUE(named);
    EXPECT_EQ(std::string(named->route->RouteId).rfind("Route for optimization ", 0), 0u);
}

TEST(RoutingRequest, WrittenAsUtf16OrAnsweredFromTheDemoFolder) {
    testsupport::TempDir exchange, demo;
    const auto route = activeRoute();
    const SendResult sent = SendRoutingRequest(route.get(), inputs(3), exchange.path(), false, demo.path());
    ASSERT_TRUE(sent.ok) << sent.error;
    EXPECT_EQ(sent.requestFile.extension(), ".req");
    EXPECT_EQ(sent.requestFile.stem().string().size(), 36u);
    const std::string bytes = testsupport::TempDir::read(sent.requestFile);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE<\0?\0", 6));

    RequestInputs demoCase = inputs(0);
    demoCase.routeName = "My CASE1 eu-us voyage";
    EXPECT_EQ(DemoRequestId(demoCase.routeName, 0, "x"), "f41ec8c2-b982-4577-a872-1a89989773c0");
    EXPECT_EQ(DemoRequestId(demoCase.routeName, 2, "x"), "x");
    EXPECT_EQ(DemoRequestId("Europa - USA 4", 0, "x"), "x");
    demo.write("f41ec8c2-b982-4577-a872-1a89989773c0.prc", "copy");
    demo.write("f41ec8c2-b982-4577-a872-1a89989773c0.rsp", "answer");
    testsupport::TempDir demoExchange;
    const SendResult answered = SendRoutingRequest(route.get(), demoCase, demoExchange.path(), true, demo.path());
    ASSERT_TRUE(answered.ok);
    EXPECT_TRUE(answered.requestFile.empty());
    EXPECT_EQ(testsupport::TempDir::read(demoExchange.file("f41ec8c2-b982-4577-a872-1a89989773c0.rsp")), "answer");
    int requests = 0;
    for (const auto& e : std::filesystem::directory_iterator(demoExchange.path())) requests += e.path().extension() == ".req";
    EXPECT_EQ(requests, 0);
}

}  // namespace
