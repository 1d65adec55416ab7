// The 41 element classes: parse, print, copy and destroy each; the first
// error with its place; unordered groups; empty-element tags; presence
// flags; element names given by the parent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "weatherrouting/documents/routing_fixtures.h"
#include "xmlbind/xmlbind_test_util.h"

namespace {

using namespace routingtest;

using Accept = std::function<xmlbind::xmlBBase*(xmlbind::xmlBContext*, const char*, int)>;

template <class T>
Accept accept(T* (SWRoutingAcceptor_::*op)(xmlbind::xmlBContext*, const char*, int)) {
    return [op](xmlbind::xmlBContext* ctx, const char* closeTag, int length) -> xmlbind::xmlBBase* {
        return (g_swRoutingAcceptor.*op)(ctx, closeTag, length);
    };
}

struct Slot {
    const char* element;  // the default element name
    Accept accept;
};

// The per-class acceptors in slot order.
const std::vector<Slot>& slots() {
    using A = SWRoutingAcceptor_;
    static const std::vector<Slot> table = {
        {"route", accept(&A::AcceptRouteElement)},
        {"Waypoint", accept(&A::AcceptWaypointElement)},
        {"Nillable_Value", accept(&A::AcceptNillable_ValueElement)},
        {"basicLoadingCondition", accept(&A::AcceptBasicLoadingConditionElement)},
        {"Ticket", accept(&A::AcceptTicketElement)},
        {"Status", accept(&A::AcceptTicketStatusElement)},
        {"optSettings", accept(&A::AcceptOptimizerSettingsElement)},
        {"Costs", accept(&A::AcceptOptimizerExplicitCostsElement)},
        {"extendedLoadingCondition", accept(&A::AcceptExtendedLoadingConditionElement)},
        {"LngTankFill", accept(&A::AcceptLngTankFillElement)},
        {"SectionWeight", accept(&A::AcceptSectionWeightElement)},
        {"VesselPosition", accept(&A::AcceptVesselPositionElement)},
        {"DynStabCriteria", accept(&A::AcceptDynStabCriteriaElement)},
        {"evaluatedRoute", accept(&A::AcceptEvaluatedRouteElement)},
        {"PerformanceWaypoint", accept(&A::AcceptPerformanceWaypointElement)},
        {"LegDynamics", accept(&A::AcceptDynamicsElement)},
        {"Acceleration", accept(&A::AcceptAccelerationElement)},
        {"DoubleMetric", accept(&A::AcceptDoubleMetricElement)},
        {"ArrayOfDouble", accept(&A::AcceptArrayOfDoubleTypeElement)},
        {"DynamicStabilities", accept(&A::AcceptDynamicStabilityElement)},
        {"BoolMetric", accept(&A::AcceptBoolMetricElement)},
        {"ArrayOfBoolean", accept(&A::AcceptArrayOfBooleanTypeElement)},
        {"EffectiveHeelAngle", accept(&A::AcceptEffectiveHeelAngleElement)},
        {"GirderVerticalBendingMoments", accept(&A::AcceptGirderBendingMomentElement)},
        {"BendingMoment", accept(&A::AcceptBendingMomentElement)},
        {"LngTankSloshing", accept(&A::AcceptLngTankSloshingElement)},
        {"RelativeMotions", accept(&A::AcceptRelativeMotionElement)},
        {"RigidBodyMotions", accept(&A::AcceptBodyMotionElement)},
        {"LegPerformance", accept(&A::AcceptPerformanceElement)},
        {"LegWeather", accept(&A::AcceptWeatherElement)},
        {"Request", accept(&A::AcceptRequestElement)},
        {"Response", accept(&A::AcceptResponseElement)},
        {"LegTypeEnum", accept(&A::AcceptLegTypeEnumElement)},
        {"WaypointTypeEnum", accept(&A::AcceptWaypointTypeEnumElement)},
        {"CalculationStatusEnum", accept(&A::AcceptCalculationStatusEnumElement)},
        {"OptimizerAccuracyEnum", accept(&A::AcceptOptimizerAccuracyEnumElement)},
        {"OptimizerGeographicSpreadEnum", accept(&A::AcceptOptimizerGeographicSpreadEnumElement)},
        {"OptimizerPriorityEnum", accept(&A::AcceptOptimizerPriorityEnumElement)},
        {"RequestTypeEnum", accept(&A::AcceptRequestTypeEnumElement)},
        {"boolean", accept(&A::Acceptboolean_elementElement)},
        {"double", accept(&A::Acceptsw_doubleElement)},
    };
    return table;
}

struct Read {
    std::unique_ptr<xmlbind::xmlBBase> element;
    std::string message;  // the first error without its excerpt, "" when read
};

// Reads one element of the class in slot as its parent does: "<" and the
// name are taken, the acceptor reads the rest.
Read read(int slot, const std::string& text, const char* closeTag = nullptr) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    size_t name = text.find_first_of(" />", 1);
    EXPECT_TRUE(ctx.MatchString(text.substr(0, name).c_str()));
    Read r;
    r.element.reset(slots()[slot].accept(&ctx, closeTag, closeTag ? static_cast<int>(std::strlen(closeTag)) : 0));
    if (ctx.ErrorFlag()) r.message = xmlbtest::messageOf(ctx, text);
    EXPECT_EQ(!r.element, ctx.ErrorFlag() != 0) << "an element is returned exactly when no error is recorded";
    return r;
}

