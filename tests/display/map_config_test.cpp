#include <gtest/gtest.h>

#include <map>

#include "chart/manager/object_class_filter.h"
#include "chart/viewing_group.h"
#include "chart/viewing_group_modes.h"
#include "display/map_config.h"
#include "display/map_configs.h"
#include "platform/win/ini_file.h"
#include "support/temp_dir.h"

using namespace display;

namespace {

struct Recorder : MapConfigObserver {
    int changes = 0;
    int switched = 0;
    bool clicking = false;
    bool ViewGroupsClickInProgress() const override { return clicking; }
    void ViewGroupsSwitched() override { ++switched; }
    void SettingChanged() override { ++changes; }
};

chart::TMapViewingGroup DefaultTree() {
    chart::TMapViewingGroup tree;
    tree.BuildDefaultTree();
    return tree;
}

}  // namespace

TEST(MapConfigCatalogue, FreshCatalogueHoldsTheDefaults) {
    const TMapConfig c;
    for (int id = 0; id < cfg::kCount; ++id) {
        const TMapConfigValue* v = c.Find(id);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Id, id);
        if (v->ValueType == vtBool) {
            EXPECT_EQ(c.GetBool(id), id == 5 || id == 33) << id;
        }
    }
    EXPECT_DOUBLE_EQ(c.GetDouble(cfg::kShallowContour), 10.0);
    EXPECT_DOUBLE_EQ(c.GetDouble(cfg::kDeepContour), 30.0);
    EXPECT_EQ(c.GetInt(cfg::kDateDepIndex), 0);
    EXPECT_EQ(c.GetInt(cfg::kUpdRevIndex), 0);
    EXPECT_EQ(c.Find(34), nullptr);
    EXPECT_EQ(c.Find(-1), nullptr);
    // Caption keys are not ids.
    EXPECT_EQ(c.Find(8)->CaptionKey, "33");
    EXPECT_EQ(c.Find(33)->DescriptionKey, "h34");
    EXPECT_EQ(c.GetCaption(6), "other text");
}

TEST(MapConfigCatalogue, SaveWritesTheKeysInCatalogueOrderAndLoadRestoresThem) {
    testsupport::TempDir dir;
    const std::string file = dir.file("MapConfig.ini").string();
    TMapConfig a;
    a.SetBool(cfg::kGridLines, true);
    a.SetBool(cfg::kFourShades, false);
    a.SetDouble(cfg::kShallowContour, 10.25);
    a.SetInt(cfg::kUpdRevIndex, 10);
    a.SetDouble(cfg::kUpdRevDateStart, 46000);
    ASSERT_TRUE(a.Save(file, "2"));

    const win::IniFile ini(file);
    const std::vector<std::string> keys = ini.ReadSection("2");
    ASSERT_EQ(keys.size(), 34u);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], a.Values()[i].Key);
    EXPECT_EQ(ini.ReadString("2", "deep_contour", ""), "30");
    EXPECT_EQ(ini.ReadString("2", "shallow_contour", ""), "10.25");

    TMapConfig b;
    ASSERT_TRUE(b.Load(file, "2"));
    EXPECT_TRUE(b.SameValues(a));
    TMapConfig fresh;
    EXPECT_FALSE(b.SameValues(fresh));
}

TEST(MapConfigCatalogue, LoadTakesWhatTheSectionHoldsAndKeepsTheRest) {
    testsupport::TempDir dir;
    const auto file = dir.write("MapConfig.ini", "[1]\r\ngrid_lines=1\r\nshallow_contour=abc\r\ndeep_contour=25,5\r\n");
    TMapConfig c;
    c.SetBool(cfg::kDangersAll, true);
    ASSERT_TRUE(c.Load(file.string(), "1"));
    EXPECT_TRUE(c.GetBool(cfg::kGridLines));
    EXPECT_TRUE(c.GetBool(cfg::kDangersAll));                   // not in the section
    EXPECT_DOUBLE_EQ(c.GetDouble(cfg::kShallowContour), 10.0);  // does not convert
    EXPECT_DOUBLE_EQ(c.GetDouble(cfg::kDeepContour), 25.5);     // the locale's separator
    // A missing file and a missing section are no failure.
    TMapConfig d;
    EXPECT_TRUE(d.Load(dir.file("none.ini").string(), "0"));
    EXPECT_TRUE(d.Load(file.string(), "4"));
    EXPECT_TRUE(d.SameValues(TMapConfig()));
}

