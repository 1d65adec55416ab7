#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "chart/viewing_group.h"
#include "chart/viewing_group_modes.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/win/ini_file.h"
#include "shell/settingsfile/display_mode_files.h"
#include "support/temp_dir.h"

namespace {

using chartkernel::HRESULT;

// Records the switches a tree hands to the kernel; fails on one group.
class RecordingFilter final : public chartkernel::ObjectBase<RecordingFilter, chartkernel::IViewingGroupFilter> {
public:
    struct Call {
        int32_t on, group, mode;
    };
    HRESULT IsOn(int32_t, int32_t*) override { return chartkernel::E_NOTIMPL; }
    HRESULT Init(chartkernel::IUnknown*) override { return chartkernel::S_OK; }
    HRESULT Switch(int32_t on, int32_t group, int32_t mode) override {
        calls.push_back({on, group, mode});
        return group == failOn ? chartkernel::E_FAIL : chartkernel::S_OK;
    }
    HRESULT Reset() override { return chartkernel::S_OK; }
    HRESULT GetPropertyObject(chartkernel::IUnknown**) override { return chartkernel::E_NOTIMPL; }
    HRESULT AttachToQuery(chartkernel::IGeoDatabaseQuery*) override { return chartkernel::S_OK; }
    HRESULT DetachFromQuery(chartkernel::IGeoDatabaseQuery*) override { return chartkernel::S_OK; }

    std::vector<Call> calls;
    int32_t failOn = -1;
};

chart::TMapViewingGroup* Find(chart::TMapViewingGroup& node, int32_t id) {
    if (node.id == id) return &node;
    for (chart::TMapViewingGroup& child : node.children)
        if (chart::TMapViewingGroup* found = Find(child, id)) return found;
    return nullptr;
}

chart::TMapViewingGroup DefaultTree() {
    chart::TMapViewingGroup root;
    root.BuildDefaultTree();
    return root;
}

}  // namespace

TEST(ViewingGroupIni, RoundTripKeepsTheSelectableStates) {
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "ViewGroups.ini").string();
    chart::TMapViewingGroup saved = DefaultTree();
    saved.SwitchOff(27000, true, false);
    saved.SwitchOff(33010, false, false);
    saved.SwitchOff(1236, false, false);
    saved.SwitchOff(11050, false, false);  // below display base: never stored
    ASSERT_TRUE(saved.SaveToIni(file, "2"));

    win::IniFile ini(file);
    EXPECT_EQ(ini.ReadSection("2").size(), 113u);
    EXPECT_EQ(ini.ReadString("2", "27070", "?"), "0");
    EXPECT_EQ(ini.ReadString("2", "0", "?"), "1");
    EXPECT_FALSE(ini.ValueExists("2", "10000"));
    EXPECT_FALSE(ini.ValueExists("2", "11050"));

    chart::TMapViewingGroup loaded = DefaultTree();
    ASSERT_TRUE(loaded.LoadFromIni(file, "2"));
    EXPECT_FALSE(loaded.IsOn(27070, false));
    EXPECT_FALSE(loaded.IsOn(27000, false));
    EXPECT_FALSE(loaded.IsOn(33010, false));
    EXPECT_FALSE(loaded.IsOn(1236, false));
    EXPECT_TRUE(loaded.IsOn(11050, false));  // not stored, stays as built
    EXPECT_TRUE(loaded.IsOn(33020, false));

    // Another section of the same file is untouched by the first.
    chart::TMapViewingGroup other = DefaultTree();
    ASSERT_TRUE(other.LoadFromIni(file, "3"));
    EXPECT_TRUE(other.IsOn(27070, false));
}

TEST(ViewingGroupIni, LoadReadsIntegersAndSkipsWhatIsNotSelectable) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "ViewGroups.ini";
    {
        std::ofstream out(file);
        out << "[0]\n27070=0\n33010=abc\n33020=0x10\n1100=0\n12010=0\n10000=0\n";
    }
    chart::TMapViewingGroup tree = DefaultTree();
    tree.SwitchOff(33020, false, false);
    ASSERT_TRUE(tree.LoadFromIni(file.string(), "0"));
    EXPECT_FALSE(tree.IsOn(27070, false));
    EXPECT_TRUE(tree.IsOn(33010, false));  // not an integer: state kept
    EXPECT_TRUE(tree.IsOn(33020, false));  // hexadecimal non-zero reads as on
    EXPECT_FALSE(tree.IsOn(1100, false));
    EXPECT_TRUE(tree.IsOn(12010, false));  // under display base: not read
    EXPECT_TRUE(tree.IsOn(10000, false));

    // A group that is not selectable answers true and reads nothing.
    chart::TMapViewingGroup base = *Find(tree, 10000);
    EXPECT_TRUE(base.LoadFromIni(file.string(), "0"));
    EXPECT_TRUE(base.IsOn(12010, false));

    // An open file object is used as given.
    win::IniFile ini(file);
    chart::TMapViewingGroup viaObject = DefaultTree();
    ASSERT_TRUE(viaObject.LoadFromIni("ignored-name", "0", &ini));
    EXPECT_FALSE(viaObject.IsOn(27070, false));
}

