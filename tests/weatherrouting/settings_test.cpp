// "SWRouting.ini": defaults, values read and written back, the manager's
// limits, and the exchange directory settled from the setting.

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "weatherrouting/routing_settings.h"
#include "weatherrouting/sw_routing_manager.h"

namespace {

using namespace SWRouting;

TEST(RoutingSettings, MissingFileGivesDefaultsAndIsNeverCreated) {
    testsupport::TempDir dir;
    SWRoutingManager m;
    const RoutingSettings s = ReadRoutingSettings(dir.file("SWRouting.ini"), &m);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(ReadTypedNumber(s.page.draught), 9.29);
    EXPECT_EQ(ReadTypedNumber(s.page.lcg), -5.91);
    EXPECT_EQ(ReadTypedNumber(s.page.displacement), 40594);
    EXPECT_EQ(s.page.containers, "");
    EXPECT_EQ(s.page.maxWaves, 16);
    EXPECT_EQ(s.page.speedMin, 160);
    EXPECT_EQ(s.page.accuracy, 2);
    EXPECT_EQ(m.GetWindLimit(), 40);
    EXPECT_EQ(m.GetWaveLimit(), 8);
    EXPECT_FALSE(WriteRoutingSettings(dir.file("SWRouting.ini"), s, &m));
    EXPECT_FALSE(std::filesystem::exists(dir.file("SWRouting.ini")));
}

TEST(RoutingSettings, AFileThatCannotBeReadIsReportedAndLeftAlone) {
    testsupport::TempDir dir;
    // Something named like the file that no settings file can be read from.
    std::filesystem::create_directory(dir.file("SWRouting.ini"));
    SWRoutingManager m;
    m.SetWindLimit(30);
    const RoutingSettings s = ReadRoutingSettings(dir.file("SWRouting.ini"), &m);
    EXPECT_NE(s.readError.find("SWRouting.ini"), std::string::npos);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.page.maxWaves, 16);
    EXPECT_NEAR(m.GetWindLimit(), 30, 0.011);  // the manager keeps what it had
    EXPECT_FALSE(WriteRoutingSettings(dir.file("SWRouting.ini"), s, &m));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("SWRouting.ini")));
    // A file that reads has no error.
    EXPECT_EQ(ReadRoutingSettings(dir.file("absent.ini"), &m).readError, "");
}

TEST(RoutingSettings, ValuesRoundTripThroughTheFile) {
    testsupport::TempDir dir;
    const auto file = dir.write("SWRouting.ini",
                                "[Settings]\r\nEnabled=1\r\nNavboxDir=D:\\Exchange\r\nRelativeDirectionMode=5\r\n"
                                "[LoadingConditions]\r\nUseContainers=1\r\nNumContainers=6\r\n"
                                "[Limits]\r\nWindLimitKn=40\r\nWaveLimitM=7.5\r\n[Other]\r\nKept=yes\r\n");
    SWRoutingManager m;
    RoutingSettings s = ReadRoutingSettings(file, &m);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.navboxDir, "D:\\Exchange");
    EXPECT_EQ(m.GetRelativeDirectionMode(), 2);
    EXPECT_EQ(m.GetWaveLimit(), 7.5);
    EXPECT_EQ(s.page.containers, "6");
    // Typed with either decimal mark; letters are stored as 0; containers cut.
    s.page.draught = "9.5";
    s.page.trim = "0,25";
    s.page.tpi = "abc";
    s.page.containers = "12.7";
    ASSERT_TRUE(WriteRoutingSettings(file, s, &m));
    SWRoutingManager again;
    const RoutingSettings back = ReadRoutingSettings(file, &again);
    EXPECT_EQ(ReadTypedNumber(back.page.draught), 9.5);
    EXPECT_EQ(ReadTypedNumber(back.page.trim), 0.25);
    EXPECT_EQ(ReadTypedNumber(back.page.tpi), 0);
    EXPECT_EQ(back.page.containers, "12");
    EXPECT_EQ(again.GetRelativeDirectionMode(), 2);
    EXPECT_EQ(again.GetWindLimit(), 40);
    EXPECT_EQ(again.GetWaveLimit(), 7.5);
    const std::string text = testsupport::TempDir::read(file);
    EXPECT_NE(text.find("NavboxDir=D:\\Exchange"), std::string::npos);
    EXPECT_NE(text.find("Kept=yes"), std::string::npos);
}

TEST(RoutingSettings, TypedNumbers) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {{"9.29", 9.29}, {"9,29", 9.29}, {" -5.91 ", -5.91}, {"40594", 40594}, {"", std::nullopt},
                 {"abc", std::nullopt}, {"1.2.3", std::nullopt}, {"1e5", std::nullopt}, {"0x10", std::nullopt},
                 {"-", std::nullopt}, {"inf", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ReadTypedNumber(c.text), c.value) << c.text;
}

TEST(RoutingSettings, ExchangeDirectory) {
    testsupport::TempDir dir;
    ExchangeDirectory e = SettleExchangeDirectory("D:\\Exchange", dir.path(), dir.file("none"));
    EXPECT_EQ(e.dir.string(), "D:\\Exchange/");
    EXPECT_FALSE(e.demoMode);
    e = SettleExchangeDirectory("/srv/ROUTING navbox Directory", dir.path(), dir.file("none"));
    EXPECT_TRUE(e.demoMode);
    std::filesystem::create_directory(dir.file("Navbox"));
    e = SettleExchangeDirectory("", dir.path(), dir.file("Navbox"));
    EXPECT_EQ(e.dir, dir.file("Navbox") / "");
    EXPECT_FALSE(e.demoMode);
    e = SettleExchangeDirectory("", dir.path(), dir.file("none"));
    EXPECT_TRUE(e.demoMode);
    EXPECT_EQ(e.dir, dir.file("Routing Navbox Directory") / "");
    EXPECT_TRUE(std::filesystem::is_directory(e.dir));
}

}  // namespace