TEST(MapConfigCatalogue, SetBoolSwitchesTheLinkedGroupsOfItsOwnTree) {
    chart::TMapViewingGroup tree = DefaultTree();
    TMapConfig c;
    Recorder r;
    c.AttachTree(&tree);
    c.SetObserver(&r);
    const int32_t groups[] = {1212, 1231, 1232, 1233, 1234, 1235};
    c.SetBool(cfg::kOtherText, false);  // default off already: groups switched, nothing marked
    for (int32_t g : groups) EXPECT_FALSE(tree.IsOn(g, false)) << g;
    EXPECT_EQ(r.changes, 0);
    EXPECT_EQ(r.switched, 1);
    c.SetBool(cfg::kOtherText, true);
    for (int32_t g : groups) EXPECT_TRUE(tree.IsOn(g, false)) << g;
    EXPECT_EQ(r.changes, 1);
    c.SetBool(cfg::kOtherText, false);
    for (int32_t g : groups) EXPECT_FALSE(tree.IsOn(g, false)) << g;

    // Settings with display-parameter links touch no group.
    const chart::TMapViewingGroup before = tree;
    c.SetBool(cfg::kFourShades, false);
    c.SetBool(cfg::kScaleMin, true);
    EXPECT_FALSE(tree.AnyOff(-1) != before.AnyOff(-1));
    // While the dialog applies its own click the groups are left alone.
    r.clicking = true;
    c.SetBool(cfg::kOtherText, true);
    EXPECT_FALSE(tree.IsOn(1212, false));
}

TEST(MapConfigCatalogue, NumbersMarkOnlyRealChanges) {
    TMapConfig c;
    Recorder r;
    c.SetObserver(&r);
    c.SetDouble(cfg::kDeepContour, 30.0);
    c.SetInt(cfg::kDateDepIndex, 0);
    EXPECT_EQ(r.changes, 0);
    c.SetDouble(cfg::kDeepContour, 31.0);
    c.SetInt(cfg::kDateDepIndex, 3);
    EXPECT_EQ(r.changes, 2);
}

TEST(MapConfigCatalogue, LanguageFileReplacesOnlyTheTextsItHas) {
    testsupport::TempDir dir;
    const auto file = dir.write("german.lng", "[ChartSettings]\r\n7=wichtiger Text\r\n");
    TMapConfig c;
    EXPECT_FALSE(c.LoadTexts(nullptr));
    const win::IniFile lng(file);
    ASSERT_TRUE(c.LoadTexts(&lng));
    EXPECT_EQ(c.GetCaption(cfg::kImportantText), "wichtiger Text");
    EXPECT_EQ(c.GetDescription(cfg::kImportantText), "Show important texts");  // "h7" missing
}

TEST(MapConfigSync, SettingIsOnExactlyWhenAllItsGroupsAreOn) {
    struct Case {
        const char* name;
        std::vector<int32_t> off;
        int32_t id;
        bool expected;
    };
    const Case cases[] = {
        {"all groups on", {}, cfg::kDangersShallow, true},
        {"24050 off", {24050}, cfg::kDangersShallow, false},
        {"24020 off", {24020}, cfg::kDangersShallow, false},
        {"1235 off", {1235}, cfg::kOtherText, false},
        {"other texts on", {}, cfg::kOtherText, true},
        {"31011 off", {31011}, cfg::kAccuracySymbols, false},
    };
    for (const Case& k : cases) {
        chart::TMapViewingGroup tree = DefaultTree();
        for (int32_t g : k.off) tree.SwitchOff(g, true, false);
        TMapConfig c;
        chart::TMapViewingGroup own = tree;
        c.AttachTree(&own);
        c.SyncFromViewingGroups(tree);
        EXPECT_EQ(c.GetBool(k.id), k.expected) << k.name;
    }
}

TEST(MapConfigSync, AgreeingTreeChangesNothing) {
    chart::TMapViewingGroup tree = DefaultTree();
    TMapConfig c;
    c.AttachTree(&tree);
    c.SyncFromViewingGroups(tree);
    Recorder r;
    c.SetObserver(&r);
    EXPECT_FALSE(c.SyncFromViewingGroups(tree));
    EXPECT_EQ(r.changes, 0);
}

