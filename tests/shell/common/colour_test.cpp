#include "shell/common/colour.h"

#include <gtest/gtest.h>

using namespace shell::common;

TEST(SwapRedBlue, ExchangesOuterBytesAndClearsTop) {
    EXPECT_EQ(SwapRedBlue(0x00112233u), 0x00332211u);
    EXPECT_EQ(SwapRedBlue(0xFF112233u), 0x00332211u);
    EXPECT_EQ(SwapRedBlue(0x000000FFu), 0x00FF0000u);
}

TEST(BlendRgba, FullAndZeroAlphaGiveExactColours) {
    const Rgba over{200, 100, 50, 255};
    const Rgba under{10, 20, 30, 17};
    Rgba out;
    BlendRgba(out, over, under);
    EXPECT_EQ(out.red, 200);
    EXPECT_EQ(out.green, 100);
    EXPECT_EQ(out.blue, 50);
    EXPECT_EQ(out.alpha, 255);

    const Rgba clear{200, 100, 50, 0};
    BlendRgba(out, clear, under);
    EXPECT_EQ(out.red, 10);
    EXPECT_EQ(out.green, 20);
    EXPECT_EQ(out.blue, 30);

    // Half: ((128 + 1) * 255 + (256 - 128) * 0) >> 8 = 128
    const Rgba half{255, 255, 255, 128};
    const Rgba black{0, 0, 0, 255};
    BlendRgba(out, half, black);
    EXPECT_EQ(out.red, 128);
}

TEST(BlendRgba, OutputMayAliasAnInput) {
    Rgba pixel{200, 100, 50, 0};
    const Rgba under{10, 20, 30, 255};
    BlendRgba(pixel, pixel, under);
    EXPECT_EQ(pixel.red, 10);
    EXPECT_EQ(pixel.alpha, 255);
}

TEST(BlendColour, OpacityEndsGiveOverOrUnder) {
    struct Case {
        uint32_t over;
        float opacity;
        uint32_t under;
        uint32_t expected;
    };
    const Case cases[] = {
        {0x00123456u, 1.0f, 0x00ABCDEFu, 0x00123456u},  {0x00123456u, 0.0f, 0x00ABCDEFu, 0x00ABCDEFu},
        {0xFF123456u, 1.0f, 0x00000000u, 0x00123456u},   // top byte never returned
        {0x00123456u, 5.0f, 0x00ABCDEFu, 0x00123456u},   // held to 1
        {0x00123456u, -1.0f, 0x00ABCDEFu, 0x00ABCDEFu},  // held to 0
    };
    for (const Case& c : cases) EXPECT_EQ(BlendColour(c.over, c.opacity, c.under), c.expected) << c.opacity;
}

TEST(ScaleRgb, TruncatesAndLimitsEachChannel) {
    struct Case {
        uint32_t colour;
        float r, g, b;
        uint32_t expected;
    };
    const Case cases[] = {
        {0x000000F0u, 1.15f, 1, 1, 0x000000FFu},  // 240 * 1.15 = 276 -> 255
        {0x000000FFu, 0.5f, 1, 1, 0x0000007Fu},   // 127.5 -> 127
        {0x00FFFFFFu, 0.85f, 0.85f, 0.85f, 0x00D8D8D8u},
        {0xFF102030u, 1, 1, 1, 0x00102030u},
        {0x00102030u, 0, 2, 0, 0x00004000u},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleRgb(c.colour, c.r, c.g, c.b), c.expected) << std::hex << c.colour;
}
