// RTZ documents into the program's route record and back.

#include "platform/geodesy/geodesy.h"
#include "rtz/rtz_manager.h"
#include "rtz_test_util.h"
#include "shell/route_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using rtz::RTZManager;

struct Wp {
    std::string attrs;  // on <waypoint>, after the id
    std::string leg;    // attributes of <leg>, none when empty
    double lat = 0, lon = 0;
};

std::string Document(const std::vector<Wp>& wps, const std::string& defaults = "", const std::string& schedules = "",
                     const std::string& name = "R", const char* ids = nullptr) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><route version=\"1.0\"><routeInfo routeName=\"" +
                       name + "\"/><waypoints>" + defaults;
    for (size_t i = 0; i < wps.size(); ++i) {
        const Wp& w = wps[i];
        char pos[96];
        std::snprintf(pos, sizeof pos, "<position lat=\"%.7f\" lon=\"%.7f\"/>", w.lat, w.lon);
        const std::string id = ids ? std::string(1, ids[i]) : std::to_string(i + 1);
        text += "<waypoint id=\"" + id + "\"" + w.attrs + ">" + pos + (w.leg.empty() ? "" : "<leg " + w.leg + "/>") +
                "</waypoint>";
    }
    return text + "</waypoints>" + schedules + "</route>";
}

std::vector<Wp> Waypoints(int n) {
    std::vector<Wp> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)].lat = v[static_cast<size_t>(i)].lon = i * 0.1;
    return v;
}

class RtzConversion : public ::testing::Test {
protected:
    // Parses the text into the manager's document and converts it.
    bool Convert(const std::string& text) {
        rtztest::Parsed p = rtztest::parseRoute(text);
        EXPECT_EQ(p.message, "") << text;
        manager.FreeRTZ();
        manager.RTZData = dynamic_cast<RTZ::route*>(p.root.release());
        return manager.RTZtoRTYP(route.get());
    }

    RTZManager manager{"/nonexistent"};
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
};

TEST_F(RtzConversion, RouteDefaultsFromTheDefaultWaypointTheMostFrequentValueOrTheSettings) {
    ASSERT_TRUE(Convert(Document(Waypoints(3), "<defaultWaypoint radius=\"0.5\"/>")));
    EXPECT_EQ(route->defaultTurnRadius, 50);
    EXPECT_EQ(route->wp[0].turnRadius, 0);
    EXPECT_EQ(route->wp[1].turnRadius, 0);

    std::vector<Wp> wps = Waypoints(5);
    const char* radii[] = {"0.3", "0.5", "0.5", "0.3", "0.2"};
    for (int i = 0; i < 5; ++i) wps[static_cast<size_t>(i)].attrs = std::string(" radius=\"") + radii[i] + "\"";
    ASSERT_TRUE(Convert(Document(wps)));
    EXPECT_EQ(route->defaultTurnRadius, 30);  // runs 30,30 and 50,50: the first wins
    const uint16_t expected[] = {0, 50, 50, 0, 20};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(route->wp[i].turnRadius, expected[i]) << i;

    ASSERT_TRUE(Convert(Document(Waypoints(2))));
    EXPECT_EQ(route->defaultTurnRadius, 1);
    EXPECT_EQ(route->defaultLane, 1);
    EXPECT_EQ(route->defaultSpeed, 1);
    rtz::RouteStandards standards{80, 10, 5};
    manager.SetRouteStandards([&standards] { return standards; });
    ASSERT_TRUE(Convert(Document(Waypoints(2))));
    EXPECT_EQ(route->defaultSpeed, 80);
    EXPECT_EQ(route->defaultLane, 10);
    EXPECT_EQ(route->defaultTurnRadius, 5);
    // Asked at every conversion: a change of the settings reaches the next one.
    standards = {120, 0, 30};
    ASSERT_TRUE(Convert(Document(Waypoints(2))));
    EXPECT_EQ(route->defaultSpeed, 120);
    EXPECT_EQ(route->defaultLane, 1);
    EXPECT_EQ(route->defaultTurnRadius, 30);

    ASSERT_TRUE(Convert(Document(Waypoints(2), "<defaultWaypoint><leg speedMin=\"12.0\"/></defaultWaypoint>")));
    EXPECT_EQ(route->defaultSpeed, 120);  // min(120, 0) is 0: the larger
}

