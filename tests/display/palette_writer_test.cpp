#include <gtest/gtest.h>

#include "chart/manager/colour_tables.h"
#include "display/palette_writer.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartkernel/render/s52_colours.h"
#include "platform/win/ini_file.h"
#include "platform/win/registry.h"
#include "support/temp_dir.h"

using namespace display::ColorCalibrator;
namespace ck = chartkernel;

namespace {

std::string Pal(const char* table, int red) {
    return std::string("Table: ") + table + "\r\n\r\nXXXXX;none;0;0;0;9;9;9\r\nCHBLK;b;0;0;0;" + std::to_string(red) +
           ";0;0\r\nLAND2;l;0;0;0;0;0;" + std::to_string(red) + "\r\nRES05;r;0;0;0;5;0;0\r\n";
}

class PaletteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [name, red] : {std::pair{"S52-DAY.PAL", 10}, {"S52-DUSK.PAL", 20}, {"S52-NIGHT.PAL", 30},
                                 {"INT1-DAY.PAL", 40}, {"INT1-DUSK.PAL", 50}, {"INT1-NIGHT.PAL", 60}}) {
            const std::string table = std::string(name).substr(std::string(name).find('-') + 1);
            dir.write(name, Pal(table.substr(0, table.size() - 4).c_str(), red));
        }
        dir.write("monitor.cfg", "[Monitor]\r\nBackDusk=128\r\nBackNight=0\r\n");
        ASSERT_EQ(ck::CreatePresentationLibrary(library.Put()), ck::S_OK);
        ASSERT_EQ(library->CreatePresentation(ck::kDefaultPresentationTopic, "S52", 0, 0, s52.Put()), ck::S_OK);
        ASSERT_EQ(library->CreatePresentation(ck::kDefaultPresentationTopic, "Z-Ivi", 0, 0, zivi.Put()), ck::S_OK);
    }
    std::vector<PalettePresentation> Presentations() const {
        return {{s52.Get(), "S52", ck::kDefaultPresentationTopic},
                {zivi.Get(), "Z-Ivi", ck::kDefaultPresentationTopic},
                {nullptr, "GeoImage", ck::kDefaultPresentationTopic},
                {zivi.Get(), "Weather", ck::kDefaultPresentationTopic}};
    }
    std::vector<uint32_t> Colours(const std::string& section, int scheme) const {
        std::vector<ck::tagCMColorEntry> entries;
        int32_t start = 0;
        chart::manager::ReadColourTableIni(scheme, section, &entries, &start, dir.file("Kestra.pal").string());
        std::vector<uint32_t> out;
        for (const auto& e : entries) out.push_back(e.colour);
        return out;
    }

    testsupport::TempDir dir;
    ck::ComPtr<ck::IPresentationLibrary> library;
    ck::ComPtr<ck::IUnknown> s52, zivi;
};

TEST(PaletteColours, HsvConversionsAndBackLevels) {
    struct Case {
        int16_t r, g, b, hue, sat, value;
    };
    const Case cases[] = {{255, 0, 0, 0, 255, 255}, {0, 128, 0, 120, 255, 128}, {10, 10, 10, 999, 0, 10},
                          {0, 0, 0, 999, 0, 0},     {0, 0, 200, 240, 255, 200}};
    for (const Case& k : cases) {
        const Hsv h = RgbToHsv(k.r, k.g, k.b);
        EXPECT_EQ(h.hue, k.hue);
        EXPECT_EQ(h.saturation, k.sat);
        EXPECT_EQ(h.value, k.value);
        int16_t r, g, b;
        HsvToRgb(h.hue, h.saturation, h.value, &r, &g, &b);
        EXPECT_NEAR(r, k.r, 1);
        EXPECT_NEAR(g, k.g, 1);
        EXPECT_NEAR(b, k.b, 1);
    }
    EXPECT_DOUBLE_EQ(BrightnessFactor("255"), 1.0);
    EXPECT_DOUBLE_EQ(BrightnessFactor("128"), 255.0 / 128);
    for (const char* none : {"", "0", "-4", "300", "bright"}) EXPECT_DOUBLE_EQ(BrightnessFactor(none), 1.0) << none;
    // The value channel doubles and stops at 255; grey stays grey.
    const uint32_t scaled = ScaleColour(0x00003264u, 2.0);  // RGB(100, 50, 0)
    EXPECT_NEAR(static_cast<int>(scaled & 0xFF), 200, 1);
    EXPECT_NEAR(static_cast<int>((scaled >> 8) & 0xFF), 100, 1);
    EXPECT_EQ(ScaleColour(0x00C8C8C8u, 2.0), 0x00FFFFFFu);
}

