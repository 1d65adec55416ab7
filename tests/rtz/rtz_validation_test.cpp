// RTZManager::ValidateRTZ: each rule in its order, and the schedules' rule
// that the last fault found stands.

#include "rtz/rtz_manager.h"
#include "rtz_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Doc {
    std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    std::string version = " version=\"1.0\"";
    std::string info = "<routeInfo routeName=\"R\"/>";
    std::string defaults;
    std::string wp1 = "<waypoint id=\"1\"><position lat=\"1\" lon=\"2\"/></waypoint>";
    std::string wp2 = "<waypoint id=\"2\"><position lat=\"3\" lon=\"4\"/></waypoint>";
    std::string schedules;

    std::string text() const {
        return decl + "<route" + version + ">" + info + "<waypoints>" + defaults + wp1 + wp2 + "</waypoints>" +
               schedules + "</route>";
    }
};

// The validation's message for the document, "" when it passes.
std::string Validate(const Doc& d) {
    rtztest::Parsed p = rtztest::parseRoute(d.text());
    EXPECT_EQ(p.message, "") << d.text();
    RTZ::route* root = dynamic_cast<RTZ::route*>(p.root.release());
    rtz::RTZManager m("/nonexistent");
    const bool ok = m.ValidateRTZ(&root);
    EXPECT_EQ(ok, m.LastError.empty());
    delete root;
    return m.LastError;
}

std::string Wp(const std::string& attrs, const std::string& position = "<position lat=\"1\" lon=\"2\"/>",
               const std::string& inner = "") {
    return "<waypoint" + attrs + ">" + position + inner + "</waypoint>";
}

std::string Schedule(const std::string& attrs, const std::string& inner) {
    return "<schedules><schedule" + attrs + ">" + inner + "</schedule></schedules>";
}

TEST(RtzValidation, EachRuleInOrder) {
    const std::string p = "RTZManager::ValidateRTZ: ";
    struct Case {
        Doc doc;
        std::string message;
    };
    std::vector<Case> cases;
    auto add = [&](auto change, const std::string& message) {
        Doc d;
        change(d);
        cases.push_back({d, message});
    };
    add([](Doc&) {}, "");
    add([](Doc& d) { d.decl = ""; }, p + "XML declaration missing");
    add([](Doc& d) { d.decl = "<?xml version='1.0'?>"; }, p + "XML declaration does not specify version=\"1.0\"");
    add([](Doc& d) { d.decl = "<?xml VERSION=\"1.0\"?>"; }, "");
    add([](Doc& d) { d.version = " version=\"1\""; }, p + "<route> unrecognized version '1'");
    add([](Doc& d) { d.version = " version=\"10.0\""; }, p + "<route> unrecognized major version '10.0'");
    add([](Doc& d) { d.version = " version=\"2.0\""; }, p + "<route> unrecognized major version '2.0'");
    add([](Doc& d) { d.version = " version=\".1\""; }, p + "<route> unrecognized major version '.1'");
    add([](Doc& d) { d.version = " version=\"1.x\""; }, "");
    add([](Doc& d) { d.info = "<routeInfo routeName=\"R\" vesselMMSI=\"2570001234567\" vesselIMO=\"\"/>"; }, "");
    add([](Doc& d) { d.info = "<routeInfo routeName=\"R\" vesselMMSI=\"257 00\"/>"; },
        p + "<routeInfo> invalid vesselMMSI '257 00'");
    // The first bad attribute in table order is named, not the first in the text.
    add([](Doc& d) { d.info = "<routeInfo vesselGM=\"x\" routeName=\"R\" validityPeriodStop=\"now\"/>"; },
        p + "<routeInfo> invalid validityPeriodStop 'now'");
    add([](Doc& d) { d.info = "<routeInfo routeName=\"R\" vesselMaxWind=\"-3.5\" routeChangesHistory=\"-1\"/>"; },
        p + "<routeInfo> invalid routeChangesHistory '-1'");
    add([](Doc& d) { d.defaults = "<defaultWaypoint radius=\"10\"/>"; }, p + "<defaultWaypoint> invalid radius '10'");
    add([](Doc& d) { d.defaults = "<defaultWaypoint radius=\"\"><leg portsideXTD=\"+1\"/></defaultWaypoint>"; },
        p + "<defaultWaypoint> <leg> invalid portsideXTD '+1'");
    add([](Doc& d) { d.wp2 = ""; }, p + "<waypoints> too few <waypoint> entries");
    add([](Doc& d) { d.wp1 = Wp(" id=\"a1\""); }, p + "<waypoint> 1 invalid id 'a1'");
    add([](Doc& d) { d.wp2 = Wp(" id=\"2\" revision=\"-1\""); }, p + "<waypoint> id 2 invalid revision '-1'");
    add([](Doc& d) { d.wp2 = Wp(" id=\"2\" radius=\"9.999\""); }, "");
    add([](Doc& d) { d.wp2 = Wp(" id=\"2\" radius=\"10\""); }, p + "<waypoint> id 2 invalid radius '10'");
    add([](Doc& d) { d.wp2 = Wp(" id=\"2\"", "<position lat=\"90\" lon=\"-180\"/>"); }, "");
    add([](Doc& d) { d.wp2 = Wp(" id=\"2\"", "<position lat=\"90.0001\" lon=\"1\"/>"); },
        p + "<waypoint> id 2 invalid lat '90.0001'");
    add([](Doc& d) { d.wp2 = Wp(" id=\"2\"", "<position lat=\"1\" lon=\"180\"/>"); },
        p + "<waypoint> id 2 invalid lon '180'");
    add([](Doc& d) { d.wp2 = Wp(" id=\"2\"", "<position lat=\"+1\" lon=\"1\"/>"); },
        p + "<waypoint> id 2 invalid lat '+1'");
    add([](Doc& d) { d.wp2 = Wp(" id=\"2\"", "<position lat=\"1\" lon=\"1\"/>", "<leg starboardXTD=\"10\"/>"); },
        p + "<waypoint> id 2 <leg> invalid starboardXTD '10'");
    add([](Doc& d) { d.wp2 = Wp(" id=\"2\"", "<position lat=\"1\" lon=\"1\"/>", "<leg masthead=\"high\"/>"); },
        p + "<waypoint> id 2 <leg> invalid masthead 'high'");
    // The first waypoint's fault stops everything after it.
    add(
        [](Doc& d) {
            d.wp1 = Wp(" id=\"1\"", "<position lat=\"91\" lon=\"1\"/>");
            d.wp2 = Wp(" id=\"x\"");
        },
        p + "<waypoint> id 1 invalid lat '91'");
    add([](Doc& d) { d.schedules = Schedule(" id=\"s\"", ""); }, p + "<schedule> 1 invalid id 's'");
    add([](Doc& d) { d.schedules = Schedule(" id=\"1\"", "<manual><sheduleElement waypointId=\"a\"/></manual>"); },
        p + "<schedule> id 1 <manual> sheduleElement 1 invalid waypointId 'a'");
    add(
        [](Doc& d) {
            d.schedules = Schedule(" id=\"1\"",
                                   "<calculated><sheduleElement waypointId=\"1\"/><sheduleElement "
                                   "waypointId=\"2\" stay=\"1.12:30\" absFuelSace=\"x\"/></calculated>");
        },
        p + "<schedule> id 1 <calculated> sheduleElement id 2 invalid stay '1.12:30'");
    add(
        [](Doc& d) {
            d.schedules = Schedule(" id=\"1\"",
                                   "<calculated><sheduleElement waypointId=\"1\" "
                                   "windDirection=\"360\"/></calculated>");
        },
        p + "<schedule> id 1 <calculated> sheduleElement id 1 invalid windDirection '360'");
    add(
        [](Doc& d) {
            d.schedules = Schedule(" id=\"1\"",
                                   "<manual><sheduleElement waypointId=\"1\" eta=\"2020-01-01T12:00:00Z\" "
                                   "etaWindowBefore=\"00:30:00\" rpm=\"80\" pitch=\"-3\"/></manual>");
        },
        "");
    for (const Case& c : cases) EXPECT_EQ(Validate(c.doc), c.message) << c.doc.text();
}