TEST_F(RtzConversion, LegValuesGoToTheWaypointWhereTheLegStarts) {
    std::vector<Wp> wps = Waypoints(4);
    wps[1].leg = "starboardXTD=\"0.2\" portsideXTD=\"0.1\"";
    wps[2].leg = "starboardXTD=\"0.3\" portsideXTD=\"0.4\" speedMax=\"12.34\" speedMin=\"5\"";
    wps[3].attrs = " radius=\"0.125\"";
    ASSERT_TRUE(Convert(Document(wps,
                                 "<defaultWaypoint radius=\"0.5\"><leg starboardXTD=\"0.1\" portsideXTD=\"0.1\" "
                                 "speedMin=\"8\"/></defaultWaypoint>")));
    EXPECT_EQ(route->defaultLane, 10);
    EXPECT_EQ(route->wp[0].lane, 0);  // 0.1 is the default
    EXPECT_EQ(route->wp[1].lane, 30);
    EXPECT_EQ(route->wp[1].speed, 123);
    EXPECT_EQ(route->wp[0].speed, 0);
    EXPECT_EQ(route->wp[3].turnRadius, 13);  // half rounds up
    EXPECT_EQ(route->wp[3].lane, 0);         // the last waypoint starts no leg
    EXPECT_EQ(route->count, 4);
    EXPECT_EQ(route->wp[2].lat, deg2nrm(0.2));
    EXPECT_EQ(route->wp[2].legFlags, 1);
}

TEST_F(RtzConversion, GreatCircleOnlyFromThreeHundredMiles) {
    // Along the equator a degree of longitude is about 60.1 NM.
    std::vector<Wp> wps(3);
    wps[1].lon = 4.9;   // 294.5 NM
    wps[2].lon = 9.95;  // 303.5 NM
    wps[1].leg = wps[2].leg = "geometryType=\"Orthodrome\"";
    ASSERT_TRUE(Convert(Document(wps)));
    EXPECT_EQ(route->wp[0].legMode, 0);
    EXPECT_EQ(route->wp[1].legMode, 1);

    // A default of Orthodrome is not undone by a leg that says Loxodrome.
    wps[1].leg = "";
    wps[2].leg = "geometryType=\"Loxodrome\"";
    ASSERT_TRUE(Convert(Document(wps, "<defaultWaypoint><leg geometryType=\"Orthodrome\"/></defaultWaypoint>")));
    EXPECT_EQ(route->wp[1].legMode, 1);
}

TEST_F(RtzConversion, SchedulesGiveSpeedsAndStays) {
    std::vector<Wp> wps = Waypoints(4);
    wps[1].leg = "speedMax=\"10\"";
    ASSERT_TRUE(Convert(Document(
        wps, "",
        "<schedules><schedule id=\"1\"><manual><sheduleElement waypointId=\"2\" speed=\"8.5\" stay=\"01:02:30\"/>"
        "<sheduleElement waypointId=\"9\" speed=\"1\"/>"
        "</manual><calculated><sheduleElement waypointId=\"3\" speed=\"9\" stay=\"01.02:30\"/>"
        "<sheduleElement waypointId=\"4\" speed=\"7\"/></calculated></schedule>"
        "<schedule id=\"2\"><calculated><sheduleElement waypointId=\"4\" speed=\"99\"/></calculated></schedule>"
        "</schedules>")));
    EXPECT_EQ(route->wp[0].speed, 85);  // manual before speedMax, on the leg that ends at 2
    EXPECT_EQ(route->wp[1].speed, 90);  // calculated
    EXPECT_EQ(route->defaultSpeed, 70);
    EXPECT_EQ(route->wp[2].speed, 0);  // 7.0 is the route default (all differ: the smallest)
    EXPECT_EQ(route->wp[1].delay, 1590);
    EXPECT_EQ(route->wp[2].delay, 1590);  // from the calculated list, "01.02:30"
}

