#include <gtest/gtest.h>

#include "display/light_sectors.h"

using namespace display;

namespace {

LightOnScreen Light(int32_t l1, int32_t l2, uint8_t colour, int32_t x = 100, int32_t y = 100, int32_t lon = 1) {
    LightOnScreen l;
    l.limit1 = l1;
    l.limit2 = l2;
    l.colour = colour;
    l.x = x;
    l.y = y;
    l.lon = lon;
    return l;
}

}  // namespace

TEST(LightSectorGeometry, BearingsAndSectors) {
    EXPECT_EQ(SectorBearing(100, 100, 100, 0, 0), 0);      // straight up
    EXPECT_EQ(SectorBearing(100, 100, 200, 100, 0), 900);  // right
    EXPECT_EQ(SectorBearing(100, 100, 100, 200, 0), 1800);
    EXPECT_EQ(SectorBearing(100, 100, 0, 100, 0), 2700);
    EXPECT_EQ(SectorBearing(100, 100, 100, 0, 30), 300);    // the chart rotation adds
    EXPECT_EQ(SectorBearing(100, 100, 100, 100, 45), 450);  // no difference: the rotation alone
    struct Case {
        int32_t l1, l2, bearing;
        bool inside;
    };
    const Case cases[] = {{1000, 1100, 1050, true}, {1000, 1100, 1100, false}, {1000, 1100, 1000, true},
                          {3500, 100, 50, true},    {3500, 100, 3550, true},   {3500, 100, 200, false}};
    for (const Case& k : cases) EXPECT_EQ(InsideSector(k.l1, k.l2, k.bearing), k.inside) << k.l1 << " " << k.bearing;
}

TEST(LightSectorGeometry, EnteringANarrowWhiteSectorAsksForARepaint) {
    // A white sector 3 degrees wide around 90 degrees from the light, and a red one.
    std::vector<LightOnScreen> lights = {Light(885, 915, 4), Light(885, 915, 1, 100, 100, 2),
                                         Light(1800, 1800, 4, 50, 50, 3)};
    SectorCheck c;
    c.observerX = 300;
    c.observerY = 100;
    c.notifyPointOnChart = true;
    c.leadSectorsOn = true;
    EXPECT_TRUE(CheckLightSectors(lights, c));
    EXPECT_TRUE(lights[0].active);
    EXPECT_TRUE(lights[1].active);
    EXPECT_FALSE(lights[2].active);
    EXPECT_FALSE(CheckLightSectors(lights, c));  // still inside: nothing new
    lights[0].markerShown = true;
    c.observerY = 0;  // left the sector
    EXPECT_TRUE(CheckLightSectors(lights, c));
    EXPECT_FALSE(lights[0].active);
    EXPECT_FALSE(lights[0].markerShown);
    std::vector<LightOnScreen> red = {Light(885, 915, 1)};
    c.observerY = 100;
    EXPECT_FALSE(CheckLightSectors(red, c));  // a red sector is no leading sector
    EXPECT_TRUE(red[0].active);
}

TEST(LightRhythmTable, StepsAndPhases) {
    LightRhythms r;
    r.SetPhase(0, 3);
    EXPECT_EQ(r.Step(0), 0x8e);  // bits 1, 2, 3 and 7
    EXPECT_TRUE(r.Lit(0, 0x02));
    EXPECT_FALSE(r.Lit(0, 0x01));
    EXPECT_TRUE(r.Lit(0, 0x80));
    const int lengths[] = {10, 15, 20, 25, 30, 40, 50, 60, 75};
    for (uint8_t row = 0; row < 9; ++row) EXPECT_EQ(LightRhythms::Length(row), lengths[row]) << int(row);
    r.SetPhase(0, 9);
    r.Advance();
    EXPECT_EQ(r.Step(0), 0x00);  // wrapped
    EXPECT_FALSE(r.Lit(9, 0xFF));
}