TEST_F(PaletteFiles, CalibratedSectionsInSlotOrderAndOtherPresentationsBrightened) {
    ASSERT_EQ(WritePaletteFile(dir.file("Kestra.pal"), dir.path(), Presentations(), true, nullptr), ck::S_OK);
    const win::IniFile ini(dir.file("Kestra.pal"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S52", "ZIvi", "Weather"}));
    EXPECT_EQ(ini.ReadInteger("S52", "Colors", 0), 64);

    // Each calibrated colour lands on its token's slot; those the table
    // leaves out keep the kernel's colour; a token without a slot is left out.
    const std::vector<uint32_t> day = Colours("S52", 0);
    ASSERT_EQ(day.size(), 64u);
    EXPECT_EQ(day[2], 10u);                                                         // CHBLK
    EXPECT_EQ(day[63], 10u << 16);                                                  // LAND2
    EXPECT_EQ(day[62], 5u);                                                         // RES05
    EXPECT_EQ(day[5], ck::ToColorRef(ck::SchemeColour(0, ck::Colour::CHRED)));     // not in the table
    // Day blackback and dusk take the DUSK table, day whiteback and night NIGHT.
    EXPECT_EQ(Colours("S52", 1)[2], 20u);
    EXPECT_EQ(Colours("S52", 3)[2], 20u);
    EXPECT_EQ(Colours("S52", 2)[2], 30u);
    EXPECT_EQ(Colours("S52", 4)[2], 30u);
    EXPECT_EQ(Colours("ZIvi", 0)[2], 40u);

    // The other presentation from the kernel: day unchanged (no back level),
    // dusk brightened by 255/128, night (level 0) unchanged.
    ck::ComPtr<ck::IColorTable> table;
    ASSERT_EQ(ck::QueryAs(zivi.Get(), &table), ck::S_OK);
    int32_t count = 0;
    ASSERT_EQ(table->GetCount(&count), ck::S_OK);
    std::vector<ck::tagCMColorEntry> kernel(static_cast<size_t>(count));
    for (int scheme : {0, 3, 4}) {
        ASSERT_EQ(table->GetColours(scheme, count, kernel.data()), ck::S_OK);
        const std::vector<uint32_t> written = Colours("Weather", scheme);
        ASSERT_EQ(written.size(), kernel.size());
        for (size_t i = 0; i < kernel.size(); ++i) {
            const uint32_t expected = scheme == 3 ? ScaleColour(kernel[i].colour, 255.0 / 128) : kernel[i].colour;
            EXPECT_EQ(written[i], expected & 0xFFFFFF) << scheme << " " << i;
        }
    }
}

TEST_F(PaletteFiles, WithoutTheFlagEveryPresentationTakesItsOwnColours) {
    ASSERT_EQ(WritePaletteFile(dir.file("Kestra.pal"), dir.path(), Presentations(), false, nullptr), ck::S_OK);
    const win::IniFile ini(dir.file("Kestra.pal"));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S52", "Z-Ivi", "Weather"}));
    ck::ComPtr<ck::IColorTable> table;
    ASSERT_EQ(ck::QueryAs(s52.Get(), &table), ck::S_OK);
    int32_t count = 0;
    table->GetCount(&count);
    std::vector<ck::tagCMColorEntry> kernel(static_cast<size_t>(count));
    table->GetColours(3, count, kernel.data());
    EXPECT_EQ(Colours("S52", 3)[2], kernel[2].colour & 0xFFFFFF);  // not scaled, not calibrated
}

TEST_F(PaletteFiles, RegistryPaletteFileGivesWhatItHasAndTheKernelTheRest) {
    std::filesystem::create_directories(dir.file("own"));
    ck::ComPtr<ck::IColorTable> table;
    ASSERT_EQ(ck::QueryAs(zivi.Get(), &table), ck::S_OK);
    int32_t count = 0;
    table->GetCount(&count);
    std::string list;
    for (int i = 0; i < count; ++i) list += "RGB(1,2,3);";
    win::IniFile pal(dir.file("own/Wx.pal"));
    pal.WriteInteger("Wx", "Colors", count);
    pal.WriteString("Wx", "Day Bright", list);
    ASSERT_TRUE(pal.UpdateFile());
    win::Registry registry(dir.file("Registry.ini"));
    std::string guid = ck::GuidToString(ck::kDefaultPresentationTopic);
    for (char& c : guid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string key = "SOFTWARE\\Z-Ivi\\Topics\\" + guid + "\\Pres\\Weather";
    registry.WriteString(win::Registry::Root::LocalMachine, key, "Path", dir.file("own").string());
    registry.WriteString(win::Registry::Root::LocalMachine, key, "Name", "Wx");
    ASSERT_EQ(WritePaletteFile(dir.file("Kestra.pal"), dir.path(), Presentations(), true, &registry), ck::S_OK);
    const std::vector<uint32_t> day = Colours("Wx", 0);
    ASSERT_EQ(static_cast<int>(day.size()), count);
    EXPECT_EQ(day[0], 0x030201u);
    std::vector<ck::tagCMColorEntry> kernel(static_cast<size_t>(count));
    table->GetColours(4, count, kernel.data());
    EXPECT_EQ(Colours("Wx", 4)[0], kernel[0].colour & 0xFFFFFF);
}

TEST_F(PaletteFiles, MissingReadyTableLeavesTheOldFile) {
    dir.write("Kestra.pal", "[S52]\r\nColors=1\r\n");
    std::filesystem::remove(dir.file("INT1-NIGHT.PAL"));
    EXPECT_EQ(WritePaletteFile(dir.file("Kestra.pal"), dir.path(), Presentations(), true, nullptr), ck::E_ABORT);
    EXPECT_EQ(testsupport::TempDir::read(dir.file("Kestra.pal")), "[S52]\r\nColors=1\r\n");
    EXPECT_EQ(WritePaletteFile({}, dir.path(), Presentations(), true, nullptr), ck::E_INVALIDARG);
    EXPECT_EQ(WritePaletteFile(dir.file("Kestra.pal"), dir.path(), {}, true, nullptr), ck::E_INVALIDARG);
    // A ready table that cannot be read: what was written stays, the call fails.
    dir.write("INT1-NIGHT.PAL", "nothing");
    EXPECT_EQ(WritePaletteFile(dir.file("Kestra.pal"), dir.path(), Presentations(), true, nullptr), ck::E_FAIL);
    const win::IniFile ini(dir.file("Kestra.pal"));
    EXPECT_TRUE(ini.SectionExists("S52"));
    EXPECT_FALSE(ini.SectionExists("Weather"));
}

}  // namespace
