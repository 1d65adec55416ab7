#pragma once

// The program's viewing-group trees, one per display mode, as the settings
// steps read and write them ("ViewGroups.ini", one section per mode). The
// chart-configuration calls of the same interface belong to the display
// settings; they are handed to the configuration side when one is attached
// and do nothing otherwise. Used on the main thread only.

#include <array>

#include "chart/viewing_group.h"
#include "shell/settingsfile/display_mode_files.h"

namespace chart {

class TViewingGroupModeTables : public settingsfile::DisplayModeTables {
public:
    TViewingGroupModeTables();

    void BuildDefaultTree(int mode) override;
    void SwitchGroup(int mode, int groupId, bool on) override;
    void LoadTree(int mode, const std::filesystem::path& file, const std::string& section) override;
    void SaveTree(int mode, const std::filesystem::path& file, const std::string& section) override;
    void LoadConfig(int mode, const std::filesystem::path& file, const std::string& section) override;
    void SaveConfig(int mode, const std::filesystem::path& file, const std::string& section) override;
    void SyncConfigFromTree(int mode) override;

    // The configuration side (not owned; null for none).
    void SetConfigTables(settingsfile::DisplayModeTables* config) { config_ = config; }

    // The tree of a mode; modes outside 0..4 give mode 0's tree.
    const TMapViewingGroup& Tree(int mode) const;
    TMapViewingGroup& Tree(int mode);
    // Whether the last LoadTree/SaveTree of the mode succeeded.
    bool LastFileOk(int mode) const;

private:
    static bool ValidMode(int mode) { return mode >= 0 && mode < settingsfile::kDisplayModes; }

    std::array<TMapViewingGroup, settingsfile::kDisplayModes> trees_;
    std::array<bool, settingsfile::kDisplayModes> fileOk_{};
    settingsfile::DisplayModeTables* config_ = nullptr;
};

}  // namespace chart
