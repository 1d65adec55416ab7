#include "shell/settingsfile/display_mode_files.h"

namespace settingsfile {

namespace {

struct ModeGroups {
    bool displayBase, standard, other;
};

// Which top groups each display mode starts with.
constexpr ModeGroups kModeGroups[kDisplayModes] = {
    {true, false, false}, {true, true, false}, {true, true, true}, {true, true, true}, {true, true, true},
};

}  // namespace

void ReadDisplayModeFiles(const std::filesystem::path& programFolder, int chartKernelVersion,
                          DisplayModeTables& tables) {
    if (chartKernelVersion < kViewGroupsMinKernelVersion) return;
    const std::filesystem::path groups = programFolder / kViewGroupsFileName;
    const std::filesystem::path config = programFolder / kMapConfigFileName;
    for (int mode = 0; mode < kDisplayModes; ++mode) {
        const std::string section = std::to_string(mode);
        tables.BuildDefaultTree(mode);
        tables.SwitchGroup(mode, kDisplayBaseGroup, kModeGroups[mode].displayBase);
        tables.SwitchGroup(mode, kStandardDisplayGroup, kModeGroups[mode].standard);
        tables.SwitchGroup(mode, kOtherGroup, kModeGroups[mode].other);
        tables.LoadTree(mode, groups, section);
        tables.LoadConfig(mode, config, section);
        tables.SyncConfigFromTree(mode);
    }
}

void WriteDisplayModeFiles(const std::filesystem::path& programFolder, int chartKernelVersion,
                           DisplayModeTables& tables, bool& changed) {
    if (!changed || chartKernelVersion < kViewGroupsMinKernelVersion) return;
    changed = false;
    for (int mode = 0; mode < kDisplayModes; ++mode) {
        const std::string section = std::to_string(mode);
        tables.SaveTree(mode, programFolder / kViewGroupsFileName, section);
        tables.SaveConfig(mode, programFolder / kMapConfigFileName, section);
    }
}

}  // namespace settingsfile
