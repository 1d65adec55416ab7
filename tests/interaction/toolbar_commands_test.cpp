// The main tool bar's Route and Symbol buttons and the choices of the symbol
// and line tool bars.

#include <gtest/gtest.h>

#include "interaction/toolbar_commands.h"
#include "interaction_fixture.h"

namespace interaction::test {
namespace {

class ToolbarTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        secondary = std::make_unique<shell::R_typ>();
        active = route.get();
        const RouteSlots routeSlots{route.get(), secondary.get(), &active};
        edits = std::make_unique<EditCommands>(s, *store, chart, host, routeSlots);
        toolbars = std::make_unique<ToolbarCommands>(s, host, *edits, routeSlots);
    }
    std::unique_ptr<shell::R_typ> secondary;
    shell::R_typ* active = nullptr;
    std::unique_ptr<EditCommands> edits;
    std::unique_ptr<ToolbarCommands> toolbars;
};

TEST_F(ToolbarTest, OpeningTheRouteBarFinishesASymbolEdit) {
    host.SetShown("SymbBar", true);
    edits->sy_drawExecute();
    ASSERT_TRUE(s.editActive);
    toolbars->RouteExecute(true);
    EXPECT_TRUE(host.IsShown("RouteBar"));
    EXPECT_TRUE(host.IsDown("RouteBtn"));
    EXPECT_FALSE(host.IsShown("SymbBar"));
    EXPECT_FALSE(s.symbolPlaceMode);
    EXPECT_FALSE(s.editActive);
}

TEST_F(ToolbarTest, ClosingTheRouteBarEmptiesRouteTwoFirst) {
    host.SetShown("RouteBar", true);
    route->routeId = 7;
    secondary->routeId = 9;
    secondary->count = 2;
    active = secondary.get();
    toolbars->RouteExecute(true);
    EXPECT_EQ(active, route.get());
    EXPECT_EQ(secondary->routeId, 0);
    EXPECT_EQ(secondary->count, 0);
    EXPECT_TRUE(host.IsShown("RouteBar"));  // still open for route 1
    EXPECT_TRUE(host.IsDown("RouteBtn"));

    int asked = 0;
    toolbars->endRouteMonitoring = [&] { return ++asked, false; };
    toolbars->RouteExecute(true);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(host.IsShown("RouteBar"));  // monitoring goes on: the bar stays
    toolbars->endRouteMonitoring = nullptr;
    toolbars->RouteExecute(true);
    EXPECT_FALSE(host.IsShown("RouteBar"));
    EXPECT_FALSE(host.IsDown("RouteBtn"));
}

TEST_F(ToolbarTest, SymbolAndLineChoices) {
    toolbars->MarkButton(2);
    EXPECT_EQ(s.symbolCode, 51);
    EXPECT_EQ(s.symbolColour, 4);
    // The picture buttons: the table of pictures, also after a new picture is chosen.
    toolbars->PictureButton(5);
    EXPECT_EQ(s.symbolCode, 30);
    toolbars->SelectPicture(10);
    EXPECT_EQ(s.symbolCode, 0);
    toolbars->SelectPicture(49);
    EXPECT_EQ(s.symbolCode, 49);
    toolbars->SelectPicture(50);  // no such picture
    EXPECT_EQ(s.symbolCode, 49);
    toolbars->SymbolColour(7);
    EXPECT_EQ(s.symbolColour, 4);

    toolbars->LineColour(1);
    toolbars->LineKind(1);
    EXPECT_EQ(s.lineType, 1);
    EXPECT_EQ(s.lineColour, 1);
    toolbars->LineKind(5);  // a current is drawn in yellow
    EXPECT_EQ(s.lineType, 5);
    EXPECT_EQ(s.lineColour, 4);
    EXPECT_TRUE(host.IsDown("btnLiYellow"));
}

TEST(DisplayWindow, ANewObjectIsKeptInTheWindow) {
    struct Case {
        int64_t from, to, after;
        int64_t expected;
    };
    constexpr int64_t now = 1000;
    const Case cases[] = {
        {0, 0, 2000, now},        // now beyond the range: the after date comes back to now
        {1500, 3000, 2000, now},  // the range starts later
        {500, 1500, 2000, 2000},  // now inside the range: shown already
        {0, 0, 500, 500},         // after lies before now
    };
    for (const Case& c : cases) {
        int64_t after = c.after;
        KeepNewObjectsShown(c.from, c.to, &after, now);
        EXPECT_EQ(after, c.expected) << c.from << ".." << c.to << " after " << c.after;
    }
}

}  // namespace
}  // namespace interaction::test