const char* const kPerformanceWaypoint =
    "<PerformanceWaypoint><Lat>1.0</Lat><LegCourse>2.0</LegCourse><LegDistance>3.0</LegDistance>"
    "<LegDurationHours>4.0</LegDurationHours><LegIsSpeedOptimizable>TRUE</LegIsSpeedOptimizable>"
    "<LegIsTrackOptimizable>FALSE</LegIsTrackOptimizable><LegSpeedSetting>5.0</LegSpeedSetting>"
    "<LegType>Transit</LegType><Lon>6.0</Lon><Time>t</Time><WaypointType>Perf</WaypointType></PerformanceWaypoint>";

const char* const kPerformance =
    "<LegPerformance><DORate>1.0</DORate><EnergyConsumption>2.0</EnergyConsumption><FORate>3.0</FORate>"
    "<GasRate>0.0</GasRate><NBogRate>5.0</NBogRate><PropellerRPM>6.0</PropellerRPM><Speed>7.0</Speed>"
    "</LegPerformance>";

const char* const kWeather =
    "<LegWeather><AirPressure>1013.0</AirPressure><OceanCurrentDir>1.0</OceanCurrentDir>"
    "<OceanCurrentSpeed>2.0</OceanCurrentSpeed><Precipitation/><SeaSurfaceTemperature>0.0</SeaSurfaceTemperature>"
    "<SwellDir>4.0</SwellDir><SwellHeight>5.0</SwellHeight><SwellMeanPeriod>6.0</SwellMeanPeriod>"
    "<TotalSignWaveHeight>7.0</TotalSignWaveHeight><WindDir>8.0</WindDir><WindSpeed>9.0</WindSpeed>"
    "<WindWaveDir>10.0</WindWaveDir><WindWaveHeight>11.0</WindWaveHeight>"
    "<WindWaveMeanPeriod>12.0</WindWaveMeanPeriod></LegWeather>";

