#include "chart/viewing_group_modes.h"

namespace chart {

TViewingGroupModeTables::TViewingGroupModeTables() {
    for (TMapViewingGroup& tree : trees_) tree.BuildDefaultTree();
    fileOk_.fill(true);
}

void TViewingGroupModeTables::BuildDefaultTree(int mode) {
    if (!ValidMode(mode)) return;
    trees_[mode].id = 0;
    trees_[mode].BuildDefaultTree();
}

void TViewingGroupModeTables::SwitchGroup(int mode, int groupId, bool on) {
    if (!ValidMode(mode)) return;
    if (on)
        trees_[mode].SwitchOn(groupId, true, false);
    else
        trees_[mode].SwitchOff(groupId, true, false);
}

void TViewingGroupModeTables::LoadTree(int mode, const std::filesystem::path& file, const std::string& section) {
    if (ValidMode(mode)) fileOk_[mode] = trees_[mode].LoadFromIni(file.string(), section);
}

void TViewingGroupModeTables::SaveTree(int mode, const std::filesystem::path& file, const std::string& section) {
    if (ValidMode(mode)) fileOk_[mode] = trees_[mode].SaveToIni(file.string(), section);
}

void TViewingGroupModeTables::LoadConfig(int mode, const std::filesystem::path& file, const std::string& section) {
    if (config_) config_->LoadConfig(mode, file, section);
}

void TViewingGroupModeTables::SaveConfig(int mode, const std::filesystem::path& file, const std::string& section) {
    if (config_) config_->SaveConfig(mode, file, section);
}

void TViewingGroupModeTables::SyncConfigFromTree(int mode) {
    if (config_) config_->SyncConfigFromTree(mode);
}

const TMapViewingGroup& TViewingGroupModeTables::Tree(int mode) const { return trees_[ValidMode(mode) ? mode : 0]; }

TMapViewingGroup& TViewingGroupModeTables::Tree(int mode) { return trees_[ValidMode(mode) ? mode : 0]; }

bool TViewingGroupModeTables::LastFileOk(int mode) const { return ValidMode(mode) ? fileOk_[mode] : false; }

}  // namespace chart
