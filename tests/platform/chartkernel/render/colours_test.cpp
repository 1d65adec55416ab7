#include <gtest/gtest.h>

#include <set>

#include "platform/chartkernel/s57_catalogue.h"
#include "platform/chartkernel/render/portrayal_table.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "platform/chartkernel/render/viewing_group_set.h"

namespace chartkernel {
namespace {

TEST(S52Colours, TokensKeepTheirSlotsAndNamesRoundTrip) {
    EXPECT_EQ(ColourTokenIndex("NODTA"), 0);
    EXPECT_EQ(ColourTokenIndex("CHBLK"), 2);
    EXPECT_EQ(ColourTokenIndex("LANDA"), 21);
    EXPECT_EQ(ColourTokenIndex("DEPDW"), 28);
    EXPECT_EQ(ColourTokenIndex("DEPVS"), 31);
    EXPECT_EQ(ColourTokenIndex("RES05"), 62);
    EXPECT_EQ(ColourTokenIndex("BKAJ1"), 61);
    EXPECT_EQ(ColourTokenIndex("depdw"), -1);
    for (int i = 0; i < kColourTokenCount; ++i) EXPECT_EQ(ColourTokenIndex(ColourTokenName(i)), i);
    EXPECT_TRUE(ColourTokenName(63).empty());
}

TEST(S52Colours, SchemesAreNamedAsThePaletteFilesKeyThem) {
    EXPECT_EQ(ColourSchemeName(0), "Day Bright");
    EXPECT_EQ(ColourSchemeName(1), "Day Blackback");
    EXPECT_EQ(ColourSchemeName(2), "Day Whiteback");
    EXPECT_EQ(ColourSchemeName(3), "Dusk");
    EXPECT_EQ(ColourSchemeName(4), "Night");
    EXPECT_TRUE(ColourSchemeName(5).empty());
}

// What a chart must keep apart in every scheme: land, the water shades, the
// contours against the water, and the buoy colours.
TEST(S52Colours, ChartColoursStayDistinctInEveryScheme) {
    for (int s = 0; s < kColourSchemeCount; ++s) {
        const std::set<Rgb> distinct{
            SchemeColour(s, Colour::LANDA), SchemeColour(s, Colour::DEPDW), SchemeColour(s, Colour::DEPVS),
            SchemeColour(s, Colour::DEPMS), SchemeColour(s, Colour::DEPMD), SchemeColour(s, Colour::DEPIT),
            SchemeColour(s, Colour::DEPSC), SchemeColour(s, Colour::CHRED), SchemeColour(s, Colour::CHGRN)};
        EXPECT_EQ(distinct.size(), 9u) << ColourSchemeName(s);
    }
    // Night is dark: no chart colour brighter than a third of full scale.
    for (int t = 0; t < kColourTokenCount; ++t) {
        const Rgb c = SchemeColour(ColourScheme::Night, static_cast<Colour>(t));
        EXPECT_LE(std::max({RedOf(c), GreenOf(c), BlueOf(c)}), 0x60) << ColourTokenName(t);
    }
    EXPECT_EQ(SchemeColour(9, Colour::DEPDW), SchemeColour(0, Colour::DEPDW));
    EXPECT_EQ(ToColorRef(0x112233), 0x332211u);
    EXPECT_EQ(FromColorRef(0x332211), 0x112233u);
}

TEST(PortrayalTable, ClassesCarryCategoryGroupAndRule) {
    struct Case {
        uint16_t code;
        const char* acronym;
        DisplayCategory category;
        int32_t group;
        DrawRule rule;
    };
    const Case cases[] = {
        {42, "DEPARE", DisplayCategory::Base, 13030, DrawRule::DepthArea},
        {71, "LNDARE", DisplayCategory::Base, 12010, DrawRule::Land},
        {30, "COALNE", DisplayCategory::Base, 12410, DrawRule::Coastline},
        {17, "BOYLAT", DisplayCategory::Standard, 27010, DrawRule::Buoy},
        {75, "LIGHTS", DisplayCategory::Standard, 27070, DrawRule::Light},
        {129, "SOUNDG", DisplayCategory::Other, 33010, DrawRule::Soundings},
        {159, "WRECKS", DisplayCategory::Other, 34050, DrawRule::Wreck},
    };
    for (const Case& c : cases) {
        const ClassPortrayal& row = PortrayalOf(c.code);
        EXPECT_EQ(row.acronym, c.acronym);
        EXPECT_EQ(row.category, c.category) << c.acronym;
        EXPECT_EQ(row.viewingGroup, c.group) << c.acronym;
        EXPECT_EQ(row.rule, c.rule) << c.acronym;
        EXPECT_EQ(CategoryOfGroup(row.viewingGroup), row.category) << c.acronym;
    }
    EXPECT_EQ(PortrayalOf(302).rule, DrawRule::Hidden);  // M_COVR
    EXPECT_EQ(PortrayalOf(160).viewingGroup, 33060);     // tidal stream: current information
    EXPECT_EQ(PortrayalOf(17050).rule, DrawRule::Unknown);
}

// Every object class of the S-57 catalogue has its own look: none falls to
// the unknown object's question mark, and each row names its class.
TEST(PortrayalTable, EveryCatalogueClassIsPortrayed) {
    size_t classes = 0;
    for (const S57ClassEntry& c : S57Catalogue::Instance().Classes()) {
        if (c.code <= 0 || c.code >= 300) continue;  // meta and collection objects are not drawn
        ++classes;
        const ClassPortrayal& row = PortrayalOf(static_cast<uint16_t>(c.code));
        EXPECT_NE(row.rule, DrawRule::Unknown) << c.acronym;
        EXPECT_EQ(row.acronym, c.acronym) << c.code;
    }
    EXPECT_GT(classes, 150u);
}

TEST(ViewingGroupSet, SwitchesOneGroupADecadeOrAll) {
    ViewingGroupSet s;
    EXPECT_TRUE(s.IsOn(27070));
    EXPECT_TRUE(s.Switch(false, 10000, ViewingGroupSet::kAll));
    EXPECT_FALSE(s.IsOn(27070));
    EXPECT_TRUE(s.Switch(true, 27070, ViewingGroupSet::kSingle));
    EXPECT_TRUE(s.IsOn(27070));
    EXPECT_FALSE(s.IsOn(27010));
    EXPECT_TRUE(s.Switch(true, 27000, ViewingGroupSet::kDecade));
    EXPECT_TRUE(s.IsOn(27010));
    EXPECT_FALSE(s.IsOn(28010));
    EXPECT_FALSE(s.Switch(true, 500, ViewingGroupSet::kSingle));
    EXPECT_FALSE(s.Switch(true, 27000, 7));
    EXPECT_TRUE(s.IsOn(1100));  // outside the kernel's groups: always on
    s.Reset();
    EXPECT_TRUE(s.IsOn(28010));
}

}  // namespace
}  // namespace chartkernel
