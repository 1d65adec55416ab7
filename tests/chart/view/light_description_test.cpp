// Light characteristics in chart notation and the light records: text
// building, signal groups, rhythm classes, sector limits and the record
// defaults of absent attributes.

#include <gtest/gtest.h>

#include "chart/view/light_description.h"

using namespace chart::view;

namespace {

using namespace chartkernel::lightflag;
constexpr double kNo = kLightAbsentValue;

TEST(LightDescription, CharacteristicTexts) {
    struct Case {
        int32_t character;
        const char* group;
        double period, height, range;
        uint16_t flags;
        const char* text;
    } cases[] = {
        {2, "(3)", 10, 12, 15, kWhite | kRed, "Fl(3)WR 10s12m15M"},
        {1, "", kNo, 12, 15, kWhite, "F W 12m15M"},
        {14, "(2)(1)", 10, kNo, kNo, kWhite, "Fl(2)+LFl W 10s"},
        {14, "(2)(3)", 10, kNo, kNo, kWhite, "Fl(2)+LFl(3)W 10s"},
        {25, "", 15, kNo, kNo, kYellow, "Q+LFl Y 15s"},
        {2, "(1)", 3, kNo, 3, kRed, "Fl R 3s3M"},
        {2, "()", 2.25, kNo, kNo, kGreen, "Fl G 2.3s"},
        {7, "", 4, 12, 7, kGreen, "Iso G 4s12m7M"},
        {8, "(2)", kNo, kNo, kNo, 0, "Oc(2)"},
        {12, "(A)", 8, kNo, kNo, kWhite, "Mo(A)W 8s"},
        {29, "", kNo, kNo, kNo, kWhite | kGreen, "AlF Fl WG "},
        // Every colour in chart order, category prefixes and status suffixes.
        {4, "", 1, kNo, kNo, 0x07F8, "Q WRGBYAVO 1s"},
        {2, "", 5, kNo, kNo, kDirectional | kAero | kFogDetector | kWhite, "Dir Aero Fog Det Lt Fl W 5s"},
        {1, "", kNo, kNo, kNo, kOccasional | kTemporary | kPrivate | kExtinguished | kUnwatched,
         "F (occas)(temp)(priv)(exting)(U)"},
        // An unknown character adds nothing but the group.
        {99, "(2)", 6, kNo, kNo, 0, "(2)6s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLightDescription(c.character, c.group, c.period, c.height, c.range, c.flags), c.text)
            << "character " << c.character << " group " << c.group;
}

TEST(LightDescription, SignalGroupCodes) {
    struct Case {
        const char* text;
        int32_t code;
    } cases[] = {{"(2)", 2},
                 {"(12)", 12},
                 {"(2+1)", kSignalGroupOther},
                 {"(2)(1)", kSignalGroupOther},
                 {"(A)", kSignalGroupA},
                 {"(U)", kSignalGroupU},
                 {"(B)", kSignalGroupOther},
                 {"(0)", kSignalGroupOther},
                 {"()", kLightAbsent},
                 {"", kLightAbsent}};
    for (const Case& c : cases) EXPECT_EQ(SignalGroupCode(c.text), c.code) << c.text;
}

TEST(LightDescription, SectorLimitsSeenFromTheLight) {
    EXPECT_EQ(SectorLimitTenths(90), 2700);
    EXPECT_EQ(SectorLimitTenths(270), 900);
    EXPECT_EQ(SectorLimitTenths(180), 3600);
    EXPECT_EQ(SectorLimitTenths(0), 1800);
    EXPECT_EQ(SectorLimitTenths(88.05), 2680);
    EXPECT_EQ(SectorLimitTenths(kNo), 1800);
}

TEST(LightDescription, ColourIndexes) {
    const int32_t codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, kLightAbsent};
    const uint8_t index[] = {5, 4, 5, 1, 3, 5, 4, 5, 5, 4, 5, 5, 5};
    for (size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(LightColourIndex(codes[i]), index[i]) << codes[i];
}

TEST(LightDescription, RhythmClassesAndPatterns) {
    struct Case {
        int32_t character, group;
        double period;
        int cls, pattern;
    } cases[] = {
        // Class from the period alone (flashing, single group).
        {2, 1, 0.5, 9, 16},
        {2, 1, 2.5, 0, 16},
        {2, 1, 3.0, 1, 16},
        {2, 1, 4.0, 2, 16},
        {2, 1, 5.0, 3, 16},
        {2, 1, 6.0, 4, 16},
        {2, 1, 8.0, 5, 16},
        {2, 1, 10.0, 6, 16},
        {2, 1, 12.0, 7, 16},
        {2, 1, 15.0, 9, 16},
        {2, 1, 19.0, 9, 16},
        {2, kLightAbsent, kNo, 9, 16},
        {2, 2, 6.0, 4, 32},
        {3, 3, 6.0, 4, 64},
        {2, 4, 6.0, 4, 128},
        {2, 5, 6.0, 9, 16},
        // Isophase is capped at class 5.
        {7, kLightAbsent, 10.0, 5, 1},
        {7, kLightAbsent, 4.0, 2, 1},
        {7, kLightAbsent, kNo, 9, 1},
        {8, 2, 6.0, 4, 4},
        {8, 3, 6.0, 4, 8},
        {8, 4, 6.0, 9, 2},
        {8, kLightAbsent, kNo, 9, 2},
        {4, 2, 12.0, 6, 32},
        {4, 2, kNo, 9, 32},
        {4, 3, kNo, 6, 64},
        {4, 4, 10.0, 5, 128},
        {4, 9, 10.0, 8, 128},
        {4, kLightAbsent, kNo, 8, 2},
        {5, 3, kNo, 3, 64},
        {6, 9, kNo, 6, 1},
        {5, kLightAbsent, 1.0, 8, 1},
        {5, 4, kNo, 9, 128},
        {9, 1, kNo, 8, 4},
        {10, 1, kNo, 8, 8},
        {11, 1, kNo, 8, 8},
        {12, kSignalGroupA, kNo, 8, 16},
        {12, kSignalGroupU, 5.0, 8, 32},
        {12, 1, kNo, 8, 32},
        {12, 1, 5.0, 8, 16},
        {25, 1, kNo, 8, 64},
        {26, 1, kNo, 6, 128},
        {27, 1, kNo, 6, 128},
        {1, kLightAbsent, 5.0, 9, 0},
        {14, 2, 5.0, 9, 0},
        {kLightAbsent, kLightAbsent, 5.0, 9, 0},
    };
    for (const Case& c : cases) {
        uint8_t cls = 0, pattern = 0;
        LightRhythm(c.character, c.group, c.period, &cls, &pattern);
        EXPECT_EQ(cls, c.cls) << "character " << c.character << " group " << c.group << " period " << c.period;
        EXPECT_EQ(pattern, c.pattern) << "character " << c.character << " group " << c.group << " period " << c.period;
    }
}

TEST(LightDescription, SectorRecordFromAttributes) {
    LightAttributes a;
    a.colours = {1, 3};
    a.hasCharacter = true;
    a.character = 2;
    a.hasSignalGroup = true;
    a.signalGroup = "(3)";
    a.period = 10;
    a.height = 12;
    a.range = 15;
    a.sector1 = 90;
    a.sector2 = 270;
    a.status = {2, 17};
    TMapLightSector s;
    const uint16_t flags = FillLightSector(a, &s);
    EXPECT_EQ(flags, kWhite | kRed | kOccasional | kUnwatched);
    EXPECT_EQ(s.colour, 5);  // several colours
    EXPECT_EQ(s.signalGroup, 3);
    EXPECT_STREQ(s.description, "Fl(3)WR 10s12m15M(occas)(U)");

    const TMapLightRecord r = MakeLightRecord(s);
    EXPECT_EQ(r.sector1, 2700);
    EXPECT_EQ(r.sector2, 900);
    EXPECT_EQ(r.period, 10);
    EXPECT_EQ(r.range, 150);
    EXPECT_EQ(r.height, 120);
    EXPECT_EQ(r.character, 2);
    EXPECT_EQ(r.signalGroup, 3);
    EXPECT_EQ(r.rhythmClass, 6);
    EXPECT_EQ(r.pattern, 64);
    EXPECT_EQ(r.colourIndex, 5);

    // Amber alone is kept as blue; a single colour keeps its code.
    LightAttributes amber;
    amber.colours = {0, 9};
    TMapLightSector b;
    EXPECT_EQ(FillLightSector(amber, &b), kAmber);
    EXPECT_EQ(b.colour, 5);
    LightAttributes green;
    green.colours = {4};
    TMapLightSector g;
    FillLightSector(green, &g);
    EXPECT_EQ(g.colour, 4);
    EXPECT_EQ(MakeLightRecord(g).colourIndex, 3);
}

TEST(LightDescription, AbsentAttributesGiveTheRecordDefaults) {
    TMapLightSector s;
    FillLightSector(LightAttributes{}, &s);
    EXPECT_EQ(s.colour, kLightAbsent);
    EXPECT_EQ(s.character, kLightAbsent);
    EXPECT_EQ(s.signalGroup, kLightAbsent);
    const TMapLightRecord r = MakeLightRecord(s);
    EXPECT_EQ(r.range, 90);
    EXPECT_EQ(r.period, 255);
    EXPECT_EQ(r.character, 255);
    EXPECT_EQ(r.signalGroup, 255);
    EXPECT_EQ(r.height, 30);
    EXPECT_EQ(r.sector1, 1800);
    EXPECT_EQ(r.sector2, 1800);
    EXPECT_EQ(r.rhythmClass, 9);
    EXPECT_EQ(r.colourIndex, 5);
}

TEST(LightDescription, FloodLightsAndUnusableGroups) {
    // A flood light keeps its description but is marked for no display record.
    LightAttributes flood;
    flood.hasCharacter = true;
    flood.character = 1;
    flood.categories = {8, 1};
    flood.colours = {1};
    TMapLightSector s;
    EXPECT_EQ(FillLightSector(flood, &s), kWhite | kDirectional);
    EXPECT_EQ(s.character, kLightFlood);
    EXPECT_STREQ(s.description, "Dir F W ");

    // A group that is no number stops the animation whatever the character.
    LightAttributes odd;
    odd.hasCharacter = true;
    odd.character = 2;
    odd.hasSignalGroup = true;
    odd.signalGroup = "(2+1)";
    odd.period = 2.5;
    TMapLightSector o;
    FillLightSector(odd, &o);
    const TMapLightRecord r = MakeLightRecord(o);
    EXPECT_EQ(r.signalGroup, kSignalGroupOther);
    EXPECT_EQ(r.rhythmClass, 9);
    EXPECT_EQ(r.period, 2);

    // Descriptions are cut to 63 characters.
    LightAttributes longText;
    longText.hasCharacter = true;
    longText.character = 2;
    longText.hasSignalGroup = true;
    longText.signalGroup = "(" + std::string(80, '9') + ")";
    TMapLightSector l;
    FillLightSector(longText, &l);
    EXPECT_EQ(std::string(l.description).size(), 63u);
}

}  // namespace