TEST(MapConfigApply, DisplayParametersGoOutInCatalogueOrder) {
    TMapConfig c;
    std::vector<std::pair<int32_t, chartkernel::Variant>> got;
    ASSERT_TRUE(c.ApplyDisplayParameters(
        [&](int32_t id, const chartkernel::Variant& v) { got.emplace_back(id, v); }));
    struct Expect {
        int32_t id;
        chartkernel::VarType type;
        double value;
    };
    using chartkernel::VT_I4;
    using chartkernel::VT_R4;
    const Expect expected[] = {{75, VT_I4, 0}, {60, VT_I4, 0}, {3, VT_I4, 0}, {0, VT_R4, 10}, {2, VT_R4, 30},
                               {5, VT_I4, 0},  {6, VT_I4, 0},  {4, VT_I4, 0}, {65, VT_I4, 1}, {54, VT_I4, 0},
                               {55, VT_I4, 0}, {119, VT_I4, 0}};
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].id) << i;
        EXPECT_EQ(got[i].second.Type(), expected[i].type) << i;
        double value = -1;
        EXPECT_TRUE(got[i].second.ToDouble(&value));
        EXPECT_DOUBLE_EQ(value, expected[i].value) << i;
    }

    c.SetBool(cfg::kFourShades, false);
    c.SetDouble(cfg::kShallowContour, 10.25);
    std::map<int32_t, double> last;
    c.ApplyDisplayParameters([&](int32_t id, const chartkernel::Variant& v) { v.ToDouble(&last[id]); });
    EXPECT_EQ(last[3], 1);
    EXPECT_FLOAT_EQ(static_cast<float>(last[0]), 10.25f);
    EXPECT_FALSE(c.ApplyDisplayParameters(static_cast<chart::view::MapView*>(nullptr)));
}

TEST(MapConfigApply, CatalogueWritesNoObjectClassSlot) {
    TMapConfig c;
    for (int id = 0; id < cfg::kCount; ++id) c.SetBool(id, true);
    chart::manager::ObjectClassFilter filter;
    EXPECT_FALSE(c.ApplyObjectClassFilter(filter));
    EXPECT_FALSE(filter.IsAnySet());
}

TEST(MapConfigModes, EachModeKeepsItsValuesAndItsOwnTree) {
    chart::TViewingGroupModeTables trees;
    TMapConfigs configs;
    configs.AttachTrees(trees);
    configs.SetCurrentMode(1);
    configs.Config(2).SetBool(cfg::kOtherText, true);
    EXPECT_TRUE(configs.Config(2).GetBool(cfg::kOtherText));
    EXPECT_FALSE(configs.Config(1).GetBool(cfg::kOtherText));
    EXPECT_TRUE(configs.changed);
    EXPECT_EQ(configs.applyCountdown, 2);

    // Synchronising mode 3 against a tree with 1100 off switches mode 3's
    // tree only, never the current mode's.
    trees.Tree(3).SwitchOff(1100, true, false);
    const bool currentBefore = trees.Tree(1).IsOn(1100, false);
    configs.SyncConfigFromTree(3);
    EXPECT_FALSE(configs.Config(3).GetBool(cfg::kImportantText));
    EXPECT_EQ(trees.Tree(1).IsOn(1100, false), currentBefore);
    EXPECT_TRUE(configs.Config(1).GetBool(cfg::kImportantText));
}

TEST(MapConfigModes, ApplyCountdownRunsOutOnTheSecondTick) {
    TMapConfigs configs;
    configs.Current().SetDouble(cfg::kDeepContour, 20);
    EXPECT_FALSE(configs.TickApplyCountdown());
    EXPECT_TRUE(configs.TickApplyCountdown());
    EXPECT_FALSE(configs.TickApplyCountdown());
}

#include "display/defaults_reset.h"

TEST(DefaultsReset, StandardDisplayAndTheFixedChartSettings) {
    chart::TMapViewingGroup tree = DefaultTree();
    TMapConfig c;
    c.AttachTree(&tree);
    c.SetBool(cfg::kLightsActive, true);
    c.SetBool(cfg::kGridLines, true);
    ResetChartDisplayDefaults(c, tree);
    EXPECT_TRUE(c.GetBool(cfg::kUnknownShown));  // on, although a fresh catalogue has it off
    EXPECT_FALSE(c.GetBool(cfg::kFourShades));   // off, although a fresh catalogue has it on
    EXPECT_FALSE(c.GetBool(cfg::kLightsActive));
    EXPECT_TRUE(c.GetBool(cfg::kGridLines));  // not named: kept
    EXPECT_TRUE(tree.IsOn(20000, false));
    EXPECT_TRUE(tree.IsOff(30000, true));
    EXPECT_TRUE(tree.IsOn(1100, false));
    EXPECT_FALSE(tree.IsOn(1200, false));
}

TEST(DefaultsReset, ScaleShowsSixMilesAcross) {
    EXPECT_EQ(DefaultsScale(50000, 3), 100000);
    EXPECT_EQ(DefaultsScale(50000, 7), 43000);
    EXPECT_EQ(DefaultsScale(50000, 0), 50000);  // no extent: the scale stays
    EXPECT_EQ(DefaultsScale(50000, -1), 50000);
}
