#include <gtest/gtest.h>

#include "chart/viewing_group.h"
#include "display/map_config.h"
#include "display/user_settings_file.h"
#include "platform/win/ini_file.h"
#include "support/temp_dir.h"

using namespace display;

namespace {

struct Controls {
    int aisRange = 2;
    bool hints = true;
    double days = 1.5;
    std::vector<std::string> applied;
    std::vector<UserSettingKey> Keys() {
        return {{"MenuSetup", "hints", UserSettingType::Bool, [this] { return hints ? 1.0 : 0.0; },
                 [this](double v) {
                     hints = v != 0;
                     applied.push_back("hints");
                 }},
                {"MenuSetup", "ais_range", UserSettingType::Int, [this] { return double(aisRange); },
                 [this](double v) {
                     aisRange = static_cast<int>(v);
                     applied.push_back("ais_range");
                 }},
                {"Setup", "track_select_last_num_days", UserSettingType::Double, [this] { return days; },
                 [this](double v) {
                     days = v;
                     applied.push_back("days");
                 }}};
    }
};

chart::TMapViewingGroup FreshTree() {
    chart::TMapViewingGroup t;
    t.BuildDefaultTree();
    return t;
}

}  // namespace

TEST(UserSettingsFile, ExtensionIsAddedOnce) {
    EXPECT_EQ(WithUserSettingsExtension("a/night").string(), "a/night.ordcfg");
    EXPECT_EQ(WithUserSettingsExtension("a/night.ORDCFG").string(), "a/night.ORDCFG");
    EXPECT_EQ(WithUserSettingsExtension("a/night.ini").string(), "a/night.ini.ordcfg");
}

TEST(UserSettingsFile, SavedSettingsLoadBackTheSame) {
    testsupport::TempDir dir;
    const auto file = dir.file("mine.ordcfg");
    TMapConfig config;
    chart::TMapViewingGroup tree = FreshTree();
    config.AttachTree(&tree);
    config.SetBool(cfg::kOtherText, true);
    config.SetDouble(cfg::kShallowContour, 7.5);
    tree.SwitchOff(33010, true, false);
    Controls controls;
    controls.aisRange = 5;
    std::string error;
    ASSERT_TRUE(SaveUserSettings(file, config, tree, controls.Keys(), &error)) << error;
    const win::IniFile ini(file);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"MapConfig", "ViewGroups", "MenuSetup", "Setup"}));

    TMapConfig other;
    chart::TMapViewingGroup otherTree = FreshTree();
    Controls otherControls;
    ASSERT_TRUE(LoadUserSettings(file, other, otherTree, otherControls.Keys(), &error)) << error;
    EXPECT_TRUE(other.SameValues(config));
    EXPECT_FALSE(otherTree.IsOn(33010, false));
    EXPECT_EQ(otherControls.aisRange, 5);
    EXPECT_EQ(otherControls.days, 1.5);
    EXPECT_EQ(otherControls.applied, (std::vector<std::string>{"hints", "ais_range", "days"}));
}

TEST(UserSettingsFile, DamagedOrMissingFilesChangeNothing) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"binary", std::string("\x7f" "ELF\0\0\x01\x02", 8) + "[MapConfig]\r\n"},
        {"no settings", "[Other]\r\nx=1\r\n"},
        {"bad number", "[MapConfig]\r\nshallow_contour=deep\r\n[MenuSetup]\r\nais_range=3\r\n"},
        {"bad control value", "[MapConfig]\r\ngrid_lines=1\r\n[MenuSetup]\r\nais_range=three\r\n"},
        {"bad group", "[ViewGroups]\r\n33010=off\r\n"},
    };
    for (const Case& k : cases) {
        const auto file = dir.write(std::string(k.name) + ".ordcfg", k.bytes);
        TMapConfig config;
        chart::TMapViewingGroup tree = FreshTree();
        Controls controls;
        std::string error;
        EXPECT_FALSE(LoadUserSettings(file, config, tree, controls.Keys(), &error)) << k.name;
        EXPECT_FALSE(error.empty()) << k.name;
        EXPECT_TRUE(config.SameValues(TMapConfig())) << k.name;
        EXPECT_TRUE(tree.IsOn(33010, false)) << k.name;
        EXPECT_TRUE(controls.applied.empty()) << k.name;
    }
    TMapConfig config;
    chart::TMapViewingGroup tree = FreshTree();
    std::string error;
    EXPECT_FALSE(LoadUserSettings(dir.file("none.ordcfg"), config, tree, {}, &error));
    EXPECT_EQ(error, "Could not find specified file.");
    // A file without the chart sections still applies the others.
    Controls controls;
    const auto only = dir.write("controls.ordcfg", "[MenuSetup]\r\nais_range=4\r\n");
    EXPECT_TRUE(LoadUserSettings(only, config, tree, controls.Keys(), &error)) << error;
    EXPECT_EQ(controls.aisRange, 4);
    EXPECT_TRUE(config.SameValues(TMapConfig()));
}

TEST(UserSettingsFile, SaveReportsAFileThatCannotBeWritten) {
    testsupport::TempDir dir;
    TMapConfig config;
    chart::TMapViewingGroup tree = FreshTree();
    std::string error;
    EXPECT_FALSE(SaveUserSettings(dir.file("no/such/folder/x.ordcfg"), config, tree, {}, &error));
    EXPECT_FALSE(error.empty());
}
