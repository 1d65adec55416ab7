// The windows' colours of a scheme: the fixed standard colours of
// presentation mode 1, the chart-derived ones of mode 0, the system colour
// set and the tide window's colours taken from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mainwindow/window_colours.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "shell/settings_block.h"

using namespace mainwindow;

namespace {

uint32_t Token(int chartScheme, chartkernel::Colour c) {
    return chartkernel::ToColorRef(chartkernel::SchemeColour(chartScheme, c));
}

TEST(WindowColours, FixedModeGivesTheStockSymbolColoursByDay) {
    const WindowColours c = MakeWindowColours(0, 1);
    // Red, dark red, yellow, olive, lime, green, black, grey, silver, white
    // as the stock pictures draw them, so only red and blue change.
    const uint32_t stock[] = {0x0000FF, 0x000080, 0x00FFFF, 0x008080, 0x00FF00,
                              0x008000, 0,        0x808080, 0xC0C0C0, 0xFEFEFE};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.drawing[9 + i], stock[i]) << "entry " << 9 + i;
    EXPECT_EQ(c.drawing[19], 0x808000u);
    EXPECT_EQ(c.accent, 0xA0A000u);
    EXPECT_EQ(c.drawing[29], 0x00F0FFu);
    EXPECT_EQ(c.drawing[28], c.drawing[0]);
    EXPECT_EQ(c.drawing[31], c.drawing[2]);
}

TEST(WindowColours, SchemeAndModeTable) {
    struct Case {
        int scheme, mode;
        SysColour element;
        uint32_t expected;
    } cases[] = {
        {1, 1, SysColour::InfoBk, 0x007F7F},      {2, 1, SysColour::WindowText, 0x989898},
        {2, 1, SysColour::BtnShadow, 0},          {0, 1, SysColour::Highlight, 0xF0CAA6},
        {0, 0, SysColour::HotLight, Token(0, chartkernel::Colour::RESBL)},
        {1, 0, SysColour::InfoText, Token(3, chartkernel::Colour::UINFD)},
    };
    for (const Case& k : cases)
        EXPECT_EQ(MakeWindowColours(k.scheme, k.mode).Sys(k.element), k.expected)
            << "scheme " << k.scheme << " mode " << k.mode << " element " << static_cast<int>(k.element);
}

TEST(WindowColours, DerivedEntriesFollowTheirSources) {
    for (int mode : {0, 1})
        for (int scheme : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "scheme " << scheme << " mode " << mode);
            const WindowColours c = MakeWindowColours(scheme, mode);
            EXPECT_EQ(c.Sys(SysColour::GradientActiveCaption), c.Sys(SysColour::ActiveCaption));
            EXPECT_EQ(c.Sys(SysColour::InactiveBorder), c.Sys(SysColour::ActiveBorder));
            EXPECT_EQ(c.indicationColours[5], c.drawing[19]);
            EXPECT_EQ(c.window, c.Sys(SysColour::Window));
            // The tide window's curve colours between its greys.
            EXPECT_EQ(c.tide[2], c.drawing[14]);
            EXPECT_EQ(c.tide[5], c.drawing[9]);
            EXPECT_EQ(c.drawing[37], Token(scheme == 0 ? 0 : scheme == 1 ? 3 : 4, chartkernel::Colour::CHBLK));
            if (mode == 1 && scheme != 0) {
                EXPECT_EQ(c.drawing[21], c.drawing[19]);
                EXPECT_EQ(c.drawing[22], c.drawing[19]);
            }
            if (mode == 0) {
                EXPECT_EQ(c.drawing[15], Token(scheme == 0 ? 0 : scheme == 1 ? 3 : 4, chartkernel::Colour::OUTLW));
            }
        }
    // At dusk the tide window gets the dusk greys.
    const WindowColours dusk = MakeWindowColours(1, 0);
    EXPECT_EQ(dusk.tide[0], dusk.Sys(SysColour::BtnFace));
    EXPECT_EQ(dusk.tide[1], dusk.Sys(SysColour::BtnShadow));
    EXPECT_EQ(dusk.tide[6], dusk.Sys(SysColour::BtnHighlight));
    EXPECT_EQ(dusk.tide[7], dusk.Sys(SysColour::Light3d));
    // Mode 0 at dusk: the inactive caption is the button face.
    EXPECT_EQ(dusk.Sys(SysColour::InactiveCaption), dusk.Sys(SysColour::BtnFace));
}

TEST(WindowColours, ThePresentationModeIsTheOneTheSettingsHoldNow) {
    const uint8_t kept = shell::SettingsBlock.presMode;
    shell::SettingsBlock.presMode = 1;
    EXPECT_EQ(MakeWindowColours(0).drawing[9], 0x0000FFu);
    shell::SettingsBlock.presMode = 0;
    EXPECT_EQ(MakeWindowColours(0).drawing[9], MakeWindowColours(0, 0).drawing[9]);
    EXPECT_NE(MakeWindowColours(0).accent, 0xA0A000u);
    shell::SettingsBlock.presMode = kept;
}


// The alert box's and the alert list's pairs stay readable in every scheme:
// the caution at dusk was yellow on khaki, an acknowledged alarm by night
// red on grey. Contrast of relative luminances, as for any text.
double Luminance(uint32_t colorRef) {
    auto channel = [](uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colorRef & 0xFF) + 0.7152 * channel((colorRef >> 8) & 0xFF) +
           0.0722 * channel((colorRef >> 16) & 0xFF);
}

double Contrast(const ColourPair& p) {
    const double a = Luminance(p.text), b = Luminance(p.background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// By night every colour is dim: there the text's light is thrice the
// background's (the contrast formula's allowance for glare would ask for a
// bright background).
double NightRatio(const ColourPair& p) { return (Luminance(p.text) + 1e-4) / (Luminance(p.background) + 1e-4); }

TEST(WindowColours, TheAlertBoxPairsAreReadableInEveryScheme) {
    for (int scheme = 0; scheme < 3; ++scheme) {
        const WindowColours c = MakeWindowColours(scheme, 0);
        for (int pair : {0, 2, 3, 4, 7, 8, 9}) {
            // The box's text is large: 3 suffices.
            if (scheme < 2) EXPECT_GE(Contrast(c.ui[pair]), 3.0) << "scheme " << scheme << " pair " << pair;
            else EXPECT_GE(NightRatio(c.ui[pair]), 3.0) << "pair " << pair << " by night";
        }
    }
}

}  // namespace
