#pragma once

// The five chart display settings catalogues, one per display mode (0 Base,
// 1 Standard, 2..4 User 1..3), each tied to its mode's viewing-group tree;
// the current mode's catalogue is the one the main window reads and
// changes. A change marks the catalogues for saving and arms the delayed
// re-apply of the display settings (two one-second ticks). As the
// configuration side of the display-mode files it loads, saves and
// synchronises the catalogue of a mode. Main thread only.

#include <array>
#include <functional>

#include "display/map_config.h"
#include "shell/settingsfile/display_mode_files.h"

namespace chart {
class TViewingGroupModeTables;
}  // namespace chart

namespace display {

class TMapConfigs : public settingsfile::DisplayModeTables, private MapConfigObserver {
public:
    static constexpr int kModes = settingsfile::kDisplayModes;
    // Ticks of the one-second timer from a change to the re-apply.
    static constexpr int kApplyDelayTicks = 2;

    TMapConfigs();

    // Each catalogue switches groups in its own mode's tree from now on.
    void AttachTrees(chart::TViewingGroupModeTables& trees);

    TMapConfig& Config(int mode) { return configs_[Valid(mode) ? mode : 0]; }
    const TMapConfig& Config(int mode) const { return configs_[Valid(mode) ? mode : 0]; }
    TMapConfig& Current() { return Config(currentMode_); }
    const TMapConfig& Current() const { return Config(currentMode_); }
    int CurrentMode() const { return currentMode_; }
    void SetCurrentMode(int mode) { currentMode_ = Valid(mode) ? mode : 0; }

    // MapConfigChanged: set by every change, cleared by the settings save.
    bool changed = false;
    // The delayed re-apply: armed by a change, counted down each second.
    int applyCountdown = 0;
    // True once when the countdown ran out on this tick.
    bool TickApplyCountdown();

    // The viewing-groups dialog's part: set while it applies a
    // click on its own tree; told when a setting switched groups.
    std::function<bool()> viewGroupsClickInProgress;
    std::function<void()> viewGroupsSwitched;

    // The configuration side of the display-mode files.
    void BuildDefaultTree(int) override {}
    void SwitchGroup(int, int, bool) override {}
    void LoadTree(int, const std::filesystem::path&, const std::string&) override {}
    void SaveTree(int, const std::filesystem::path&, const std::string&) override {}
    void LoadConfig(int mode, const std::filesystem::path& file, const std::string& section) override;
    void SaveConfig(int mode, const std::filesystem::path& file, const std::string& section) override;
    void SyncConfigFromTree(int mode) override;
    bool LastSaveOk() const { return lastSaveOk_; }

private:
    static bool Valid(int mode) { return mode >= 0 && mode < kModes; }
    bool ViewGroupsClickInProgress() const override;
    void ViewGroupsSwitched() override;
    void SettingChanged() override;

    std::array<TMapConfig, kModes> configs_;
    std::array<chart::TMapViewingGroup*, kModes> trees_{};
    int currentMode_ = 1;
    bool lastSaveOk_ = true;
};

}  // namespace display
