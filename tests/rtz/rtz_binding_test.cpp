// The RTZ document binding: reading, printing and copying both roots, and
// every message of a refused document.

#include "rtz_test_util.h"

#include <gtest/gtest.h>

#include <string>

using rtztest::as;
using rtztest::parseRoute;
using rtztest::parseWith;
using rtztest::printed;

namespace {

const char* const kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A route document from its parts; the waypoints default to two waypoints.
std::string doc(const std::string& info = "<routeInfo routeName=\"R\"/>",
                const std::string& waypoints =
                    "<waypoint id=\"1\"><position lat=\"1\" lon=\"2\"/></waypoint>"
                    "<waypoint id=\"2\"><position lat=\"3\" lon=\"4\"/></waypoint>",
                const std::string& tail = "", const std::string& rootAttrs = " version=\"1.0\"") {
    return std::string(kDecl) + "<route" + rootAttrs + ">" + info + "<waypoints>" + waypoints + "</waypoints>" + tail +
           "</route>";
}

std::string waypointWith(const std::string& inner, const std::string& attrs = " id=\"1\"") {
    return "<waypoint" + attrs + "><position lat=\"1\" lon=\"2\"/>" + inner + "</waypoint>";
}

TEST(RtzBinding, PrintsOneAttributeALineAndTheRootWithoutFinalLineFeed) {
    rtztest::Parsed p = parseRoute(std::string(kDecl) +
                                   "<route version='1.0'><routeInfo vesselName=\"Ship\" routeName=\"Demo\"/>"
                                   "<waypoints><waypoint name=\"WP 1\" id=\"1\"><position lon=\"2.5\" lat=\"1.5\"/>"
                                   "</waypoint></waypoints><extensions><x a=\"1\"/></extensions></route>");
    ASSERT_EQ(p.message, "");
    EXPECT_EQ(printed(p.root.get()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><route\n"
              " version=\"1.0\"\n"
              ">\n"
              "<routeInfo\n"
              " routeName=\"Demo\"\n"
              " vesselName=\"Ship\"\n"
              ">\n"
              "</routeInfo>\n"
              "<waypoints>\n"
              "<waypoint\n"
              " id=\"1\"\n"
              " name=\"WP 1\"\n"
              ">\n"
              "<position\n"
              " lat=\"1.5\"\n"
              " lon=\"2.5\"\n"
              "/>\n"
              "</waypoint>\n"
              "</waypoints>\n"
              "<extensions><x a=\"1\"/></extensions>\n"
              "</route>");
}

// A document that uses every class, both quote kinds, comments, and
// extensions at each place they may stand.
const std::string kFull = std::string(kDecl) +
                          "<!-- exported --><route xmlns=\"http://www.cirm.org/RTZ/1/0\" version=\"1.0\" "
                          "xmlns:xsd='http://www.w3.org/2001/XMLSchema' xsi:schemaLocation='x' "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                          "  <routeInfo routeName=\"A &amp; B\" vesselMMSI=\"\" routeChangesHistory=\"1\">"
                          "<extensions> <info k='v'/> </extensions></routeInfo>\n"
                          "  <waypoints>\n"
                          "    <defaultWaypoint radius=\"0.5\"><leg starboardXTD=\"0.1\" portsideXTD=\"0.1\" "
                          "geometryType=\"Orthodrome\"/></defaultWaypoint>\n"
                          "    <waypoint id=\"1\" revision=\"0\" name=\"It's\"><position lat=\"59.9\" lon=\"10.7\"/>"
                          "<leg legInfo=\"Route from: Oslo&#13;&#10;Pilot\" geometryType=\"\"></leg>"
                          "<?pi skipped?></waypoint>\n"
                          "    <waypoint id=\"2\" radius=\"0.3\"><position lat=\"57.7\" lon=\"11.9\"/>"
                          "<leg speedMax=\"12.5\" speedMin=\"10\" legNote2=\"narrow\" masthead=\"40\"/>"
                          "<extensions/></waypoint>\n"
                          "    <extensions><wx/></extensions>\n"
                          "  </waypoints>\n"
                          "  <schedules><schedule id=\"1\" name=\"S\"><manual><sheduleElement waypointId=\"2\" "
                          "speed=\"8.5\" stay=\"01:02:30\" Note=\"n\" absFuelSace=\"1\"><extensions><e/></extensions>"
                          "</sheduleElement></manual><calculated/></schedule><schedule id=\"2\"/>"
                          "<extensions></extensions></schedules>\n"
                          "  <extensions><last/></extensions>\n"
                          "</route>";

TEST(RtzBinding, FullDocumentReadsPrintsAndCopiesToTheSameText) {
    rtztest::Parsed p = parseRoute(kFull);
    ASSERT_EQ(p.message, "");
    auto* route = as<RTZ::route>(p);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->classId, 7801);
    EXPECT_STREQ(route->prolog, (std::string(kDecl) + "<!-- exported -->").c_str());
    EXPECT_STREQ(route->routeInfo->routeName, "A &amp; B");  // raw: no entity decoded
    EXPECT_STREQ(route->routeInfo->vesselMMSI, "");          // present, empty
    EXPECT_EQ(route->routeInfo->vesselIMO, nullptr);
    EXPECT_STREQ(route->routeInfo->extensions->content, "<info k='v'/> ");
    ASSERT_EQ(route->waypoints->GetWaypointCount(), 2);
    const RTZ::WaypointType* w1 = route->waypoints->GetWaypoint(0);
    EXPECT_STREQ(w1->name, "It's");
    EXPECT_EQ(w1->leg->geometryType, 0);  // an empty value reads as absent
    EXPECT_STREQ(w1->leg->legInfo, "Route from: Oslo&#13;&#10;Pilot");
    EXPECT_EQ(route->waypoints->defaultWaypoint->leg->geometryType, 2);
    EXPECT_EQ(route->waypoints->GetWaypoint(1)->extensions->content, nullptr);
    ASSERT_EQ(route->schedules->GetScheduleCount(), 2);
    const RTZ::ScheduleType* s1 = route->schedules->GetSchedule(0);
    ASSERT_EQ(s1->manual->GetScheduleElementCount(), 1);
    EXPECT_STREQ(s1->manual->GetScheduleElement(0)->absFuelSace, "1");
    EXPECT_EQ(s1->calculated->GetScheduleElementCount(), 0);
    EXPECT_EQ(route->schedules->extensions->content, nullptr);
    // The tree links: children are linked under their parent, newest first.
    EXPECT_EQ(route->waypoints->firstChild->parent, route->waypoints);

    const std::string text = printed(route);
    // Print order, whatever the read order; the unknown attribute is gone.
    EXPECT_NE(text.find("<route\n xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n xmlns:xsd=\"http://"
                        "www.w3.org/2001/XMLSchema\"\n version=\"1.0\"\n xmlns=\"http://www.cirm.org/RTZ/1/0\"\n>\n"),
              std::string::npos);
    EXPECT_EQ(text.find("schemaLocation"), std::string::npos);
    EXPECT_NE(text.find("<leg\n starboardXTD=\"0.1\"\n portsideXTD=\"0.1\"\n geometryType=\"Orthodrome\"\n/>\n"),
              std::string::npos);
    EXPECT_NE(text.find("<leg\n legInfo=\"Route from: Oslo&#13;&#10;Pilot\"\n/>\n"), std::string::npos);
    EXPECT_NE(text.find("<leg\n speedMin=\"10\"\n speedMax=\"12.5\"\n masthead=\"40\"\n legNote2=\"narrow\"\n/>\n"),
              std::string::npos);
    EXPECT_NE(text.find("<schedule\n id=\"2\"\n>\n</schedule>\n<extensions></extensions>\n</schedules>\n"),
              std::string::npos);
    EXPECT_NE(text.find("<calculated>\n</calculated>\n"), std::string::npos);

    // Reading the printed text gives the same text again.
    rtztest::Parsed again = parseRoute(text);
    ASSERT_EQ(again.message, "");
    EXPECT_EQ(printed(again.root.get()), text);

    // A copy prints the same and outlives its source.
    std::unique_ptr<xmlbind::xmlBBase> copy(route->DeepClone(nullptr));
    p.root.reset();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->classId, 7801);
    EXPECT_EQ(printed(copy.get()), text);
}

