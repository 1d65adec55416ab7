// Whole routing documents: requests and responses built in code read back
// equal and print again byte for byte; the request keeps its prolog and
// namespace attribute; the factory makes every class in slot order; bad
// input gives the first error and never a crash or a hang.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "weatherrouting/documents/routing_fixtures.h"
#include "xmlbind/xmlbind_test_util.h"

namespace {

using namespace routingtest;

// Nothing but tags: no blank or line break between them.
bool compact(const std::string& text, size_t from) {
    for (size_t i = text.find('>', from); i != std::string::npos; i = text.find('>', i + 1))
        if (i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\n' || text[i + 1] == '\r')) return false;
    return true;
}

const char* const kTwoWaypointRequest =
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
    "<Request xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
    "<requestID>{9A1C5E20-7B1D-4C11-9E0B-3D6F2A4B8C01}</requestID><requestType>OptimizeRoute</requestType>"
    "<route><ETD>2026-12-13T06:00:00Z</ETD><RouteId>Lisbon-Dakar</RouteId>"
    "<RouteSpeedSetting>14.5</RouteSpeedSetting><Waypoints>"
    "<Waypoint><Lat>0.0</Lat><LegCourse>0.0</LegCourse><LegDistance>12.25</LegDistance>"
    "<LegIsSpeedOptimizable>true</LegIsSpeedOptimizable><LegIsTrackOptimizable>true</LegIsTrackOptimizable>"
    "<LegType>RL</LegType><Lon>0.0</Lon><Name>WP 0</Name><StoppageDuration>0.0</StoppageDuration>"
    "<Time>2026-12-13T06:00:00Z</Time><WaypointType>User</WaypointType></Waypoint>"
    "<Waypoint><Lat>-9.75</Lat><LegCourse>45.5</LegCourse><LegDistance>13.25</LegDistance>"
    "<LegIsSpeedOptimizable>true</LegIsSpeedOptimizable><LegIsTrackOptimizable>false</LegIsTrackOptimizable>"
    "<LegSpeedSetting>14.5</LegSpeedSetting><LegType>Transit</LegType><Lon>5.125</Lon>"
    "<Name>WP 1 &lt;Pilot &amp; &quot;Tug&quot;&gt;</Name><StoppageDuration>2.5</StoppageDuration>"
    "<Time xsi:nil=\"true\"></Time><WaypointType>User</WaypointType></Waypoint></Waypoints></route>"
    "<basicLoadingCondition><Displacement>85000.0</Displacement><Lcg>120.5</Lcg><MeanDraught>11.25</MeanDraught>"
    "<NoOfContainersInStack>6.0</NoOfContainersInStack><TPI>75.5</TPI><Trim>0.0</Trim></basicLoadingCondition>"
    "<optSettings><Accuracy>Normal</Accuracy><Costs><DayCost>25000.0</DayCost>"
    "<EarlyArrivalCost>1000.0</EarlyArrivalCost><GasCost>0.0</GasCost><HSDOCost>650.0</HSDOCost>"
    "<HSFOCost>450.0</HSFOCost><LSDOCost>700.0</LSDOCost><LSFOCost>520.0</LSFOCost>"
    "<LateArrivalCost>5000.0</LateArrivalCost></Costs><GeographicSpread>Narrow</GeographicSpread>"
    "<MaxSpeed>18.0</MaxSpeed><MaxWaveHeightConstraint>6.5</MaxWaveHeightConstraint><MinSpeed>8.0</MinSpeed>"
    "<Priority>LowestTotalCost</Priority><TargetArrivalTime>2026-12-20T12:00:00Z</TargetArrivalTime>"
    "</optSettings></Request>";

TEST(RoutingDocuments, RequestBuiltAsTheClientBuildsItPrintsAsExpectedAndReadsBack) {
    auto request = makeRequest(2);
    const std::string text = printed(*request);
    EXPECT_EQ(text, kTwoWaypointRequest);

    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    std::unique_ptr<Request> back(g_swRoutingAcceptor.AcceptRequest(&ctx));
    ASSERT_TRUE(back) << ctx.ErrorMessage();
    EXPECT_STREQ(back->Prolog, "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n");
    EXPECT_STREQ(back->xmlns_xsi, "http://www.w3.org/2001/XMLSchema-instance");
    ASSERT_TRUE(back->route);
    ASSERT_EQ(back->route->GetWaypointCount(), 2);
    const Waypoint* first = back->route->GetWaypoint(0);
    EXPECT_EQ(first->Lat, 0.0);
    EXPECT_EQ(first->LegCourse, 0.0);
    const Waypoint* second = back->route->GetWaypoint(1);
    EXPECT_STREQ(second->Name, "WP 1 <Pilot & \"Tug\">");
    EXPECT_EQ(second->Time->nil, 1);
    EXPECT_EQ(second->Time->value, nullptr);
    EXPECT_EQ(back->basicLoadingCondition->HasNoOfContainersInStack, 1);
    EXPECT_EQ(back->optSettings->Costs->LateArrivalCost, 5000.0);
    EXPECT_EQ(printed(*back), text);
}

// Round trips of requests and responses of every size the client meets:
// read back, print again byte for byte, copy whole.
TEST(RoutingDocuments, DocumentsRoundTripAndCopyWhole) {
    struct Case {
        const char* what;
        std::unique_ptr<xmlbind::xmlBBase> document;
    };
    std::vector<Case> cases;
    for (int n : {2, 3, 50, 500}) {
        cases.push_back({"request", makeRequest(n)});
        cases.push_back({"evaluated response", makeResponse(n)});
    }
    cases.push_back({"request to evaluate", makeRequest(5, 1)});
    cases.push_back({"failed response", makeResponse(0, 4)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = printed(*c.document);
        EXPECT_TRUE(compact(text, text.find("<R"))) << "white space between tags";
        std::string error;
        auto back = readDocument(text, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->classId, c.document->classId);
        EXPECT_EQ(printed(*back), text);

        std::unique_ptr<xmlbind::xmlBBase> copy(c.document->DeepClone(nullptr));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->classId, c.document->classId);
        EXPECT_EQ(printed(*copy), text);
    }
}

TEST(RoutingDocuments, ResponseContentSurvivesTheRoundTrip) {
    auto response = makeResponse(3);
    auto back = readDocument(printed(*response));
    ASSERT_TRUE(back);
    const auto* r = static_cast<const Response*>(back.get());
    EXPECT_EQ(r->status, 3);
    EXPECT_EQ(r->requestType, 2);
    const EvaluatedRoute* route = r->evaluatedRoute;
    ASSERT_TRUE(route);
    ASSERT_EQ(route->GetWaypointCount(), 3);
    EXPECT_EQ(route->HasTotalDistance, 1);
    EXPECT_EQ(route->HasTotalFuelConsumptionGas, 1);  // present though zero
    EXPECT_EQ(route->TotalFuelConsumptionGas, 0.0);
    EXPECT_EQ(route->HasAverageShaftPower, 0);  // a value without its flag is not written
    EXPECT_EQ(route->AverageShaftPower, 0.0);

    const PerformanceWaypoint* first = route->GetWaypoint(0);
    EXPECT_EQ(first->Lat, 0.0);
    EXPECT_EQ(first->LegPerformance->GasRate, 0.0);
    EXPECT_EQ(first->LegWeather->HasPrecipitation, 1);
    const PerformanceWaypoint* third = route->GetWaypoint(2);
    EXPECT_EQ(third->HasStoppageDuration, 1);
    EXPECT_EQ(third->StoppageDurationHours, 1.5);
    EXPECT_EQ(third->LegDistance, 0.0);

    const Dynamics* dynamics = first->LegDynamics;
    ASSERT_TRUE(dynamics);
    EXPECT_EQ(dynamics->GetAccelerationCount(), 2);
    EXPECT_EQ(dynamics->GetAdviceSpeedCount(), 2);
    EXPECT_EQ(dynamics->GirderVerticalBendingMoments->GetMomentCount(), 2);
    EXPECT_EQ(dynamics->DynamicStabilities->SyncRolling->Value, 1);
    EXPECT_STREQ(static_cast<LngTankSloshing*>(dynamics->LngTankSloshings->At(0))->TankId, "Tank 1 & 2");
}

TEST(RoutingDocuments, FailedCalculationCarriesItsMessage) {
    const std::string text =
        "<Response><responseID>R</responseID><requestID>Q</requestID><requestType>EvaluateRoute</requestType>"
        "<status>CompletedWithError</status><ticketID>T</ticketID>"
        "<errorMessage> Land &lt;ahead&gt; </errorMessage></Response>";
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    std::unique_ptr<Response> r(g_swRoutingAcceptor.AcceptResponse(&ctx));
    ASSERT_TRUE(r) << ctx.ErrorMessage();
    EXPECT_EQ(r->status, 4);
    EXPECT_STREQ(r->errorMessage, " Land <ahead> ");
    EXPECT_EQ(r->evaluatedRoute, nullptr);
    EXPECT_EQ(printed(*r), text);
}

TEST(RoutingDocuments, RequestKeepsItsPrologAndNamespace) {
    const std::string body =
        "<Request xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' other=\"x\"><requestID/>"
        "<requestType/><route><ETD/><RouteSpeedSetting>1</RouteSpeedSetting></route></Request>";
    const std::string prolog = "<?xml version=\"1.0\"?>\n<!-- written by the client -->\n  ";
    for (bool dispatch : {false, true}) {
        SCOPED_TRACE(dispatch ? "AcceptDocument" : "AcceptRequest");
        xmlbind::xmlBStringContext ctx;
        ctx.AppendText((prolog + body).c_str());
        std::unique_ptr<xmlbind::xmlBBase> root(dispatch ? g_swRoutingAcceptor.AcceptDocument(&ctx)
                                                : g_swRoutingAcceptor.AcceptRequest(&ctx));
        ASSERT_TRUE(root) << ctx.ErrorMessage();
        const auto* r = static_cast<const Request*>(root.get());
        EXPECT_EQ(std::string(r->Prolog), prolog);
        EXPECT_EQ(printed(*r), prolog +
                                   "<Request xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><requestID>"
                                   "</requestID><requestType></requestType><route><ETD></ETD>"
                                   "<RouteSpeedSetting>1.0</RouteSpeedSetting></route></Request>");
    }
    // A response keeps nothing of what stood before it.
    auto response = readDocument("<?xml version=\"1.0\"?>\n" + printed(*makeResponse(0, 4)));
    ASSERT_TRUE(response);
    EXPECT_EQ(printed(*response).rfind("<Response>", 0), 0u);
}

TEST(RoutingDocuments, FactoryMakesEveryClassInSlotOrder) {
    SWRoutingFactory& f = factory();
    std::vector<xmlbind::xmlBBase* (*)(SWRoutingFactory&)> makers = {
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewRoute(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewWaypoint(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewNillable_Value(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewBasicLoadingCondition(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewTicket(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewTicketStatus(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewOptimizerSettings(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewOptimizerExplicitCosts(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewExtendedLoadingCondition(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewLngTankFill(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewSectionWeight(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewVesselPosition(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewDynStabCriteria(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewEvaluatedRoute(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewPerformanceWaypoint(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewDynamics(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewAcceleration(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewDoubleMetric(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewArrayOfDoubleType(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewDynamicStability(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewBoolMetric(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewArrayOfBooleanType(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewEffectiveHeelAngle(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewGirderBendingMoment(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewBendingMoment(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewLngTankSloshing(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewRelativeMotion(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewBodyMotion(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewPerformance(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewWeather(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewRequest(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewResponse(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewLegTypeEnum(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewWaypointTypeEnum(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewCalculationStatusEnum(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewOptimizerAccuracyEnum(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewOptimizerGeographicSpreadEnum(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewOptimizerPriorityEnum(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.NewRequestTypeEnum(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.Newboolean_element(nullptr); },
        [](SWRoutingFactory& f) -> xmlbind::xmlBBase* { return f.Newsw_double(nullptr); },
    };
    ASSERT_EQ(makers.size(), 41u);
    for (size_t slot = 0; slot < makers.size(); ++slot) {
        SCOPED_TRACE(slot);
        std::unique_ptr<xmlbind::xmlBBase> a(makers[slot](f)), b(makers[slot](f));
        ASSERT_TRUE(a && b);
        EXPECT_NE(a.get(), b.get());
        EXPECT_EQ(a->classId, 7801 + static_cast<int>(slot));
        EXPECT_EQ(a->parent, nullptr);
        // A copy without a target is a new element of the same class.
        std::unique_ptr<xmlbind::xmlBBase> copy(a->DeepClone(nullptr));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->classId, a->classId);
        EXPECT_EQ(printed(*copy), printed(*a));
    }
}

// Broken documents: the first error, never a crash or a hang. A half-built
// tree is freed (the sanitizer run shows no leak).
TEST(RoutingDocuments, BadInputGivesTheFirstError) {
    const std::string good = printed(*makeResponse(2));
    // Every truncation of a real response is refused.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        std::string error;
        EXPECT_FALSE(readDocument(good.substr(0, cut), &error)) << cut;
        EXPECT_FALSE(error.empty()) << cut;
    }

    std::string nested = "<Response><responseID>";
    for (int i = 0; i < 10000; ++i) nested += "<a>";

    struct Case {
        std::string text, message;
    };
    const std::string head =
        "<Response><responseID>R</responseID><requestID>Q</requestID><requestType>EvaluateRoute</requestType>";
    const std::vector<Case> cases = {
        {"", "Unexpected end of file"},
        {"\x01\x9f\xff<\x80garbage", "Other character expected (196)"},
        {"Response", "Other character expected (197)"},
        {nested, "String expected: </responseID>\n"},
        // Children out of their order: requestID before responseID.
        {"<Response><requestID>Q</requestID><responseID>R</responseID></Response>", "String expected: <responseID\n"},
        {head + "<ticketID>T</ticketID><status>Idle</status></Response>", "String expected: <status\n"},
        {head + "<status>Completed</status><ticketID>T</ticketID></Response>", "String expected: </status>\n"},
        {head + "<status>CompletedWithWarning</status>", "Other character expected (113)"},
        {"<Response/>", "Char expected: >\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        xmlbind::xmlBStringContext ctx;
        ctx.AppendText(c.text.c_str());
        EXPECT_EQ(g_swRoutingAcceptor.AcceptDocument(&ctx), nullptr);
        EXPECT_EQ(xmlbtest::messageOf(ctx, c.text), c.message);
    }

    // Numbers with huge exponents read without hanging.
    for (const char* number : {"1e999999999", "1e-999999999", "-7e2147483647", "9999999999999999999999999e99"}) {
        SCOPED_TRACE(number);
        xmlbind::xmlBStringContext ctx;
        const std::string text = std::string("<double>") + number + "</double>";
        ctx.AppendText(text.c_str());
        ASSERT_TRUE(ctx.MatchString("<double"));
        std::unique_ptr<sw_double> d(g_swRoutingAcceptor.Acceptsw_doubleElement(&ctx, nullptr, 0));
        ASSERT_TRUE(d) << ctx.ErrorMessage();
    }
}

}  // namespace