// One text per class in slot order, each in the form the class prints:
// read, printed again, copied and deleted.
TEST(RoutingElements, EveryClassReadsPrintsAndCopiesItself) {
    const std::vector<std::string> texts = {
        "<route><ETD>2024-01-02T03:04:05</ETD><RouteSpeedSetting>12.5</RouteSpeedSetting></route>",
        "<Waypoint><Lat>1.5</Lat><LegCourse>0.0</LegCourse><LegDistance>2.0</LegDistance>"
        "<LegIsSpeedOptimizable>false</LegIsSpeedOptimizable><LegIsTrackOptimizable>true</LegIsTrackOptimizable>"
        "<LegType>GC</LegType><Lon>0.0</Lon><Name> A </Name><StoppageDuration>0.0</StoppageDuration>"
        "<Time xsi:nil=\"true\"></Time><WaypointType>Stop</WaypointType></Waypoint>",
        "<Nillable_Value>x &amp; y</Nillable_Value>",
        "<basicLoadingCondition><Displacement>1.0</Displacement><Lcg>2.0</Lcg><MeanDraught>3.0</MeanDraught>"
        "<TPI>4.0</TPI><Trim>0.0</Trim></basicLoadingCondition>",
        "<Ticket><Id>T1</Id><Status><EstimatedSecsRemaining>-5</EstimatedSecsRemaining><Status>Running</Status>"
        "</Status></Ticket>",
        "<Status><EstimatedSecsRemaining>0</EstimatedSecsRemaining><Status></Status></Status>",
        "<optSettings><IsNaturalBoilOffFree>TRUE</IsNaturalBoilOffFree><Priority>FixedTargetArrivalTime</Priority>"
        "</optSettings>",
        "<Costs><DayCost>1.0</DayCost><EarlyArrivalCost>2.0</EarlyArrivalCost><GasCost>3.0</GasCost>"
        "<HSDOCost>4.0</HSDOCost><HSFOCost>5.0</HSFOCost><LSDOCost>6.0</LSDOCost><LSFOCost>7.0</LSFOCost>"
        "<LateArrivalCost>0.0</LateArrivalCost></Costs>",
        "<extendedLoadingCondition><GM>1.5</GM><GMFreeSurfaceCorr>0.25</GMFreeSurfaceCorr><LngTankFillLevels>"
        "<LngTankFill><LngFillLevel>0.0</LngFillLevel><TankId>A</TankId></LngTankFill></LngTankFillLevels>"
        "<VCG>9.0</VCG><WeightDistribution><SectionWeight><R>1.0</R><RelWeight>2.0</RelWeight><VCG>3.0</VCG>"
        "<X>4.0</X></SectionWeight></WeightDistribution></extendedLoadingCondition>",
        "<LngTankFill><LngFillLevel>98.5</LngFillLevel></LngTankFill>",
        "<SectionWeight><R>0.0</R><RelWeight>0.0</RelWeight><VCG>0.0</VCG><X>0.0</X></SectionWeight>",
        "<VesselPosition><X>1.0</X><Y>-2.0</Y><Z>0.0</Z></VesselPosition>",
        "<DynStabCriteria><WaveHeight>4.5</WaveHeight></DynStabCriteria>",
        "<evaluatedRoute><RouteId>R</RouteId><TotalDistance>0.0</TotalDistance><AverageSpeed>12.0</AverageSpeed>"
        "</evaluatedRoute>",
        kPerformanceWaypoint,
        "<LegDynamics><AdviceSpeeds><double>1.0</double></AdviceSpeeds><RigidBodyMotions><Heave><Value>0.5</Value>"
        "</Heave></RigidBodyMotions></LegDynamics>",
        "<Acceleration><Longitudinal><Value>1.5</Value></Longitudinal><Position>12.0</Position></Acceleration>",
        "<DoubleMetric><Advice><ArrayOfDouble><double>1.0</double><double>0.0</double></ArrayOfDouble></Advice>"
        "<Value>0.0</Value></DoubleMetric>",
        "<ArrayOfDouble><double>-25.0</double></ArrayOfDouble>",
        "<DynamicStabilities><SurfAndBroach><Value>TRUE</Value></SurfAndBroach></DynamicStabilities>",
        "<BoolMetric><Advice><ArrayOfBoolean><boolean>FALSE</boolean></ArrayOfBoolean></Advice><Value>FALSE</Value>"
        "</BoolMetric>",
        "<ArrayOfBoolean><boolean>TRUE</boolean><boolean>FALSE</boolean></ArrayOfBoolean>",
        "<EffectiveHeelAngle><Position>0.0</Position></EffectiveHeelAngle>",
        "<GirderVerticalBendingMoments><MaxMoment><Coordinate>1.0</Coordinate></MaxMoment><Moments><BendingMoment>"
        "<Amplitude><Value>2.0</Value></Amplitude><Coordinate>0.0</Coordinate></BendingMoment></Moments>"
        "</GirderVerticalBendingMoments>",
        "<BendingMoment><Coordinate>3.0</Coordinate></BendingMoment>",
        "<LngTankSloshing><TankId>  </TankId><TransverseIndex><Value>1.0</Value></TransverseIndex></LngTankSloshing>",
        "<RelativeMotions><GreenWater><Value>1.0</Value></GreenWater></RelativeMotions>",
        "<RigidBodyMotions></RigidBodyMotions>",
        kPerformance,
        kWeather,
        "<Request><requestID></requestID><requestType></requestType><route><ETD></ETD>"
        "<RouteSpeedSetting>0.0</RouteSpeedSetting></route><evalPoints><VesselPosition><X>1.0</X><Y>2.0</Y>"
        "<Z>3.0</Z></VesselPosition></evalPoints><broachCrit><WaveLength>100.0</WaveLength></broachCrit>"
        "<syncRollCrit></syncRollCrit></Request>",
        "<Response><responseID>a</responseID><requestID>b</requestID><requestType>EvaluateRouteWithDynamics"
        "</requestType><status>Idle</status><ticketID>c</ticketID><evaluatedRoute></evaluatedRoute></Response>",
        "<LegTypeEnum>Transit</LegTypeEnum>",
        "<WaypointTypeEnum></WaypointTypeEnum>",
        "<CalculationStatusEnum>CompletedWithError</CalculationStatusEnum>",
        "<OptimizerAccuracyEnum>High</OptimizerAccuracyEnum>",
        "<OptimizerGeographicSpreadEnum>Wide</OptimizerGeographicSpreadEnum>",
        "<OptimizerPriorityEnum>ShortestSailingTime</OptimizerPriorityEnum>",
        "<RequestTypeEnum>OptimizeRouteWithDynamics</RequestTypeEnum>",
        "<boolean>FALSE</boolean>",
        "<double>3.0</double>",
    };
    ASSERT_EQ(texts.size(), slots().size());
    for (size_t slot = 0; slot < texts.size(); ++slot) {
        SCOPED_TRACE(texts[slot]);
        Read r = read(static_cast<int>(slot), texts[slot]);
        ASSERT_TRUE(r.element) << r.message;
        EXPECT_EQ(r.element->classId, 7801 + static_cast<int>(slot));
        EXPECT_EQ(printed(*r.element), texts[slot]);
        std::unique_ptr<xmlbind::xmlBBase> copy(r.element->DeepClone(nullptr));
        r.element.reset();  // the copy owns all of its own
        ASSERT_TRUE(copy);
        EXPECT_EQ(printed(*copy), texts[slot]);
    }
}

