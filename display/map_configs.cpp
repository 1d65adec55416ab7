#include "display/map_configs.h"

#include "chart/viewing_group_modes.h"

namespace display {

TMapConfigs::TMapConfigs() {
    for (TMapConfig& c : configs_) c.SetObserver(this);
}

void TMapConfigs::AttachTrees(chart::TViewingGroupModeTables& trees) {
    for (int mode = 0; mode < kModes; ++mode) {
        trees_[mode] = &trees.Tree(mode);
        configs_[mode].AttachTree(trees_[mode]);
    }
}

bool TMapConfigs::TickApplyCountdown() {
    if (applyCountdown <= 0) return false;
    return --applyCountdown == 0;
}

void TMapConfigs::LoadConfig(int mode, const std::filesystem::path& file, const std::string& section) {
    if (Valid(mode)) configs_[mode].Load(file.string(), section);
}

void TMapConfigs::SaveConfig(int mode, const std::filesystem::path& file, const std::string& section) {
    if (Valid(mode)) lastSaveOk_ = configs_[mode].Save(file.string(), section);
}

void TMapConfigs::SyncConfigFromTree(int mode) {
    if (Valid(mode) && trees_[mode]) configs_[mode].SyncFromViewingGroups(*trees_[mode]);
}

bool TMapConfigs::ViewGroupsClickInProgress() const {
    return viewGroupsClickInProgress && viewGroupsClickInProgress();
}

void TMapConfigs::ViewGroupsSwitched() {
    if (viewGroupsSwitched) viewGroupsSwitched();
}

void TMapConfigs::SettingChanged() {
    changed = true;
    applyCountdown = kApplyDelayTicks;
}

}  // namespace display
