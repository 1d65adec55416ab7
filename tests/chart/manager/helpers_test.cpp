#include <gtest/gtest.h>

#include "chart/manager/colour_tables.h"
#include "chart/manager/map_helpers.h"
#include "chart/manager/update_list_cache.h"
#include "support/temp_dir.h"

using namespace chart::manager;

namespace {

TEST(ProductNames, Table) {
    struct {
        const char* name;
        bool main, chart, aio;
    } cases[] = {
        {"Professional+", true, true, false}, {"World", true, false, false},  {"JeppesenPRIMAR", true, true, false},
        {"ENC+", true, true, false},          {"CAES", true, true, true},     {"(S63-GB)", false, false, true},
        {"world", false, false, false},       {"ENC+ ", false, false, false}, {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsMainProductBase(c.name), c.main) << c.name;
        EXPECT_EQ(IsChartProductBase(c.name), c.chart) << c.name;
        EXPECT_EQ(IsAioBase(c.name), c.aio) << c.name;
    }
}

std::vector<uint8_t> Header(int32_t scale, int32_t level, int32_t status, int32_t producer, int32_t second) {
    std::vector<uint8_t> block(576, 0);
    auto put = [&](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) block[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    put(16, scale);
    put(20, level);
    put(44, status);
    put(52, producer);
    put(56, second);
    return block;
}

TEST(HeaderReaders, FieldsAndShortBlocks) {
    DatasetHeaderValues v;
    ASSERT_TRUE(ReadDatasetHeader(Header(45000, 4, 0, 550, 0), &v));
    EXPECT_EQ(v.scale, 45000);
    EXPECT_EQ(v.level, 4);
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.producer, 550);
    ASSERT_TRUE(ReadDatasetHeader(Header(1, 2, 2, -1, 183), &v));
    EXPECT_EQ(v.producer, -1);
    EXPECT_EQ(v.secondStatus, 183);

    std::vector<uint8_t> shortBlock(59, 0);
    EXPECT_FALSE(ReadDatasetHeader(shortBlock, &v));
    int32_t x = 0;
    EXPECT_TRUE(ReadHeaderInt32(shortBlock, 55, &x));
    EXPECT_FALSE(ReadHeaderInt32(shortBlock, 56, &x));
    EXPECT_FALSE(ReadHeaderInt32(shortBlock, SIZE_MAX, &x));
    EXPECT_FALSE(ReadHeaderInt32({}, 0, &x));

    for (int32_t p : {3000, 3001, 3005, 3008, 3011}) EXPECT_TRUE(IsNonEncProducer(p));
    for (int32_t p : {0, 550, 0xFFFF, -1}) EXPECT_FALSE(IsNonEncProducer(p));
    EXPECT_EQ(GetDatasetHeaderValues(nullptr, {}, nullptr, nullptr, nullptr), chartkernel::E_INVALIDARG);
    EXPECT_FALSE(DatabaseHasEncDataset(nullptr));
}

TEST(Texts, PositionsAndShortNames) {
    EXPECT_EQ(FormatChartPosition(0, 0),
              "000\xB0"
              "00.000'S 000\xB0"
              "00.000'W");
    EXPECT_EQ(FormatChartPosition(58.9, 10.7),
              "058\xB0"
              "54.000'N 010\xB0"
              "42.000'E");
    EXPECT_EQ(FormatChartPosition(91, 0), "");
    EXPECT_EQ(FormatChartPosition(0, 361), "");
    EXPECT_EQ(DatasetShortName("AA5PELV1.000"), "AA5PELV1");
    EXPECT_EQ(DatasetShortName("ABC.DEF"), "ABC");
    EXPECT_EQ(DatasetShortName(""), "");
    EXPECT_TRUE(IsDangerObjectClassCode(159));
    EXPECT_FALSE(IsDangerObjectClassCode(42));
}

TEST(ColourEntries, ParseTable) {
    struct {
        const char* text;
        bool ok;
        uint32_t colour;
    } cases[] = {
        {"RGB(0,128,255)", true, 0x00FF8000},
        {"rgb( 1 , 2 , 3 )", true, 0x00030201},
        {"FF00FF", true, 0x00FF00FF},
        {"RGB(a,b,c)", true, 0},
        {"RGB(1,2)", true, 0},
        {"xyz", true, 0},
        {"", false, 0},
        {"  ", false, 0},
    };
    for (const auto& c : cases) {
        uint32_t colour = 0xDEAD;
        EXPECT_EQ(ParseColourEntry(c.text, &colour), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(colour, c.colour) << c.text; }
    }
}

TEST(ColourTableIni, ReadsAndRejects) {
    testsupport::TempDir dir;
    auto file = dir.write("Standard.pal",
                          "[S52]\nColors=3\nStartIndex=7\nDay Bright=RGB(0,128,255);FF00FF;RGB(x,1,2)\n"
                          "Night=" +
                              std::string(5000, ';') + "\n[Off]\nColors=0\nDay Bright=FF\n");
    std::vector<chartkernel::tagCMColorEntry> colours;
    int32_t start = 0;
    EXPECT_EQ(ReadColourTableIni(0, "S52", &colours, &start, file.string()), 3);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(colours[0].colour, 0x00FF8000u);
    EXPECT_EQ(colours[1].colour, 0x00FF00FFu);
    EXPECT_EQ(colours[2].colour, 0u);
    colours.clear();
    EXPECT_EQ(ReadColourTableIni(4, "S52", &colours, &start, file.string()), 0);
    EXPECT_EQ(ReadColourTableIni(0, "Off", &colours, &start, file.string()), 0);
    EXPECT_EQ(ReadColourTableIni(5, "S52", &colours, &start, file.string()), 0);
    EXPECT_EQ(ReadColourTableIni(0, "S52", &colours, &start, ""), 0);
    EXPECT_EQ(ReadColourTableIni(0, "S52", &colours, &start, (dir.path() / "missing.pal").string()), 0);
}

TEST(PaletteBuilder, WhiteBlackAndSharedColours) {
    symb_palette_t builder(0, {});
    std::vector<chartkernel::tagCMColorEntry> a = {{0xFFFFFF, 0}, {0x000000, 0}, {0x123456, 0}};
    std::vector<int16_t> mapA = builder.AddColours(&a);
    EXPECT_EQ(a[0].colour, 0xE0E0E0u);
    EXPECT_EQ(a[1].colour, 0x010101u);
    EXPECT_EQ(mapA, (std::vector<int16_t>{0, 1, 2}));
    std::vector<chartkernel::tagCMColorEntry> b = {{0x123456, 0}, {0x654321, 0}};
    std::vector<int16_t> mapB = builder.AddColours(&b);
    EXPECT_EQ(mapB, (std::vector<int16_t>{2, 3}));
    EXPECT_EQ(builder.Filled(), 4);
    EXPECT_EQ(builder.IndexOfColour(0x999999), -1);
    auto palette = builder.MakePalette();
    ASSERT_EQ(palette->entries.size(), 1024u);
    EXPECT_EQ(palette->entries[0], 0xE0E0E0u);
    EXPECT_EQ(palette->entries[4], 0u);
}

TEST(UpdateList, ParsesRecords) {
    std::vector<uint8_t> bytes = {'A', 'A', '5', 'P', 'E', 'L', 'V', '1', 3, 0, 2, 0, 'X',
                                  0,   0,   0,   0,   0,   0,   0,   1,   1, 0, 1, 9};
    auto entries = TMapUpdateListCache::Parse(bytes);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].cell, "AA5PELV1");
    EXPECT_EQ(entries[0].update, 3);
    EXPECT_EQ(entries[0].edition, 2);
    EXPECT_EQ(entries[1].cell, "X");
    EXPECT_EQ(entries[1].update, 257);
    EXPECT_EQ(entries[1].edition, 256);
}

}  // namespace