// The first error of a broken element, reported at its place.
TEST(RoutingElements, FirstErrorIsReportedAtItsPlace) {
    struct Case {
        int slot;
        std::string text;
        const char* message;
    };
    const std::string pwTail =
        "<LegIsSpeedOptimizable>1</LegIsSpeedOptimizable><LegIsTrackOptimizable>0</LegIsTrackOptimizable>"
        "<LegSpeedSetting>5</LegSpeedSetting><LegType>RL</LegType><Time>t</Time><WaypointType>User</WaypointType>";
    const std::string pwHead =
        "<PerformanceWaypoint><LegCourse>2</LegCourse><LegDistance>3</LegDistance>"
        "<LegDurationHours>4</LegDurationHours>";
    const std::vector<Case> cases = {
        {0, "<route><RouteSpeedSetting>1</RouteSpeedSetting><ETD/></route>", "String expected: <ETD\n"},
        {0, "<route><ETD/><RouteSpeedSetting>1</RouteSpeedSetting><RouteId>x</RouteId></route>",
         "String expected: </route>\n"},
        {0, "<route><ETD/><RouteSpeedSetting>1</RouteSpeedSetting><Waypoints><Waypoint></Waypoint></Waypoints></route>",
         "Missing mandatory element in permutation: <Lat [0]"},
        {0, "<route a=b><ETD/></route>", "Quote expected"},
        {1, "<Waypoint><Lat>1</Lat><Lat>2</Lat></Waypoint>", "Duplicate element in permutation: <Lat"},
        {1,
         "<Waypoint><WaypointType>User</WaypointType><Time/><StoppageDuration/><Lon/><LegType/>"
         "<LegIsTrackOptimizable/><LegIsSpeedOptimizable/><LegDistance/><LegCourse/><Lat/></Waypoint>",
         "Missing mandatory element in permutation: <Name [0]"},
        {1,
         "<Waypoint><WaypointType>User</WaypointType><Time/><StoppageDuration/><Lon/><LegType/><Name/>"
         "<LegIsTrackOptimizable/><LegIsSpeedOptimizable/><LegDistance/><LegCourse/><Lat/><Other/></Waypoint>",
         "String expected: </Waypoint>\n"},
        {1, "<Waypoint><LatX>1</LatX></Waypoint>", "White space expected after TAG"},
        {1, "<Waypoint><LegType>rl</LegType></Waypoint>", "String expected: </LegType>\n"},
        {2, "<Nillable_Value xsi:nil='1' xsi:nil='1'/>", "Duplicate attribute: xsi:nil"},
        {2, "<Nillable_Value xsi:nil=true/>", "Quote expected"},
        {2, "<Nillable_Value xsi:nil='maybe'/>", "Other character expected (170)"},
        {3, "<basicLoadingCondition/>", "Char expected: >\n"},
        {3, "<basicLoadingCondition><Lcg>1</Lcg><Lcg>1</Lcg></basicLoadingCondition>",
         "Duplicate element in permutation: <Lcg"},
        {3, "<basicLoadingCondition><Lcg/><MeanDraught/><TPI/></basicLoadingCondition>",
         "Missing mandatory element in permutation: <Displacement [0]"},
        {3, "<basicLoadingCondition><Trimmed/></basicLoadingCondition>", "White space expected after TAG"},
        {3, "<basicLoadingCondition><NoOfContainersInStackX/></basicLoadingCondition>",
         "Duplicate element in permutation: <NoOfContainersInStack"},
        {3, "<basicLoadingCondition><Displacement/><Lcg/><MeanDraught/><TPI/><Trim/><Draft/></basicLoadingCondition>",
         "String expected: </basicLoadingCondition>\n"},
        {5, "<Status/>", "Char expected: >\n"},
        {5, "<Status><Status>Idle</Status></Status>", "String expected: <EstimatedSecsRemaining\n"},
        {5, "<Status><EstimatedSecsRemaining>1</EstimatedSecsRemaining><Status>Bogus</Status></Status>",
         "String expected: </Status>\n"},
        {7, "<Costs/>", "Char expected: >\n"},
        {7, "<Costs><DayCost/><EarlyArrivalCost/><GasCost/><HSFOCost/></Costs>", "String expected: <HSDOCost\n"},
        {10, "<SectionWeight><RelWeight/></SectionWeight>", "White space expected after TAG"},
        {10, "<SectionWeight></SectionWeight>", "String expected: <R\n"},
        {11, "<VesselPosition><X>1</X><Z>1</Z></VesselPosition>", "String expected: <Y\n"},
        {12, "<broachCrit><WaveHeight>1</WaveHeight></syncRollCrit>", "String expected: </broachCrit>\n"},
        {13, "<evaluatedRoute><Waypoints><PerformanceWaypoint/></Waypoints></evaluatedRoute>", "Char expected: >\n"},
        {14, pwHead + pwTail + "<Lat>1</Lat></PerformanceWaypoint>",
         "Missing mandatory element in permutation: <Lon [0]"},
        {14, pwHead + pwTail + "</PerformanceWaypoint>", "Missing mandatory element in permutation: <Lat [0]"},
        {14, "<PerformanceWaypoint><Lat>1</Lat><Lat>1</Lat></PerformanceWaypoint>",
         "Duplicate element in permutation: <Lat"},
        {14, "<PerformanceWaypoint><Latitude>1</Latitude></PerformanceWaypoint>", "White space expected after TAG"},
        {14, "<PerformanceWaypoint><NameX>a</NameX></PerformanceWaypoint>", "Duplicate element in permutation: <Name"},
        {14, "<PerformanceWaypoint/>", "Char expected: >\n"},
        {15, "<LegDynamics><RelativeMotions/><DynamicStabilities/></LegDynamics>", "String expected: </LegDynamics>\n"},
        {15, "<LegDynamics><Accelerations><Acceleration><Position/></Acceleration></LegDynamics>",
         "String expected: </Accelerations>\n"},
        {16, "<Acceleration/>", "Char expected: >\n"},
        {16, "<Acceleration><Vertical><Value/></Vertical></Acceleration>", "String expected: <Position\n"},
        {16, "<Acceleration><Position/><Vertical><Value/></Longitudinal></Acceleration>",
         "String expected: </Vertical>\n"},
        {16, "<Acceleration><Positions/></Acceleration>", "White space expected after TAG"},
        {20, "<BoolMetric></BoolMetric>", "String expected: <Value\n"},
        {20, "<SurfAndBroach><Value>1</Value></SyncRolling>", "String expected: </BoolMetric>\n"},
        {22, "<EffectiveHeelAngle/>", "Char expected: >\n"},
        {24, "<BendingMoment/>", "Char expected: >\n"},
        {26,
         "<RelativeMotions><GreenWater><Value/></GreenWater><BottomSlamming><Value/></BottomSlamming>"
         "</RelativeMotions>",
         "String expected: </RelativeMotions>\n"},
        {28, "<LegPerformance><DORate/><EnergyConsumption/><FORate/><NBogRate/></LegPerformance>",
         "Missing mandatory element in permutation: <GasRate [0]"},
        {28, "<LegPerformance><FORate/><FORate/></LegPerformance>", "Duplicate element in permutation: <FORate"},
        {28, "<LegPerformance><SpeedOverGround/></LegPerformance>", "White space expected after TAG"},
        {28, "<LegPerformance/>", "Char expected: >\n"},
        {28, "<LegPerformance><Speed>fast</Speed></LegPerformance>", "String expected: </Speed>\n"},
        {29, "<LegWeather><SwellDir/><SwellDir/></LegWeather>", "Duplicate element in permutation: <SwellDir"},
        {29, "<LegWeather><WindSpeedMax/></LegWeather>", "White space expected after TAG"},
        {29, "<LegWeather/>", "Char expected: >\n"},
        {30, "<Request xmlns:xsi='a' xmlns:xsi='b'>", "Duplicate attribute: xmlns:xsi"},
        {30,
         "<Request><requestID/><requestType/><route><ETD/><RouteSpeedSetting/></route><optSettings/>"
         "<broachCrit/></Request>",
         "String expected: </Request>\n"},
        {30, "<Request><requestID/><requestType/></Request>", "String expected: <route\n"},
        {39, "<boolean>Yes</boolean>", "String expected: </boolean>\n"},
        {39, "<boolean>oN</boolean>", "Other character expected (146)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* close = c.text.rfind("<broachCrit", 0) == 0 ? "</broachCrit>" : nullptr;
        EXPECT_EQ(read(c.slot, c.text, close).message, c.message);
    }
}

// "/>" is taken exactly by the classes without a mandatory child.
TEST(RoutingElements, EmptyElementTagOnlyWhereNothingIsMandatory) {
    const std::vector<int> accepted = {2,  4,  6,  8,  12, 13, 15, 18, 19, 21, 23, 25,
                                       26, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40};
    for (int slot = 0; slot < static_cast<int>(slots().size()); ++slot) {
        const std::string text = std::string("<") + slots()[static_cast<size_t>(slot)].element + "/>";
        SCOPED_TRACE(text);
        const bool ok = std::find(accepted.begin(), accepted.end(), slot) != accepted.end();
        Read r = read(slot, text);
        EXPECT_EQ(static_cast<bool>(r.element), ok) << r.message;
        if (ok) {
            // Always printed with an end tag; a boolean or number with its value.
            const std::string value = slot == 39 ? "FALSE" : slot == 40 ? "0.0" : "";
            EXPECT_EQ(printed(*r.element), text.substr(0, text.size() - 2) + ">" + value + "</" +
                                               slots()[static_cast<size_t>(slot)].element + ">");
        } else {
            EXPECT_EQ(r.message, "Char expected: >\n");
        }
    }
}

TEST(RoutingElements, UnorderedGroupsTakeTheirChildrenInAnyOrder) {
    // Each group written back to front reads as written front to back.
    auto reversed = [](const std::string& text) {
        const size_t open = text.find('>') + 1, close = text.rfind("</");
        std::vector<std::string> children;
        for (size_t at = open; at < close;) {
            size_t nameEnd = text.find_first_of(">/ ", at + 1);
            std::string name = text.substr(at + 1, nameEnd - at - 1);
            size_t end = text[nameEnd] == '/' ? nameEnd + 2 : text.find("</" + name + ">", at) + name.size() + 3;
            children.push_back(text.substr(at, end - at));
            at = end;
        }
        std::string out = text.substr(0, open);
        for (auto it = children.rbegin(); it != children.rend(); ++it) out += *it;
        return out + text.substr(close);
    };
    const std::string waypoint = printed(*makeRequest(2)->route->GetWaypoint(1));
    const std::string full = printed(*makeResponse(3)->evaluatedRoute->GetWaypoint(2));
    const std::vector<std::pair<int, std::string>> cases = {
        {1, waypoint},
        {14, kPerformanceWaypoint},
        {14, full},
        {28, kPerformance},
        {29, kWeather},
        {3,
         "<basicLoadingCondition><Displacement>1.0</Displacement><Lcg>2.0</Lcg><MeanDraught>3.0</MeanDraught>"
         "<NoOfContainersInStack>4.0</NoOfContainersInStack><TPI>5.0</TPI><Trim>6.0</Trim></basicLoadingCondition>"},
    };
    for (const auto& [slot, text] : cases) {
        const std::string back = reversed(text);
        SCOPED_TRACE(back);
        ASSERT_NE(back, text);
        Read r = read(slot, back);
        ASSERT_TRUE(r.element) << r.message;
        EXPECT_EQ(printed(*r.element), text);
    }

    // The longer of two names that begin alike is taken, both may stand.
    Read pw = read(14, std::string(kPerformanceWaypoint)
                           .insert(21,
                                   "<StoppageDurationHours>2</StoppageDurationHours><LegDuration>PT1H</LegDuration>"
                                   "<StoppageDuration>3</StoppageDuration>"));
    ASSERT_TRUE(pw.element) << pw.message;
    auto* w = static_cast<PerformanceWaypoint*>(pw.element.get());
    EXPECT_STREQ(w->LegDuration, "PT1H");
    EXPECT_EQ(w->LegDurationHours, 4.0);
    EXPECT_EQ(w->StoppageDuration, 3.0);
    EXPECT_EQ(w->StoppageDurationHours, 2.0);
}

TEST(RoutingElements, PresenceFlagsFollowWhatTheDocumentGave) {
    Read weather = read(29, kWeather);
    ASSERT_TRUE(weather.element) << weather.message;
    auto* w = static_cast<Weather*>(weather.element.get());
    EXPECT_EQ(w->HasPrecipitation, 0);          // an empty-element tag gives no value
    EXPECT_EQ(w->HasSeaSurfaceTemperature, 1);  // a given zero is present
    EXPECT_EQ(w->SeaSurfaceTemperature, 0.0);
    EXPECT_EQ(w->HasWindSpeed, 1);

    Read totals = read(13,
                       "<evaluatedRoute><TotalDistance/><TotalFuelConsumptionDO>0</TotalFuelConsumptionDO>"
                       "<AverageResistance> 2.5 </AverageResistance></evaluatedRoute>");
    ASSERT_TRUE(totals.element) << totals.message;
    auto* route = static_cast<EvaluatedRoute*>(totals.element.get());
    EXPECT_EQ(route->HasTotalDistance, 0);
    EXPECT_EQ(route->HasTotalFuelConsumptionDO, 1);
    EXPECT_EQ(route->AverageResistance, 2.5);
    EXPECT_EQ(route->RouteId, nullptr);
    EXPECT_EQ(route->GetWaypointCount(), 0);
    EXPECT_EQ(route->GetWaypoint(0), nullptr);
    EXPECT_EQ(printed(*route),
              "<evaluatedRoute><TotalFuelConsumptionDO>0.0</TotalFuelConsumptionDO>"
              "<AverageResistance>2.5</AverageResistance></evaluatedRoute>");

    Read loading = read(3,
                        "<basicLoadingCondition><Displacement>1</Displacement><Lcg>1</Lcg><MeanDraught>1"
                        "</MeanDraught><NoOfContainersInStack/><TPI>1</TPI><Trim>1</Trim></basicLoadingCondition>");
    ASSERT_TRUE(loading.element) << loading.message;
    EXPECT_EQ(static_cast<BasicLoadingCondition*>(loading.element.get())->HasNoOfContainersInStack, 0);
    EXPECT_EQ(printed(*loading.element).find("NoOfContainersInStack"), std::string::npos);

    Read stop = read(14, std::string(kPerformanceWaypoint).insert(21, "<StoppageDuration>0</StoppageDuration>"));
    ASSERT_TRUE(stop.element) << stop.message;
    EXPECT_EQ(static_cast<PerformanceWaypoint*>(stop.element.get())->HasStoppageDuration, 1);
    EXPECT_EQ(printed(*stop.element), kPerformanceWaypoint);  // an optional zero is left out
}

TEST(RoutingElements, ParentsGiveTheNamesOfSomeElements) {
    Read broach =
        read(12, "<broachCrit><WaveHeight>0</WaveHeight><WaveLength>80</WaveLength></broachCrit>", "</broachCrit>");
    ASSERT_TRUE(broach.element) << broach.message;
    EXPECT_EQ(printed(*broach.element, "<broachCrit", "</broachCrit>"),
              "<broachCrit><WaveLength>80.0</WaveLength></broachCrit>");
    EXPECT_EQ(printed(*broach.element), "<DynStabCriteria><WaveLength>80.0</WaveLength></DynStabCriteria>");

    Read roll = read(20, "<SyncRolling><Value>true</Value></SyncRolling>", "</SyncRolling>");
    ASSERT_TRUE(roll.element) << roll.message;
    EXPECT_EQ(printed(*roll.element, "<SyncRolling", "</SyncRolling>"),
              "<SyncRolling><Value>TRUE</Value></SyncRolling>");

    // A class with its own name keeps it whatever its parent passes.
    Read acceleration = read(16, "<Acceleration><Position>1</Position></Acceleration>");
    ASSERT_TRUE(acceleration.element);
    EXPECT_EQ(printed(*acceleration.element, "<Other", "</Other>"),
              "<Acceleration><Position>1.0</Position></Acceleration>");

    // The maximum and the items of a girder are bending moments under two names.
    auto response = makeResponse(1);
    const std::string text = printed(*response);
    EXPECT_NE(text.find("<MaxMoment><Amplitude><Advice>"), std::string::npos);
    EXPECT_NE(text.find("<Moments><BendingMoment><Amplitude>"), std::string::npos);
    EXPECT_NE(text.find("<Longitudinal><Advice>"), std::string::npos);
}

// The mended fault: a child its group requires is written even when it is
// zero, so that what is printed reads back with its own classes.
TEST(RoutingElements, RequiredChildrenAreWrittenZeroIncluded) {
    std::vector<std::pair<int, std::unique_ptr<xmlbind::xmlBBase>>> empty;
    empty.emplace_back(1, std::unique_ptr<xmlbind::xmlBBase>(factory().NewWaypoint(nullptr)));
    empty.emplace_back(3, std::unique_ptr<xmlbind::xmlBBase>(factory().NewBasicLoadingCondition(nullptr)));
    empty.emplace_back(14, std::unique_ptr<xmlbind::xmlBBase>(factory().NewPerformanceWaypoint(nullptr)));
    empty.emplace_back(28, std::unique_ptr<xmlbind::xmlBBase>(factory().NewPerformance(nullptr)));
    empty.emplace_back(29, std::unique_ptr<xmlbind::xmlBBase>(factory().NewWeather(nullptr)));
    for (const auto& [slot, element] : empty) {
        const std::string text = printed(*element);
        SCOPED_TRACE(text);
        Read r = read(slot, text);
        ASSERT_TRUE(r.element) << r.message;
        EXPECT_EQ(printed(*r.element), text);
    }
    EXPECT_EQ(printed(*empty[3].second),
              "<LegPerformance><DORate>0.0</DORate><EnergyConsumption>0.0</EnergyConsumption><FORate>0.0</FORate>"
              "<GasRate>0.0</GasRate><NBogRate>0.0</NBogRate><PropellerRPM>0.0</PropellerRPM><Speed>0.0</Speed>"
              "</LegPerformance>");
    EXPECT_EQ(printed(*empty[0].second),
              "<Waypoint><Lat>0.0</Lat><LegCourse>0.0</LegCourse><LegDistance>0.0</LegDistance>"
              "<LegIsSpeedOptimizable></LegIsSpeedOptimizable><LegIsTrackOptimizable></LegIsTrackOptimizable>"
              "<LegType></LegType><Lon>0.0</Lon><Name></Name><StoppageDuration>0.0</StoppageDuration>"
              "<Time></Time><WaypointType></WaypointType></Waypoint>");
    // A weather value the service did not give keeps its empty form.
    EXPECT_NE(printed(*empty[4].second).find("<AirPressure/>"), std::string::npos);
}

TEST(RoutingElements, NillableValueTakesNilAndText) {
    struct Case {
        std::string text;
        int nil;
        const char* value;
        const char* print;
    };
    const std::vector<Case> cases = {
        {"<Time xsi:nil=\"true\"/>", 1, nullptr, "<Time xsi:nil=\"true\"></Time>"},
        {"<Time xsi:nil='yes'>x</Time>", 1, "x", "<Time xsi:nil=\"true\">x</Time>"},
        {"<Time xsi:nil = 'true'>a&amp;b</Time>", 0, "a&b", "<Time>a&amp;b</Time>"},
        {"<Time other='1' xsi:nil='false'></Time>", 0, nullptr, "<Time></Time>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Read r = read(2, c.text, "</Time>");
        ASSERT_TRUE(r.element) << r.message;
        auto* v = static_cast<Nillable_Value*>(r.element.get());
        EXPECT_EQ(v->nil, c.nil);
        if (c.value)
            EXPECT_STREQ(v->value, c.value);
        else
            EXPECT_EQ(v->value, nullptr);
        EXPECT_EQ(printed(*v, "<Time", "</Time>"), c.print);
    }
}

TEST(RoutingElements, ListsLinkTheirItemsAndCopiesStandAlone) {
    auto request = makeRequest(3);
    Route* route = request->route;
    ASSERT_EQ(route->GetWaypointCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(route->GetWaypoint(i)->parent, route);
    route->AddWaypoint(nullptr);
    EXPECT_EQ(route->GetWaypointCount(), 3);

    std::unique_ptr<Route> copy(static_cast<Route*>(route->DeepClone(nullptr)));
    const std::string text = printed(*route);
    request.reset();
    ASSERT_EQ(copy->GetWaypointCount(), 3);
    EXPECT_EQ(copy->GetWaypoint(2)->parent, copy.get());
    EXPECT_EQ(printed(*copy), text);

    // A copy into a given target keeps the target's own children where the source has none.
    std::unique_ptr<Acceleration> target(factory().NewAcceleration(nullptr));
    target->SetVertical(metric(9.0));
    std::unique_ptr<Acceleration> source(factory().NewAcceleration(nullptr));
    source->Position = 4.0;
    source->SetLongitudinal(metric(1.0));
    ASSERT_EQ(source->DeepClone(target.get()), target.get());
    EXPECT_EQ(target->Position, 4.0);
    ASSERT_TRUE(target->Longitudinal && target->Vertical);
    EXPECT_NE(target->Longitudinal, source->Longitudinal);
}

}  // namespace