TEST(RtzBinding, CapitalRouteRootReadsPrintsAndCopiesWithoutProlog) {
    const std::string body = doc().substr(std::string(kDecl).size());
    std::string capital = "<Route" + body.substr(6, body.size() - 6 - 8) + "</Route>";
    rtztest::Parsed p = parseWith(&RTZ::RTZAcceptor_::AcceptRoot_Route, std::string(kDecl) + capital);
    ASSERT_EQ(p.message, "");
    auto* root = as<RTZ::RouteType>(p);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->classId, 7814);
    EXPECT_EQ(root->prolog, nullptr);
    const std::string text = printed(root);
    EXPECT_EQ(text.rfind("<Route\n version=\"1.0\"\n>\n<routeInfo\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 9), "\n</Route>");
    std::unique_ptr<xmlbind::xmlBBase> copy(root->DeepClone(nullptr));
    ASSERT_NE(dynamic_cast<RTZ::RouteType*>(copy.get()), nullptr);
    EXPECT_EQ(printed(copy.get()), text);

    // The type attribute on request, and the tags handed to Print.
    xmlbind::xmlBStringBuffer typed;
    root->Print(&typed, "<r", "</r>", 1);
    EXPECT_EQ(std::string(typed.c_str()).rfind("<r xsi:type=\"Route\"\n", 0), 0u);
    EXPECT_EQ(std::string(typed.c_str()).substr(typed.Length() - 4), "</r>");

    // AcceptDocument takes either root; the prolog only for route.
    rtztest::Parsed any = parseWith(&RTZ::RTZAcceptor_::AcceptDocument, std::string(kDecl) + capital);
    ASSERT_EQ(any.message, "");
    EXPECT_EQ(any.root->classId, 7814);
    rtztest::Parsed lower = parseWith(&RTZ::RTZAcceptor_::AcceptDocument, doc());
    ASSERT_EQ(lower.message, "");
    EXPECT_STREQ(as<RTZ::route>(lower)->prolog, kDecl);
}

TEST(RtzBinding, XsiTypeChoosesTheRootClass) {
    const std::string body = doc().substr(std::string(kDecl).size() + 6);  // after "<route"
    struct Case {
        std::string text;
        int classId;  // 0: none returned
    };
    const Case cases[] = {
        {" xsi:type=\"Route\"" + body.substr(0, body.size() - 8) + "</Route>", 7814},
        {" xsi:type='route'" + body, 7801},
        {body, 7801},
        {" xsi:type=\"Other\"" + body, 0},
    };
    for (const Case& c : cases) {
        xmlbind::xmlBStringContext ctx;
        ctx.AppendText(c.text.c_str());
        std::unique_ptr<RTZ::route> r(RTZ::RTZAcceptor.AcceptByXsiType_route(&ctx, nullptr, 0));
        EXPECT_EQ(r ? r->classId : 0, c.classId) << c.text;
        EXPECT_EQ(ctx.ErrorFlag(), 0) << ctx.ErrorMessage();
    }
}

TEST(RtzBinding, RawValuesAndTheDoubleQuoteInsideApostrophes) {
    rtztest::Parsed p = parseRoute(doc("<routeInfo routeName='Say \"hi\" &lt;now&gt;' routeAuthor=\"\"/>"));
    ASSERT_EQ(p.message, "");
    auto* route = as<RTZ::route>(p);
    EXPECT_STREQ(route->routeInfo->routeName, "Say \"hi\" &lt;now&gt;");
    const std::string text = printed(route);
    // The quote is written as a reference, so the value keeps its quotes and
    // the printed document reads again.
    EXPECT_NE(text.find(" routeName=\"Say &quot;hi&quot; &lt;now&gt;\"\n routeAuthor=\"\"\n"), std::string::npos);
    rtztest::Parsed again = parseRoute(text);
    ASSERT_EQ(again.message, "");
    EXPECT_STREQ(as<RTZ::route>(again)->routeInfo->routeName, "Say &quot;hi&quot; &lt;now&gt;");
}

TEST(RtzBinding, ExtensionsKeepTheirInnerTextVerbatim) {
    struct Case {
        const char* element;
        const char* content;  // null: absent
        const char* printedForm;
    };
    const Case cases[] = {
        {"<extensions>  <x a=\"1\"/>  </extensions>", "<x a=\"1\"/>  ", "<extensions><x a=\"1\"/>  </extensions>\n"},
        {"<extensions></extensions>", nullptr, "<extensions></extensions>\n"},
        {"<extensions/>", nullptr, "<extensions></extensions>\n"},
        {"<extensions foo='1'><!-- c --><a><!-- kept --></a></extensions>", "<a><!-- kept --></a>",
         "<extensions><a><!-- kept --></a></extensions>\n"},
    };
    for (const Case& c : cases) {
        rtztest::Parsed p = parseRoute(doc("<routeInfo routeName=\"R\"/>", waypointWith(c.element)));
        ASSERT_EQ(p.message, "") << c.element;
        const RTZ::ExtensionsType* e = as<RTZ::route>(p)->waypoints->GetWaypoint(0)->extensions;
        if (c.content)
            EXPECT_STREQ(e->content, c.content);
        else
            EXPECT_EQ(e->content, nullptr);
        EXPECT_EQ(printed(e), c.printedForm);
    }
}

TEST(RtzBinding, PrologIsKeptByteForByte) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string prolog = bom + std::string(kDecl) + "\n<!-- by hand -->\n";
    rtztest::Parsed p = parseRoute(prolog + doc().substr(std::string(kDecl).size()));
    ASSERT_EQ(p.message, "");
    EXPECT_EQ(as<RTZ::route>(p)->prolog, prolog);
    EXPECT_EQ(printed(p.root.get()).rfind(prolog + "<route\n", 0), 0u);
}

