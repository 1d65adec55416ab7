// The generator on a family of its own: features the weather documents do
// not use, built into this test.

#include "xmlbind_test/demo_xml.h"
#include "xmlbind_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace xmlbind;

namespace {

struct DemoResult {
    std::unique_ptr<xmlBBase> root;
    std::string message;
};

DemoResult parseDemo(const std::string& text) {
    xmlBStringContext ctx;
    ctx.AppendText(text.c_str());
    DemoResult r;
    r.root.reset(DemoxmlAcceptor.AcceptDocument(&ctx));
    if (ctx.ErrorFlag()) r.message = xmlbtest::messageOf(ctx, text);
    return r;
}

TEST(XmlbGenerator, ClassServesSeveralElementNames) {
    DemoResult r = parseDemo(
        "<Track name='t' data-version='3'><Start x='1' y='2'></Start><Via x='3' y='4'/>"
        "<Via x='5' y='6' label='v'/><Count> 2 </Count></Track>");
    ASSERT_EQ(r.message, "");
    auto* track = dynamic_cast<Demo_Track*>(r.root.get());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->classId, 9002);
    EXPECT_EQ(track->data_version, 3);
    ASSERT_NE(track->Start, nullptr);
    EXPECT_EQ(track->Start->classId, 9001);
    EXPECT_EQ(track->End, nullptr);
    EXPECT_EQ(track->GetViaCount(), 2);
    EXPECT_STREQ(track->GetVia(1)->label, "v");
    EXPECT_EQ(track->Count, 2);
    EXPECT_EQ(track->Note, nullptr);
    const std::string expected =
        "<Track name=\"t\" data-version=\"3\"><Start x=\"1.0\" y=\"2.0\"/><Via x=\"3.0\" y=\"4.0\"/>"
        "<Via x=\"5.0\" y=\"6.0\" label=\"v\"/><Count>2</Count></Track>";
    EXPECT_EQ(xmlbtest::printed(track), expected);
    std::unique_ptr<xmlBBase> clone(track->DeepClone(nullptr));
    EXPECT_EQ(xmlbtest::printed(clone.get()), expected);

    // The element's own end tag is the one of the name it was read under.
    EXPECT_EQ(parseDemo("<Track name='t'><Start x='1' y='2'></Point><Count>1</Count></Track>").message,
              "String expected: </Start>\n");
}

TEST(XmlbGenerator, OptionalChildAndTextChildren) {
    DemoResult r = parseDemo(
        "<Track name='t'><Start x='1' y='2'/><End x='7' y='8'/><Count>0</Count>"
        "<Note>a &lt; b</Note></Track>");
    ASSERT_EQ(r.message, "");
    auto* track = dynamic_cast<Demo_Track*>(r.root.get());
    ASSERT_NE(track->End, nullptr);
    EXPECT_STREQ(track->Note, "a < b");
    EXPECT_EQ(xmlbtest::printed(track),
              "<Track name=\"t\"><Start x=\"1.0\" y=\"2.0\"/><End x=\"7.0\" y=\"8.0\"/>"
              "<Count>0</Count><Note>a &lt; b</Note></Track>");
    EXPECT_EQ(parseDemo("<Track name='t'><Start x='1' y='2'/></Track>").message, "String expected: <Count\n");
}

TEST(XmlbGenerator, PrintUnderAnotherNameWithItsType) {
    std::unique_ptr<Demo_Point> p(DemoxmlAcceptor.GetFactory()->CreateDemo_Point(nullptr));
    p->x = 1.5;
    xmlBStringBuffer b;
    p->Print(&b, "<Waypoint", "</Waypoint>", 1);
    EXPECT_STREQ(b.c_str(), "<Waypoint xsi:type=\"PointType\" x=\"1.5\" y=\"0.0\"/>");
}

TEST(XmlbGenerator, DispatchUsesNumberedSteps) {
    EXPECT_EQ(parseDemo("<Nope/>").message, "String expected: ote\n");
    EXPECT_EQ(parseDemo("<X/>").message, "Other character expected (101)");
    EXPECT_EQ(parseDemo("X").message, "Other character expected (100)");
    DemoResult note = parseDemo("<Note/>");
    ASSERT_EQ(note.message, "");
    EXPECT_EQ(xmlbtest::printed(note.root.get()), "<Note></Note>");
}

}  // namespace
