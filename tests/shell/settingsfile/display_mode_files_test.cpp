#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/settingsfile/display_mode_files.h"

namespace settingsfile {
namespace {

// Records the calls in order, one text per call.
class RecordingTables : public DisplayModeTables {
public:
    std::vector<std::string> calls;

    void BuildDefaultTree(int mode) override { calls.push_back("build " + std::to_string(mode)); }
    void SwitchGroup(int mode, int groupId, bool on) override {
        calls.push_back("switch " + std::to_string(mode) + " " + std::to_string(groupId) + (on ? " on" : " off"));
    }
    void LoadTree(int mode, const std::filesystem::path& file, const std::string& section) override {
        calls.push_back("load tree " + std::to_string(mode) + " " + file.filename().string() + " [" + section + "]");
    }
    void SaveTree(int mode, const std::filesystem::path& file, const std::string& section) override {
        calls.push_back("save tree " + std::to_string(mode) + " " + file.filename().string() + " [" + section + "]");
    }
    void LoadConfig(int mode, const std::filesystem::path& file, const std::string& section) override {
        calls.push_back("load config " + std::to_string(mode) + " " + file.filename().string() + " [" + section + "]");
    }
    void SaveConfig(int mode, const std::filesystem::path& file, const std::string& section) override {
        calls.push_back("save config " + std::to_string(mode) + " " + file.filename().string() + " [" + section + "]");
    }
    void SyncConfigFromTree(int mode) override { calls.push_back("sync " + std::to_string(mode)); }
};

TEST(DisplayModeFiles, EachModeStartsFromItsTopGroupsThenReadsBothFiles) {
    RecordingTables tables;
    ReadDisplayModeFiles("/prog", 502, tables);
    ASSERT_EQ(tables.calls.size(), 5u * 7u);
    const std::vector<std::string> mode0(tables.calls.begin(), tables.calls.begin() + 7);
    EXPECT_EQ(mode0, (std::vector<std::string>{"build 0", "switch 0 10000 on", "switch 0 20000 off",
                                               "switch 0 30000 off", "load tree 0 ViewGroups.ini [0]",
                                               "load config 0 MapConfig.ini [0]", "sync 0"}));
    EXPECT_EQ(tables.calls[7 + 2], "switch 1 20000 on");
    EXPECT_EQ(tables.calls[7 + 3], "switch 1 30000 off");
    for (int mode = 2; mode < 5; ++mode)
        EXPECT_EQ(tables.calls[7 * mode + 3], "switch " + std::to_string(mode) + " 30000 on");
}

TEST(DisplayModeFiles, NothingBelowKernelVersion502) {
    RecordingTables tables;
    bool changed = true;
    ReadDisplayModeFiles("/prog", 501, tables);
    WriteDisplayModeFiles("/prog", 501, tables, changed);
    EXPECT_TRUE(tables.calls.empty());
    EXPECT_TRUE(changed);
}

TEST(DisplayModeFiles, WrittenOnlyWhenChanged) {
    RecordingTables tables;
    bool changed = false;
    WriteDisplayModeFiles("/prog", 600, tables, changed);
    EXPECT_TRUE(tables.calls.empty());
    changed = true;
    WriteDisplayModeFiles("/prog", 600, tables, changed);
    EXPECT_FALSE(changed);
    ASSERT_EQ(tables.calls.size(), 10u);
    EXPECT_EQ(tables.calls[8], "save tree 4 ViewGroups.ini [4]");
    EXPECT_EQ(tables.calls[9], "save config 4 MapConfig.ini [4]");
}

}  // namespace
}  // namespace settingsfile