TEST_F(RtzConversion, ScheduleElementsGoToTheLaterWaypointOfARepeatedId) {
    ASSERT_TRUE(Convert(Document(Waypoints(3), "",
                                 "<schedules><schedule id=\"1\"><calculated><sheduleElement waypointId=\"1\" "
                                 "stay=\"00:00:30\"/></calculated></schedule></schedules>",
                                 "R", "121")));
    EXPECT_EQ(route->wp[0].delay, 0);
    EXPECT_EQ(route->wp[2].delay, 30);
}

TEST_F(RtzConversion, FiveHundredWaypointsAtMost) {
    ASSERT_TRUE(Convert(Document(Waypoints(501))));
    EXPECT_EQ(route->count, 500);
    EXPECT_EQ(route->wp[499].lat, deg2nrm(49.9));
    EXPECT_EQ(route->wp[500].lat, 0);
}

TEST_F(RtzConversion, RouteNames) {
    struct Case {
        std::string routeName;
        int32_t number;
        std::string name;
    };
    const Case cases[] = {
        {"123 Bergen - Oslo", 123, "Bergen - Oslo"},
        {"Bergen 2", 0, "Bergen 2"},
        {"4711", 4711, ""},
        {"  77  ", 77, ""},
        {"A&amp;B", 0, "A&B"},
        {"99999999999 X", 0, "X"},
        {"", 0, ""},
        {std::string(45, 'n'), 0, std::string(39, 'n')},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Convert(Document(Waypoints(2), "", "", c.routeName))) << manager.LastError;
        EXPECT_EQ(route->routeId, c.number) << c.routeName;
        EXPECT_EQ(std::string(route->name), c.name) << c.routeName;
    }
}

TEST_F(RtzConversion, NotesAndRouteLines) {
    std::vector<Wp> wps = Waypoints(4);
    wps[0].leg = "legInfo=\"Route from: Oslo\r\nRoute to: Kiel\r\nPilot at buoy &amp;lt;B&amp;gt;\"";
    wps[1].attrs = " name=\"WP1\"";
    wps[1].leg = "legNote2=\"Narrow\"";
    wps[2].leg = "legInfo=\"Tide\"";
    wps[3].leg = "legInfo=\"a&#13;&#10;Route to: X\"";
    ASSERT_TRUE(Convert(Document(wps)));
    EXPECT_EQ(route->from, "Oslo");
    EXPECT_EQ(route->to, "Kiel");
    // Decoded once: "&amp;lt;" is the text "&lt;".
    EXPECT_EQ(route->wp[0].name, "Pilot at buoy &lt;B&gt;\r\n");
    EXPECT_EQ(route->wp[1].name, "WP1\r\nLocal remarks:\r\nNarrow");
    EXPECT_EQ(route->wp[2].name, "Tide");
    EXPECT_EQ(route->wp[3].name, "a\r\nRoute to: X");  // references are no line breaks

    wps = Waypoints(2);
    wps[0].attrs = " name=\"N\"";
    wps[0].leg = "legReport=\"R\" legInfo=\"Route tags: t\r\nI\" legNote1=\"E\"";
    ASSERT_TRUE(Convert(Document(wps, "<defaultWaypoint><leg legNote2=\"D\"/></defaultWaypoint>")));
    EXPECT_EQ(route->tags, "t");
    EXPECT_EQ(route->wp[0].name,
              "N\r\nReporting Information:\r\nR\r\nNice to know:\r\nI\r\n\r\nETD/ETA notes:\r\nE\r\nLocal "
              "remarks:\r\nD");
    EXPECT_EQ(route->wp[1].name, "D");  // inherited from the default leg
}

