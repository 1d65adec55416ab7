#include <gtest/gtest.h>

#include "chart/view/display_param_block.h"
#include "chart/view/map_view.h"
#include "chart/viewing_group.h"
#include "display/display_push.h"
#include "display/map_config.h"

using namespace display;

namespace {

double Param(const chart::manager::TMapDisplayParams& b, int32_t parameter) {
    double v = -999;
    EXPECT_TRUE(chart::view::GetDisplayParam(b, parameter, &v)) << parameter;
    return v;
}

chart::manager::TMapDisplayParams Defaults() {
    chart::view::MapView view;
    chart::manager::TMapDisplayParams b;
    view.GetDefaultDisplayParams(&b);
    return b;
}

chart::TMapViewingGroup Tree() {
    chart::TMapViewingGroup t;
    t.BuildDefaultTree();
    return t;
}

}  // namespace

TEST(DisplayPushBlock, MainViewEntries) {
    TMapConfig c;
    c.SetDouble(cfg::kShallowContour, 5);
    c.SetDouble(cfg::kDateDepDateStart, 46000);
    DisplayPushSettings s;
    s.safetyContour = 12;
    s.safetyDepth = 14;
    s.connHeight = 20;
    s.zoomStep = 12;
    chart::manager::TMapDisplayParams b = Defaults();
    FillMainDisplayParams(b, c, Tree(), s);
    const std::pair<int32_t, double> expected[] = {
        {0, 5},  {1, 12}, {2, 30}, {7, 14}, {31, 20}, {10, 2}, {14, 0},  {19, 0},     {34, 0},
        {43, 1}, {44, 0}, {50, 1}, {51, 46000}, {52, 0},      {54, 1}, {55, 1}, {88, 1}, {5, 0}};
    for (auto [p, v] : expected) EXPECT_DOUBLE_EQ(Param(b, p), v) << p;
    EXPECT_EQ(b.values[chart::view::kDisplayBlockViewSwitchSlot].i, 1);
    s.zoomStep = 13;
    FillMainDisplayParams(b, c, Tree(), s);
    EXPECT_EQ(Param(b, 88), 0);
}

TEST(DisplayPushBlock, StandbyUsesTheHarbourSafetyContour) {
    TMapConfig c;
    DisplayPushSettings s;
    s.safetyContour = 12;
    s.harbourSafetyContour = 5;
    s.standby = true;
    chart::manager::TMapDisplayParams main = Defaults(), mini = Defaults();
    FillMainDisplayParams(main, c, Tree(), s);
    FillMiniDisplayParams(mini, c, s);
    EXPECT_EQ(Param(main, 1), 5);
    EXPECT_EQ(Param(mini, 1), 5);
    s.standby = false;
    FillMainDisplayParams(main, c, Tree(), s);
    EXPECT_EQ(Param(main, 1), 12);
}

TEST(DisplayPushBlock, TextEntriesFollowTheTree) {
    struct Case {
        std::vector<int32_t> on;
        double p8, p9, p22, p11, p74;
    };
    const Case cases[] = {
        {{1100, 1211}, 1, 1, 1, 0, 0},
        {{1100, 1211, 1212}, 1, 1, 0, 0, 0},
        {{1220, 1232}, 0, 0, 1, 1, 1},
        {{1231}, 0, 1, 0, 0, 0},
    };
    for (const Case& k : cases) {
        chart::TMapViewingGroup t = Tree();
        t.SwitchOff(1000, true, false);
        for (int32_t g : k.on) t.SwitchOn(g, true, false);
        chart::manager::TMapDisplayParams b = Defaults();
        FillMainDisplayParams(b, TMapConfig(), t, DisplayPushSettings());
        EXPECT_EQ(Param(b, 8), k.p8);
        EXPECT_EQ(Param(b, 9), k.p9);
        EXPECT_EQ(Param(b, 22), k.p22);
        EXPECT_EQ(Param(b, 11), k.p11);
        EXPECT_EQ(Param(b, 74), k.p74);
    }
}