TEST(LightSelectionSlots, ThreeNewestAndToggling) {
    const std::vector<LightOnScreen> lights = {Light(0, 900, 4, 10, 10, 1), Light(900, 1800, 1, 10, 10, 1),
                                               Light(1800, 1800, 4, 100, 10, 2), Light(1800, 1800, 4, 200, 10, 3),
                                               Light(1800, 1800, 4, 300, 10, 4)};
    LightSelection s;
    EXPECT_FALSE(s.Toggle(lights, 0, 500, 500));
    ASSERT_TRUE(s.Toggle(lights, 0, 15, 12));
    EXPECT_EQ(s.Slots()[2].sectors.size(), 2u);  // both sectors at the light's point
    s.Toggle(lights, 0, 100, 10);
    s.Toggle(lights, 0, 200, 10);
    EXPECT_EQ(s.Slots()[0].lon, 1);
    s.Toggle(lights, 0, 300, 10);  // a fourth frees the oldest
    EXPECT_EQ(s.Slots()[0].lon, 2);
    EXPECT_EQ(s.Slots()[2].lon, 4);
    s.Toggle(lights, 1, 300, 10);  // another button changes the mode
    EXPECT_EQ(s.Slots()[2].mode, 1);
    s.Toggle(lights, 1, 300, 10);  // the same button frees it; the older move up
    EXPECT_FALSE(s.Slots()[0].inUse);
    EXPECT_EQ(s.Slots()[1].lon, 2);
    EXPECT_EQ(s.Slots()[2].lon, 3);
}

TEST(LightSectorGeometry, VisibilityCircleAndLimitLineOffsets) {
    // 16 m conning height, a light 25 m high, 10 pixels a mile: 2.08 * (4 + 5) miles.
    EXPECT_EQ(VisibilityRadius(10, 16, 250), 187);
    EXPECT_EQ(VisibilityRadius(10, 0, 250), 0);
    int32_t dx = 0, dy = 0;
    LimitLineOffset(0, 0, 1, &dx, &dy);
    EXPECT_EQ(dx, 2);
    EXPECT_EQ(dy, 0);
    LimitLineOffset(900, 0, -1, &dx, &dy);  // sector 4: (0, 2), the other side
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -2);
    LimitLineOffset(100, 30, 1, &dx, &dy);  // 10 - 30 + 360 = 340: sector 15
    EXPECT_EQ(dx, 2);
    EXPECT_EQ(dy, 0);
}

TEST(ActiveLightMarkers, FlashInTheRhythmWhileActiveOrAllRound) {
    LightRhythms r;
    r.SetPhase(0, 3);  // step 8e: bit 0x02 lit, 0x01 dark
    std::vector<LightOnScreen> lights = {Light(1000, 1100, 4), Light(1800, 1800, 1), Light(1000, 1100, 3),
                                         Light(1000, 1100, 4)};
    lights[0].active = true;
    for (auto& l : lights) {
        l.rhythm = 0;
        l.rhythmBit = 0x02;
    }
    lights[3].rhythm = 9;  // no rhythm: never a marker
    EXPECT_TRUE(RefreshActiveLights(lights, r, true));
    EXPECT_TRUE(lights[0].markerShown);
    EXPECT_TRUE(lights[1].markerShown);   // all round
    EXPECT_FALSE(lights[2].markerShown);  // the observer is not in its sector
    EXPECT_FALSE(lights[3].markerShown);
    EXPECT_FALSE(RefreshActiveLights(lights, r, true));  // nothing new
    r.SetPhase(0, 0);                                    // all dark
    EXPECT_TRUE(RefreshActiveLights(lights, r, true));
    EXPECT_FALSE(lights[0].markerShown);
    // Without flashing the marker stays on.
    RefreshActiveLights(lights, r, false);
    EXPECT_TRUE(lights[0].markerShown);
}

