// The acceptor's lexical operations: enumeration names, the two booleans,
// entities, element text and its escaping, and the dispatch on the root name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "weatherrouting/documents/routing_fixtures.h"
#include "xmlbind/xmlbind_test_util.h"

namespace {

using namespace routingtest;
using Reader = int (SWRoutingAcceptor_::*)(xmlbind::xmlBContext*);

struct ReadCase {
    const char* text;
    Reader reader;
    int value;
    int consumed;         // characters taken
    const char* message;  // the error recorded, "" for none
};

void check(const std::vector<ReadCase>& cases) {
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        xmlbind::xmlBStringContext ctx;
        ctx.AppendText(c.text);
        const int value = (g_swRoutingAcceptor.*c.reader)(&ctx);
        if (*c.message) {
            EXPECT_EQ(xmlbtest::messageOf(ctx, c.text), c.message);
            continue;
        }
        EXPECT_FALSE(ctx.ErrorFlag()) << ctx.ErrorMessage();
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(ctx.GetPos(), c.consumed);
    }
}

TEST(RoutingLexer, EnumerationNamesAreToldApartLetterByLetter) {
    const Reader leg = &SWRoutingAcceptor_::ParseLegTypeEnum, wp = &SWRoutingAcceptor_::ParseWaypointTypeEnum,
                 calc = &SWRoutingAcceptor_::ParseCalculationStatusEnum,
                 acc = &SWRoutingAcceptor_::ParseOptimizerAccuracyEnum,
                 spread = &SWRoutingAcceptor_::ParseOptimizerGeographicSpreadEnum,
                 prio = &SWRoutingAcceptor_::ParseOptimizerPriorityEnum,
                 req = &SWRoutingAcceptor_::ParseRequestTypeEnum, three = &SWRoutingAcceptor_::ParseBoolean;
    check({
        {"GC</x>", leg, 2, 2, ""},
        {"RL", leg, 1, 2, ""},
        {"Transit ", leg, 3, 7, ""},
        {"rl", leg, 0, 0, ""},  // case-sensitive: nothing taken
        {"Tr", leg, 0, 1, ""},  // a broken name keeps its first letter taken
        {"Stop", wp, 4, 4, ""},
        {"User", wp, 1, 4, ""},
        {"Idle", calc, 1, 4, ""},
        {"Running", calc, 2, 7, ""},
        {"CompletedWithSuccess", calc, 3, 20, ""},
        {"CompletedWithError", calc, 4, 18, ""},
        {"Completed<", calc, 0, 1, ""},
        {"CompletedWithWarning", calc, 0, 0, "Other character expected (113)"},
        {"CompletedWithErr", calc, 0, 0, "String expected: rror\n"},
        {"CompletedWithSucc", calc, 0, 0, "String expected: uccess\n"},
        {"Low", acc, 3, 3, ""},
        {"Normal", acc, 2, 6, ""},
        {"Narrow", spread, 3, 6, ""},
        {"Normal", spread, 2, 6, ""},
        {"Wide", spread, 1, 4, ""},
        {"Nx", spread, 0, 0, "Other character expected (121)"},
        {"Nor", spread, 0, 0, "String expected: rmal\n"},
        {"Narr", spread, 0, 0, "String expected: rrow\n"},
        {"LowestFuelConsumption", prio, 3, 21, ""},
        {"LowestTotalCost", prio, 4, 15, ""},
        {"FixedTargetArrivalTime", prio, 1, 22, ""},
        {"ShortestSailingTime", prio, 2, 19, ""},
        {"LowestS", prio, 0, 0, "Other character expected (126)"},
        {"LowestFuel", prio, 0, 0, "String expected: uelConsumption\n"},
        {"LowestTotal", prio, 0, 0, "String expected: otalCost\n"},
        {"EvaluateRoute</r>", req, 1, 13, ""},
        {"EvaluateRouteWithDynamics", req, 2, 25, ""},
        {"EvaluateRouteWith</r>", req, 1, 14, ""},  // the W is taken, the end-tag test fails
        {"OptimizeRouteWithDynamics", req, 4, 25, ""},
        {"OptimizeRoute", req, 3, 13, ""},
        {"true", three, 2, 4, ""},
        {"false", three, 1, 5, ""},
        {"TRUE", three, 0, 0, ""},
    });
    EXPECT_STREQ(g_swRoutingAcceptor.LegTypeEnumName(2), "GC");
    EXPECT_STREQ(g_swRoutingAcceptor.OptimizerPriorityEnumName(4), "LowestTotalCost");
    EXPECT_STREQ(g_swRoutingAcceptor.BooleanName(2), "true");
    for (int outside : {0, -1, 5, 99}) {
        EXPECT_STREQ(g_swRoutingAcceptor.CalculationStatusEnumName(outside), "");
        EXPECT_STREQ(g_swRoutingAcceptor.RequestTypeEnumName(outside), "");
    }
}