TEST_F(RtzConversion, WaypointIdPositions) {
    ASSERT_TRUE(Convert(Document(Waypoints(3), "", "", "R", "375")));
    EXPECT_EQ(manager.GetWaypointIdIdx("5"), 3);
    EXPECT_EQ(manager.GetWaypointIdIdx("05"), -1);
    EXPECT_EQ(manager.LastError, "RTZManager::GetWaypointIdIdx: Waypoint id '05' not in route");
    EXPECT_EQ(manager.GetRouteName(), "R");
}

TEST_F(RtzConversion, AFailedValidationLeavesTheRouteUntouched) {
    route->count = 7;
    route->routeId = 42;
    EXPECT_FALSE(Convert(Document(Waypoints(1))));
    EXPECT_EQ(manager.LastError, "RTZManager::ValidateRTZ: <waypoints> too few <waypoint> entries");
    EXPECT_EQ(route->count, 7);
    EXPECT_EQ(route->routeId, 42);
    EXPECT_FALSE(manager.RTZtoRTYP(nullptr));
    EXPECT_EQ(manager.LastError, "RTZManager::RTZtoRTYP: Missing Kestra route pointer");
}

// ---- the route record into a document ----

class RouteToRtz : public ::testing::Test {
protected:
    void SetUp() override {
        route->count = 3;
        for (int i = 0; i < 3; ++i) {
            route->wp[i].lat = deg2nrm(60 + i * 0.5);
            route->wp[i].lon = deg2nrm(5 - i * 0.25);
        }
    }
    std::string Build() {
        EXPECT_TRUE(manager.RTYPtoRTZ(route.get())) << manager.LastError;
        return manager.RTZData ? rtztest::printed(manager.RTZData) : "";
    }

    RTZManager manager{"/nonexistent"};
    std::unique_ptr<shell::R_typ> route = std::make_unique<shell::R_typ>();
};

TEST_F(RouteToRtz, DefaultsAndACalculatedSchedule) {
    route->defaultSpeed = 80;
    route->defaultLane = 10;
    route->defaultTurnRadius = 10;
    const std::string text = Build();
    EXPECT_EQ(text.find("<?xml version=\"1.0\" encoding=\"utf-8\"?><route\n xmlns:xsi=\"http://www.w3.org/2001/"
                        "XMLSchema-instance\"\n xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"\n version=\"1.0\"\n "
                        "xmlns=\"http://www.cirm.org/RTZ/1/0\"\n>\n"),
              0u);
    EXPECT_NE(text.find("<defaultWaypoint\n radius=\"0.10\"\n>\n<leg\n starboardXTD=\"0.10\"\n portsideXTD=\"0.10\"\n "
                        "speedMin=\"8.0\"\n/>\n</defaultWaypoint>\n"),
              std::string::npos);
    EXPECT_NE(text.find("<waypoint\n id=\"3\"\n>\n<position\n lat=\"61.0000000\"\n lon=\"4.5000000\"\n/>\n<leg\n/>\n"
                        "</waypoint>\n"),
              std::string::npos);
    EXPECT_NE(text.find("<schedules>\n<schedule\n id=\"1\"\n>\n<calculated>\n<sheduleElement\n waypointId=\"2\"\n "
                        "speed=\"8.0\"\n>\n</sheduleElement>\n<sheduleElement\n waypointId=\"3\"\n speed=\"8.0\"\n>\n"
                        "</sheduleElement>\n</calculated>\n</schedule>\n</schedules>\n"),
              std::string::npos);
    EXPECT_EQ(text.find("<manual>"), std::string::npos);
}