TEST(ActiveLightMarkers, NamesAndTheLightUnderThePointer) {
    const std::vector<NamedLight> names = {{5, 6, "Fulehuk"}, {7, 8, "Torbjørnskjær"}};
    EXPECT_EQ(LightNameAt(names, 7, 8), "Torbjørnskjær");
    EXPECT_EQ(LightNameAt(names, 7, 9), "");
    const std::vector<LightOnScreen> lights = {Light(1, 1, 4, 100, 100), Light(1, 1, 4, 300, 300)};
    EXPECT_EQ(LightAt(lights, 119, 81), 0);
    EXPECT_EQ(LightAt(lights, 120, 100), -1);
    EXPECT_EQ(LightAt(lights, 290, 310), 1);
}

TEST(CameraLightIdentification, NarrowestLitSectorNearTheAimPoint) {
    auto lit = [](LightOnScreen l, const char* description) {
        l.active = true;
        l.description = description;
        return l;
    };
    // An all-round light, a wide and a narrow lit sector at the aim point,
    // and a narrow dark one that does not count.
    LightOnScreen dark = Light(100, 120, 4, 105, 95, 4);
    dark.description = "dark";
    std::vector<LightOnScreen> lights{Light(1800, 1800, 5, 100, 100, 1), lit(Light(3500, 400, 4, 110, 110, 2), "wide"),
                                      lit(Light(0, 30, 1, 90, 119, 3), "narrow"), dark};
    lights[0].description = "all round";
    std::vector<NamedLight> names{{1, 0, "Torungen"}, {3, 0, "Lille Torungen"}};
    CameraAim aim{100, 100, false, 10};
    CameraLight c;
    ASSERT_TRUE(IdentifyCameraLight(lights, names, aim, &c));
    EXPECT_EQ(c.index, 2);
    // Two candidates: the narrow one's description, then the wide one's.
    EXPECT_EQ(c.text1, "narrow");
    EXPECT_EQ(c.text2, "wide");

    struct Case {
        const char* best;
        const char* second;
        const char* secondName;
        const char* text1;
        const char* text2;
    } cases[] = {
        {"", "wide", "Torungen", "Torungen", "wide"},
        {"", "wide", "", "wide", ""},
        {"narrow", "", "Torungen", "Torungen", "narrow"},
        {"narrow", "", "", "narrow", ""},
    };
    for (const Case& k : cases) {
        std::vector<LightOnScreen> two{lit(Light(3500, 400, 4, 100, 100, 1), k.second),
                                       lit(Light(0, 30, 1, 100, 100, 3), k.best)};
        std::vector<NamedLight> named{{1, 0, k.secondName}};
        ASSERT_TRUE(IdentifyCameraLight(two, named, aim, &c));
        EXPECT_EQ(c.text1, k.text1) << k.best << "/" << k.second << "/" << k.secondName;
        EXPECT_EQ(c.text2, k.text2) << k.best << "/" << k.second << "/" << k.secondName;
    }

    // One candidate: its name over its description, or the description alone.
    std::vector<LightOnScreen> one{lights[0]};
    ASSERT_TRUE(IdentifyCameraLight(one, names, aim, &c));
    EXPECT_EQ(c.text1, "Torungen");
    EXPECT_EQ(c.text2, "all round");
    ASSERT_TRUE(IdentifyCameraLight(one, {}, aim, &c));
    EXPECT_EQ(c.text1, "all round");
    EXPECT_EQ(c.text2, "");

    // Nothing within 20 pixels, and the cases where nothing is identified.
    EXPECT_FALSE(IdentifyCameraLight(lights, names, CameraAim{300, 300, false, 10}, &c));
    EXPECT_EQ(c.index, -1);
    EXPECT_TRUE(c.text1.empty() && c.text2.empty());
    ASSERT_TRUE(IdentifyCameraLight(lights, names, aim, &c));
    EXPECT_FALSE(IdentifyCameraLight(lights, names, CameraAim{100, 100, true, 10}, &c));
    EXPECT_EQ(c.index, -1);
    EXPECT_EQ(c.text1, "narrow") << "a locked target keeps the texts";
    EXPECT_FALSE(IdentifyCameraLight(lights, names, CameraAim{100, 100, false, 14}, &c));
    EXPECT_TRUE(c.text1.empty());
    EXPECT_FALSE(IdentifyCameraLight({}, names, aim, &c));
}