TEST(RtzBinding, BuiltElementsAndSetters) {
    RTZ::WaypointsType empty;
    EXPECT_EQ(empty.GetWaypointCount(), 0);
    EXPECT_EQ(empty.GetWaypoint(0), nullptr);
    EXPECT_EQ(RTZ::RTZAcceptor.GeometryTypeName(2), std::string("Orthodrome"));
    EXPECT_EQ(RTZ::RTZAcceptor.GeometryTypeName(7), std::string(""));

    RTZ::RTZFactory* f = RTZ::RTZAcceptor.GetFactory();
    std::unique_ptr<RTZ::ScheduleElementType> e(f->New_ScheduleElementType(nullptr));
    e->SetWaypointId(xmlbind::xmlBStrDup("3"));
    EXPECT_EQ(printed(e.get()), "<sheduleElement\n waypointId=\"3\"\n>\n</sheduleElement>\n");
    e->SetWaypointId(nullptr);  // a mandatory value left out prints empty
    EXPECT_EQ(printed(e.get()), "<sheduleElement\n waypointId=\"\"\n>\n</sheduleElement>\n");

    std::unique_ptr<RTZ::LegType> leg(f->New_LegType(nullptr));
    EXPECT_EQ(leg->classId, 7807);
    EXPECT_EQ(printed(leg.get()), "<leg\n/>\n");
    leg->geometryType = 2;
    leg->SetLegInfo(xmlbind::xmlBStrDup("a&amp;b"));  // texts go out as they were set
    EXPECT_EQ(printed(leg.get()), "<leg\n geometryType=\"Orthodrome\"\n legInfo=\"a&amp;b\"\n/>\n");
}