TEST(RtzValidation, TheLastScheduleFaultStands) {
    Doc d;
    d.schedules =
        "<schedules><schedule id=\"1\"/><schedule id=\"2\"><manual><sheduleElement waypointId=\"1\" etd=\"x\"/>"
        "</manual><calculated><sheduleElement waypointId=\"1\" speed=\"-1\"/></calculated></schedule></schedules>";
    EXPECT_EQ(Validate(d),
              "RTZManager::ValidateRTZ: <schedule> id 2 <calculated> sheduleElement id 1 invalid speed '-1'");
}

// Parts the parser never lets through, taken out of a read document.
TEST(RtzValidation, MissingPartsOfABuiltDocument) {
    const std::string p = "RTZManager::ValidateRTZ: ";
    struct Case {
        void (*change)(RTZ::route&);
        std::string message;
    };
    const Case cases[] = {
        {[](RTZ::route& r) { r.SetVersion(nullptr); }, p + "<route> version missing"},
        {[](RTZ::route& r) { r.SetRouteInfo(nullptr); }, p + "<routeInfo> missing"},
        {[](RTZ::route& r) { r.routeInfo->SetRouteName(nullptr); }, p + "<routeInfo> routeName missing"},
        {[](RTZ::route& r) { r.SetWaypoints(nullptr); }, p + "<waypoints> missing"},
        {[](RTZ::route& r) { r.waypoints->GetWaypoint(1)->SetId(nullptr); }, p + "<waypoint> 2 id missing"},
        {[](RTZ::route& r) { r.waypoints->GetWaypoint(1)->SetPosition(nullptr); },
         p + "<waypoint> id 2 missing position"},
        {[](RTZ::route& r) { r.waypoints->GetWaypoint(0)->position->SetLat(nullptr); },
         p + "<waypoint> id 1 position missing lat"},
        {[](RTZ::route& r) { r.waypoints->GetWaypoint(0)->position->SetLon(nullptr); },
         p + "<waypoint> id 1 position missing lon"},
    };
    for (const Case& c : cases) {
        rtztest::Parsed parsed = rtztest::parseRoute(Doc().text());
        RTZ::route* root = dynamic_cast<RTZ::route*>(parsed.root.release());
        c.change(*root);
        rtz::RTZManager m("/nonexistent");
        EXPECT_FALSE(m.ValidateRTZ(&root));
        EXPECT_EQ(m.LastError, c.message);
        delete root;
    }
}

TEST(RtzValidation, NoDocument) {
    rtz::RTZManager m("/nonexistent");
    EXPECT_FALSE(m.ValidateRTZ());
    EXPECT_EQ(m.LastError, "RTZManager::ValidateRTZ: No RTZ data loaded");
}

}  // namespace