TEST(RoutingLexer, LenientBooleanReadsEveryFormAndNamesABrokenOne) {
    const Reader b = &SWRoutingAcceptor_::ReadBoolean;
    check({
        {"1", b, 1, 1, ""},
        {"0", b, 0, 1, ""},
        {"true", b, 1, 4, ""},
        {"True", b, 1, 4, ""},
        {"TRUE", b, 1, 4, ""},
        {"false", b, 0, 5, ""},
        {"False", b, 0, 5, ""},
        {"FALSE", b, 0, 5, ""},
        {"on", b, 1, 2, ""},
        {"On", b, 1, 2, ""},
        {"ON", b, 1, 2, ""},
        {"off", b, 0, 3, ""},
        {"Off", b, 0, 3, ""},
        {"OFF", b, 0, 3, ""},
        {"y", b, 1, 1, ""},
        {"yes", b, 1, 3, ""},
        {"Y", b, 1, 1, ""},
        {"YES", b, 1, 3, ""},
        {"Yes", b, 1, 1, ""},  // "es" is left for the end-tag test
        {"n", b, 0, 1, ""},
        {"no", b, 0, 2, ""},
        {"N", b, 0, 1, ""},
        {"NO", b, 0, 2, ""},
        {"oN", b, 0, 0, "Other character expected (146)"},
        {"Tx", b, 0, 0, "Other character expected (155)"},
        {"Ox", b, 0, 0, "Other character expected (161)"},
        {"Fx", b, 0, 0, "Other character expected (167)"},
        {"x", b, 0, 0, "Other character expected (170)"},
        {"fals", b, 0, 0, "String expected: alse\n"},
        {"tr", b, 0, 0, "String expected: rue\n"},
        {"FAL", b, 0, 0, "String expected: LSE\n"},
        {"Tru", b, 0, 0, "String expected: ue\n"},
        {"OF", b, 0, 0, "Char expected: F\n"},
        {"of", b, 0, 0, "Char expected: f\n"},
    });
}

TEST(RoutingLexer, EntitiesAndTheirErrors) {
    const Reader e = &SWRoutingAcceptor_::ReadEntity;
    check({
        {"amp;", e, '&', 4, ""},
        {"apos;", e, '\'', 5, ""},
        {"gt;", e, '>', 3, ""},
        {"lt;", e, '<', 3, ""},
        {"nbsp;", e, ' ', 5, ""},
        {"quot;", e, '"', 5, ""},
        {"ax;", e, 0, 0, "Other character expected (178)"},
        {"#38;", e, 0, 0, "Other character expected (179)"},  // numeric references are not read
        {"copy;", e, 0, 0, "Other character expected (179)"},
        {"am;", e, 0, 0, "String expected: p;\n"},
        {"ap;", e, 0, 0, "String expected: os;\n"},
        {"g;", e, 0, 0, "String expected: t;\n"},
        {"nbs", e, 0, 0, "String expected: bsp;\n"},
        {"quo", e, 0, 0, "String expected: uot;\n"},
    });
}