TEST(ViewingGroupIni, SaveIntoAnUnwritableFolderFails) {
    chart::TMapViewingGroup tree = DefaultTree();
    EXPECT_FALSE(tree.SaveToIni("/proc/no-such-folder/ViewGroups.ini", "0"));
}

TEST(ViewingGroupKernel, ApplyPassesKernelGroupsInPreOrderAndStopsAtAFailure) {
    chart::TMapViewingGroup tree = DefaultTree();
    tree.SwitchOff(20000, true, false);
    auto filter = RecordingFilter::Create();
    EXPECT_EQ(tree.ApplyToPresentation(filter.Get()), chartkernel::S_OK);
    ASSERT_EQ(filter->calls.size(), 86u);
    EXPECT_EQ(filter->calls[0].group, 11050);
    EXPECT_EQ(filter->calls[1].group, 12010);
    for (const auto& call : filter->calls) {
        EXPECT_EQ(call.mode, 0);
        for (int32_t never : {0, 1000, 2000, 10000, 12000, 26000, 32200}) EXPECT_NE(call.group, never);
    }
    bool saw27011 = false;
    for (const auto& call : filter->calls)
        if (call.group == 27011) {
            saw27011 = true;
            EXPECT_EQ(call.on, 0);
        }
    EXPECT_TRUE(saw27011);

    auto failing = RecordingFilter::Create();
    failing->failOn = 12410;
    EXPECT_EQ(tree.ApplyToPresentation(failing.Get()), chartkernel::E_FAIL);
    EXPECT_EQ(failing->calls.size(), 3u);
    EXPECT_EQ(tree.ApplyToPresentation(nullptr), chartkernel::E_INVALIDARG);
}

TEST(ViewingGroupText, MaskFollowsTheTextGroups) {
    chart::TMapViewingGroup tree = DefaultTree();
    EXPECT_EQ(tree.GetTextFlags(), 0xFFFu);

    tree.SwitchOff(1000, true, false);
    EXPECT_EQ(tree.GetTextFlags(), 0x1u);
    tree.SwitchOn(1236, false, false);
    EXPECT_EQ(tree.GetTextFlags(), 0x1u);
    // A switched-on group counts even under a switched-off parent.
    tree.SwitchOn(1220, false, false);
    tree.SwitchOn(1213, false, false);
    EXPECT_EQ(tree.GetTextFlags(), 0x1u | 0x10u | 0x400u);

    chart::TMapViewingGroup notRoot = *Find(tree, 1000);
    EXPECT_EQ(notRoot.GetTextFlags(), 0u);
}

TEST(ViewingGroupModes, SettingsStepsBuildSwitchLoadAndSaveEveryMode) {
    testsupport::TempDir dir;
    chart::TViewingGroupModeTables tables;
    settingsfile::ReadDisplayModeFiles(dir.path(), 502, tables);
    // Mode 0 is the display base alone; mode 1 adds the standard display.
    EXPECT_FALSE(tables.Tree(0).IsOn(20000, true));
    EXPECT_TRUE(tables.Tree(1).IsOn(27070, false));
    EXPECT_FALSE(tables.Tree(1).IsOn(33010, false));
    EXPECT_TRUE(tables.Tree(4).IsOn(33010, false));

    tables.Tree(3).SwitchOff(26210, false, false);
    bool changed = true;
    settingsfile::WriteDisplayModeFiles(dir.path(), 502, tables, changed);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(tables.LastFileOk(3));

    chart::TViewingGroupModeTables again;
    settingsfile::ReadDisplayModeFiles(dir.path(), 502, again);
    EXPECT_FALSE(again.Tree(3).IsOn(26210, false));
    EXPECT_TRUE(again.Tree(4).IsOn(26210, false));
    EXPECT_FALSE(again.Tree(0).IsOn(27070, false));
}