struct ErrorCase {
    std::string text;
    std::string message;
};

TEST(RtzBinding, EveryRefusedDocumentNamesItsFault) {
    const std::string wp2 = "<waypoint id=\"2\"><position lat=\"3\" lon=\"4\"/></waypoint>";
    auto withLeg = [&](const std::string& leg) { return doc("<routeInfo routeName=\"R\"/>", waypointWith(leg) + wp2); };
    auto withSchedules = [&](const std::string& s) { return doc("<routeInfo routeName=\"R\"/>", wp2, s); };
    const std::string mandatoryMissing = "Mandatory attribute missing: ";
    const ErrorCase cases[] = {
        // route and its attributes
        {doc("<routeInfo routeName=\"R\"/>", wp2, "", ""), mandatoryMissing + "version in route"},
        {doc("<routeInfo routeName=\"R\"/>", wp2, "", " version=\"1\" version=\"1\""), "Duplicate attribute: version"},
        {doc("<routeInfo routeName=\"R\"/>", wp2, "", " version=\"1\" xmlns=\"a\" xmlns=\"a\""),
         "Duplicate attribute: xmlns"},
        {doc("<routeInfo routeName=\"R\"/>", wp2, "", " version=\"1.0\" xmlns:xs=\"a\""), "Char expected: >\n"},
        {doc("<routeInfo routeName=\"R\"/>", wp2, "", " version=1.0"), "Quote expected"},
        // routeInfo
        {doc("<routeInfo routeName =\"A\"/>"), mandatoryMissing + "routeName in RouteInfoType"},
        {doc("<routeInfo routeName=\"A\" vesselGM=\"1\" vesselGM=\"2\"/>"), "Duplicate attribute: vesselGM"},
        {doc("<routeInfo routeName=\"A\">text</routeInfo>"), "String expected: </routeInfo>\n"},
        {doc("<routeInfo routeName=\"A\" /x>"), "Char expected: >\n"},
        // children out of order, missing, misspelt
        {std::string(kDecl) + "<route version=\"1\"><waypoints>" + wp2 +
             "</waypoints><routeInfo routeName=\"R\"/>"
             "</route>",
         "String expected: <routeInfo\n"},
        {std::string(kDecl) + "<route version=\"1\"><routeInfoX routeName=\"R\"/></route>",
         "White space expected after TAG"},
        {doc("<routeInfo routeName=\"R\"/>", wp2 + "<foo/>" + wp2), "String expected: </waypoints>\n"},
        {std::string(kDecl) + "<route version=\"1\"><routeInfo routeName=\"R\"/><waypoints/></route>",
         "Char expected: >\n"},
        {doc("<routeInfo routeName=\"R\"/>", ""), "At least one element expected in repetition"},
        {doc("<routeInfo routeName=\"R\"/>", wp2, "<extensions/><schedules/>"), "String expected: </route>\n"},
        // waypoint and position
        {doc("<routeInfo routeName=\"R\"/>", waypointWith("", " name=\"x\"")), mandatoryMissing + "id in WaypointType"},
        {doc("<routeInfo routeName=\"R\"/>", waypointWith("", " id= \"1\"")), "Quote expected"},
        {doc("<routeInfo routeName=\"R\"/>", waypointWith("", " id=\"1\" id=\"1\"")), "Duplicate attribute: id"},
        {doc("<routeInfo routeName=\"R\"/>", waypointWith("", " id=\"1\" radius='1' radius='2'")),
         "Duplicate attribute: radius"},
        {doc("<routeInfo routeName=\"R\"/>", "<waypoint id=\"1\"><leg/></waypoint>"), "String expected: <position\n"},
        {doc("<routeInfo routeName=\"R\"/>", "<waypoint id=\"1\"><position lon=\"1\"/></waypoint>"),
         mandatoryMissing + "lat in GM_PointType"},
        {doc("<routeInfo routeName=\"R\"/>", "<waypoint id=\"1\"><position/></waypoint>"),
         mandatoryMissing + "lat in GM_PointType"},
        {doc("<routeInfo routeName=\"R\"/>", "<waypoint id=\"1\"><position lat=\"1\"/></waypoint>"),
         mandatoryMissing + "lon in GM_PointType"},
        {doc("<routeInfo routeName=\"R\"/>", "<waypoint id=\"1\"><position lat=\"1\" lat=\"1\"/></waypoint>"),
         "Duplicate attribute: lat"},
        {doc("<routeInfo routeName=\"R\"/>", "<waypoint id=\"1\"><position lat=\"1\" lon=\"2\"></pos></waypoint>"),
         "String expected: </position>\n"},
        // leg
        {withLeg("<leg geometryType=\"Rhumb line\"/>"), "Char expected: \"\n"},
        {withLeg("<leg geometryType='Loxo'/>"), "Char expected: '\n"},
        {withLeg("<leg>x</leg>"), "String expected: </leg>\n"},
        {withLeg("<leg starboardXTD= \"1\"/>"), "Quote expected"},
        {withLeg("<leg draught=\"1\"/>"), "Char expected: >\n"},
        {withLeg("<leg leg=\"1\"/>"), "Char expected: >\n"},
        {withLeg("<leg starboardXTD=\"1\" starboardXTD=\"1\"/>"), "Duplicate attribute: starboardXTD"},
        {withLeg("<leg geometryType=\"Loxodrome\" geometryType=\"\"/>"), "Duplicate attribute: geometryType"},
        {withLeg("<leg></leg ><x/>"), "String expected: </leg>\n"},
        // schedules
        {withSchedules("<schedules><schedule name=\"x\"/></schedules>"), mandatoryMissing + "id in ScheduleType"},
        {withSchedules("<schedules><schedule id=\"1\" id=\"1\"/></schedules>"), "Duplicate attribute: id"},
        {withSchedules("<schedules><schedule id=\"1\"><manual/></schedule></schedules>"), "Char expected: >\n"},
        {withSchedules("<schedules><schedule id=\"1\"><manual></manual></schedule></schedules>"),
         "At least one element expected in repetition"},
        {withSchedules("<schedules><schedule id=\"1\"><manual><scheduleElement waypointId=\"1\"/></manual>"
                       "</schedule></schedules>"),
         "At least one element expected in repetition"},
        {withSchedules("<schedules><schedule id=\"1\"><calculated><scheduleElement waypointId=\"1\"/></calculated>"
                       "</schedule></schedules>"),
         "String expected: </calculated>\n"},
        {withSchedules("<schedules><schedule id=\"1\"><calculated/><manual><sheduleElement waypointId=\"1\"/>"
                       "</manual></schedule></schedules>"),
         "String expected: </schedule>\n"},
        {withSchedules("<schedules><schedule id=\"1\"><extensions/><calculated/></schedule></schedules>"),
         "String expected: </schedule>\n"},
        {withSchedules("<schedules></schedules ></route>"), "String expected: </schedules>\n"},
        {withSchedules("<schedules><schedule id=\"1\"><calculated><sheduleElement speed=\"1\"/></calculated>"
                       "</schedule></schedules>"),
         mandatoryMissing + "waypointId in ScheduleElementType"},
        {withSchedules("<schedules><schedule id=\"1\"><calculated><sheduleElement wind=\"1\" waypointId=\"1\"/>"
                       "</calculated></schedule></schedules>"),
         mandatoryMissing + "waypointId in ScheduleElementType"},
        {withSchedules("<schedules><schedule id=\"1\"><calculated><sheduleElement waypointId=\"1\" wind=\"1\"/>"
                       "</calculated></schedule></schedules>"),
         "Char expected: >\n"},
        {withSchedules("<schedules><schedule id=\"1\"><calculated><sheduleElement waypointId=\"1\" Note=\"\" "
                       "Note=\"\"/></calculated></schedule></schedules>"),
         "Duplicate attribute: Note"},
        {withSchedules("<schedules><schedule id=\"1\"><calculated><sheduleElement waypointId=\"1\" "
                       "absFuelSace=\"1\" absFuelSace=\"1\"/></calculated></schedule></schedules>"),
         "Duplicate attribute: absFuelSace"},
        // roots
        {std::string(kDecl) + "<routes version=\"1\"/>", "White space expected after TAG"},
        {std::string(kDecl) + "<Route version=\"1\"/>", "String expected: <route\n"},
        {"", "Unexpected end of file"},
        // cut texts
        {doc().substr(0, doc().find("routeName=\"R") + 12), "Unexpected end of file"},
        {std::string(kDecl) + "<route version=\"1\" foo=\"bar", "Unexpected end of file"},
        {doc().substr(0, doc().size() - 3), "String expected: </route>\n"},
    };
    for (const ErrorCase& c : cases) {
        rtztest::Parsed p = parseRoute(c.text);
        EXPECT_EQ(p.root, nullptr) << c.text;
        EXPECT_EQ(p.message, c.message) << c.text;
    }

    const ErrorCase otherRoots[] = {
        {"x", "Other character expected (156)"},
        {"<Xoute version=\"1\">", "Other character expected (155)"},
        {"<Ro", "String expected: oute\n"},
        {"<Route>", mandatoryMissing + "version in RouteType"},
        {"<Route version=\"1\"/>", "Char expected: >\n"},
    };
    for (const ErrorCase& c : otherRoots) {
        rtztest::Parsed p = parseWith(&RTZ::RTZAcceptor_::AcceptDocument, c.text);
        EXPECT_EQ(p.root, nullptr) << c.text;
        EXPECT_EQ(p.message, c.message) << c.text;
    }
}

TEST(RtzBinding, EveryCutOfAGoodDocumentFailsWithoutAHang) {
    const std::string full = kFull;
    for (size_t n = 0; n + 1 < full.size(); ++n) {
        rtztest::Parsed p = parseRoute(full.substr(0, n));
        EXPECT_EQ(p.root, nullptr) << n;
        EXPECT_FALSE(p.message.empty()) << n;
    }
}

}  // namespace