TEST_F(RouteToRtz, LegValuesStaysAndLeftOutSlots) {
    route->count = 4;
    route->wp[3].lat = deg2nrm(62);
    route->wp[0].speed = 125;
    route->wp[0].lane = 20;
    route->wp[0].legMode = 1;
    route->wp[1].delay = 1590;
    route->wp[2].delay = 45;
    route->wp[0].turnRadius = 99;  // never written for the first waypoint
    route->wp[3].turnRadius = 35;
    route->wp[2].legMode = 2;  // left out: the next waypoint takes number 3
    const std::string text = Build();
    const RTZ::WaypointsType* wps = manager.RTZData->waypoints;
    ASSERT_EQ(wps->GetWaypointCount(), 3);
    EXPECT_EQ(wps->GetWaypoint(0)->radius, nullptr);
    const RTZ::LegType* leg2 = wps->GetWaypoint(1)->leg;
    EXPECT_STREQ(leg2->speedMin, "12.5");
    EXPECT_STREQ(leg2->speedMax, "12.5");
    EXPECT_STREQ(leg2->starboardXTD, "0.20");
    EXPECT_EQ(leg2->geometryType, 2);
    EXPECT_STREQ(wps->GetWaypoint(2)->id, "3");
    EXPECT_STREQ(wps->GetWaypoint(2)->radius, "0.35");
    EXPECT_NE(text.find("<manual>\n<sheduleElement\n waypointId=\"2\"\n stay=\"01:02:30\"\n speed=\"12.5\"\n>\n"),
              std::string::npos);
    // Slot 2 (stay 45) is left out with its stay; waypoint 3's leg starts at slot 1.
    EXPECT_EQ(text.find("00:00:45"), std::string::npos);
    EXPECT_NE(text.find("<calculated>\n<sheduleElement\n waypointId=\"3\"\n speed=\"0.0\"\n"), std::string::npos);
}

TEST_F(RouteToRtz, RouteNamesAndTexts) {
    struct Case {
        int32_t number;
        const char* name;
        const char* comment;
        const char* routeName;
    };
    const Case cases[] = {
        {17, "Harbour id: 17", "", "17"},
        {0, "ID: 0", "", "Unnamed route"},
        {12, "Kiel", "Baltic", "12 Kiel - Baltic"},
        {0, "Kiel", "", "Kiel"},
        {5, "", "", "5"},
        {0, "", "", ""},
        {3, "A&B", "", "3 A&amp;B"},
    };
    for (const Case& c : cases) {
        route->routeId = c.number;
        std::snprintf(route->name, sizeof route->name, "%s", c.name);
        std::snprintf(route->comment, sizeof route->comment, "%s", c.comment);
        Build();
        EXPECT_EQ(manager.GetRouteName(), c.routeName) << c.name;
    }
    route->from = "Oslo";
    route->wp[0].name = "Pilot";
    route->wp[1].name = "Bj\xF8rn";
    Build();
    EXPECT_STREQ(manager.RTZData->waypoints->GetWaypoint(0)->leg->legInfo, "Route from: Oslo&#13;&#10;Pilot");
    EXPECT_STREQ(manager.RTZData->waypoints->GetWaypoint(1)->leg->legInfo, "Bj\xF8rn");
    EXPECT_EQ(manager.RTZData->waypoints->GetWaypoint(2)->leg->legInfo, nullptr);
}

TEST_F(RouteToRtz, TooFewWaypointsKeepsTheSlotsDocument) {
    Build();
    RTZ::route* before = manager.RTZData;
    route->count = 1;
    EXPECT_FALSE(manager.RTYPtoRTZ(route.get()));
    EXPECT_EQ(manager.LastError, "RTZManager::RTYPtoRTZ: Too few waypoints in Kestra route");
    EXPECT_EQ(manager.RTZData, before);
    EXPECT_FALSE(manager.RTYPtoRTZ(nullptr));
    EXPECT_EQ(manager.LastError, "RTZManager::RTYPtoRTZ: Missing Kestra route pointer");
}

}  // namespace