TEST(DisplayPushBlock, MiniViewEntries) {
    TMapConfig c;
    c.SetBool(cfg::kSimplifiedSymbols, true);
    DisplayPushSettings s;
    s.connHeight = 20;
    chart::manager::TMapDisplayParams b = Defaults();
    FillMiniDisplayParams(b, c, s);
    const std::pair<int32_t, double> expected[] = {{5, 1},  {22, 1}, {10, 0}, {14, 1}, {19, 0}, {40, 0},
                                                   {41, 0}, {44, 0}, {54, 0}, {55, 0}, {31, 0}, {8, 1}};
    for (auto [p, v] : expected) EXPECT_EQ(Param(b, p), v) << p;
    s.miniFollowsZoom = false;
    b = Defaults();
    FillMiniDisplayParams(b, c, s);
    EXPECT_EQ(Param(b, 19), 1);
    EXPECT_EQ(Param(b, 44), 1);
}

TEST(DisplayPushIndicator, StdButtonShowsTheDisplayCategory) {
    chart::TMapViewingGroup t = Tree();
    t.SwitchOff(30000, true, false);
    DisplayCategoryIndicator d = IndicatorFor(t, 1);
    EXPECT_EQ(d.image, 39);
    EXPECT_TRUE(d.down);
    EXPECT_EQ(d.hintPrefix, "Standard display. ");
    EXPECT_FALSE(IndicatorFor(t, 2).down);
    t.SwitchOff(20000, true, false);
    EXPECT_EQ(IndicatorFor(t, 1).image, 38);
    EXPECT_EQ(IndicatorFor(Tree(), 1).image, 1);
}

TEST(DisplayPushMasks, RouteMaskOnlyWhileRouteHighlightsShow) {
    DisplayPushSettings s;
    s.routeMask = 0x30000;
    s.routeHighlightAlways = true;
    s.deviationPanelShown = true;
    EXPECT_EQ(RouteMaskToPass(s), 0);
    s.deviationPanelShown = false;
    EXPECT_EQ(RouteMaskToPass(s), 0x30000);
    s.routeHighlightAlways = false;
    s.routeCheckResultsListed = true;
    EXPECT_EQ(RouteMaskToPass(s), 0x30000);
    EXPECT_EQ(MainDisplayFlags(s)[1], 1);
    s.presentationMode = 1;
    s.baseModeChecked = true;
    const auto flags = MainDisplayFlags(s);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[4], 0);
    EXPECT_EQ(flags[2], 1);
}

TEST(DisplayPushLights, AnyLightDisplaySwitchesTheGatheringOn) {
    TMapConfig c;
    EXPECT_FALSE(LightsOptionOn(c));
    c.SetBool(cfg::kFullLightLines, true);
    EXPECT_TRUE(LightsOptionOn(c));
}

#include "display/overlay_colours.h"

TEST(OverlayColoursForScheme, ArpaAdjustedByDayAndNightLandByScheme) {
    TokenColours table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint32_t>(i);  // recognisable
    table[35] = 200 | (150 << 8) | (100 << 16);                                       // ARPAT
    OverlayColours o;
    ApplyColourScheme(o, table, 0, false);
    EXPECT_EQ(o.ARPAT, 160u | (135u << 8) | (80u << 16));
    EXPECT_EQ(o.PalARPAT, table[35]);
    EXPECT_EQ(o.LAND, 22u);  // LANDF by day
    EXPECT_EQ(o.PalDNGHL, 18u);
    table[35] = (240u << 8);
    ApplyColourScheme(o, table, 2, false);
    EXPECT_EQ(o.ARPAT, 255u << 8);  // green x 1.1, at most 255
    table[35] = (100u << 8);
    ApplyColourScheme(o, table, 2, false);
    EXPECT_EQ(o.ARPAT, 110u << 8);
    EXPECT_EQ(o.LAND, 21u);  // LANDA at night

    // INT 1: the Pal slots but PalSNDG2 keep their values; at dusk own ship and past track take the UI colour.
    OverlayColours int1;
    int1.PalDNGHL = 0x123456;
    int1.UiShipColour = 0xABCDEF;
    ApplyColourScheme(int1, table, 1, true);
    EXPECT_EQ(int1.PalDNGHL, 0x123456u);
    EXPECT_EQ(int1.PalSNDG2, 25u);
    EXPECT_EQ(int1.SHIPS, 0xABCDEFu);
    EXPECT_EQ(int1.PSTRK, 0xABCDEFu);
    EXPECT_EQ(int1.ARPAT, table[35]);
}