TEST(RoutingLexer, TextContentWithCdataAndTheThreeWhiteSpaceModes) {
    struct Case {
        const char* text;
        int maxLength, mode;
        const char* value;  // null: no text
        const char* message;
    };
    const std::vector<Case> cases = {
        {" a\tb \n c </x>", -1, 0, " a\tb \n c ", ""},
        {" a\tb \n c </x>", -1, 1, " a b   c ", ""},
        {" a\tb \n  c </x>", -1, 2, "a b c", ""},
        {"x &lt;&amp;&nbsp;y</x>", -1, 0, "x <& y", ""},
        {"a<![CDATA[<b> & c]]>d</x>", -1, 0, "a<b> & cd", ""},
        {"<![CDATA[]]></x>", -1, 0, nullptr, ""},
        {"</x>", -1, 0, nullptr, ""},
        {"abcdef</x>", 5, 0, nullptr, "Maximum length exceeded"},
        {"abcde</x>", 5, 0, "abcde", ""},
        {"a &#60; b</x>", -1, 0, nullptr, "Other character expected (179)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        xmlbind::xmlBStringContext ctx;
        ctx.AppendText(c.text);
        char* value = g_swRoutingAcceptor.ReadTextContent(&ctx, c.maxLength, 0, c.mode);
        if (c.value)
            EXPECT_STREQ(value, c.value);
        else
            EXPECT_EQ(value, nullptr);
        delete[] value;
        if (*c.message)
            EXPECT_EQ(xmlbtest::messageOf(ctx, c.text), c.message);
        else
            EXPECT_FALSE(ctx.ErrorFlag()) << ctx.ErrorMessage();
    }

    xmlbind::xmlBStringBuffer out;
    g_swRoutingAcceptor.WriteEscapedText(&out, "a\"b&c'd<e>f\xe9");
    EXPECT_STREQ(out.c_str(), "a&quot;b&amp;c&apos;d&lt;e&gt;f\xe9");
}

TEST(RoutingLexer, RootNameChoosesTheDocument) {
    struct Case {
        std::string text;
        int classId;          // 0: refused
        const char* message;  // for a refused one
    };
    const std::vector<Case> cases = {
        {"<Ticket/>", Ticket::ClassId, ""},
        {"<Request><requestID/><requestType/><route><ETD/><RouteSpeedSetting/></route></Request>", Request::ClassId,
         ""},
        {"<Response><responseID/><requestID/><requestType/><status/><ticketID/></Response>", Response::ClassId, ""},
        {"<LegTypeEnum>GC</LegTypeEnum>", LegTypeEnum::ClassId, ""},
        {"<WaypointTypeEnum/>", WaypointTypeEnum::ClassId, ""},
        {"<CalculationStatusEnum>Idle</CalculationStatusEnum>", CalculationStatusEnum::ClassId, ""},
        {"<OptimizerAccuracyEnum/>", OptimizerAccuracyEnum::ClassId, ""},
        {"<OptimizerGeographicSpreadEnum/>", OptimizerGeographicSpreadEnum::ClassId, ""},
        {"<OptimizerPriorityEnum/>", OptimizerPriorityEnum::ClassId, ""},
        {"<RequestTypeEnum>OptimizeRoute</RequestTypeEnum>", RequestTypeEnum::ClassId, ""},
        {"<Route/>", 0, "Char expected: e\n"},
        {"<Waypoint/>", 0, "String expected: aypointTypeEnum\n"},
        {"<Rx/>", 0, "Char expected: e\n"},
        {"<Rex/>", 0, "Other character expected (188)"},
        {"<OptimizerX/>", 0, "Other character expected (193)"},
        {"<Optimiser/>", 0, "String expected: ptimizer\n"},
        {"<route/>", 0, "Other character expected (196)"},
        {"  text", 0, "Other character expected (197)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        xmlbind::xmlBStringContext ctx;
        ctx.AppendText(c.text.c_str());
        std::unique_ptr<xmlbind::xmlBBase> root(g_swRoutingAcceptor.AcceptDocument(&ctx));
        if (c.classId) {
            ASSERT_TRUE(root) << ctx.ErrorMessage();
            EXPECT_EQ(root->classId, c.classId);
        } else {
            EXPECT_FALSE(root);
            EXPECT_EQ(xmlbtest::messageOf(ctx, c.text), c.message);
        }
    }

    // The root acceptors check the start tag; the dispatch does not need to.
    xmlbind::xmlBStringContext ctx;
    const std::string status = "<TicketStatus/>";
    ctx.AppendText(status.c_str());
    EXPECT_EQ(g_swRoutingAcceptor.AcceptTicket(&ctx), nullptr);
    EXPECT_EQ(xmlbtest::messageOf(ctx, status), "White space expected after TAG");
    xmlbind::xmlBStringContext other;
    other.AppendText("<Ticket/>");
    EXPECT_EQ(g_swRoutingAcceptor.AcceptResponse(&other), nullptr);
    EXPECT_EQ(xmlbtest::messageOf(other, "<Ticket/>"), "String expected: <Response\n");
}

}  // namespace
