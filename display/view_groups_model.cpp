#include "display/view_groups_model.h"

#include "chart/viewing_group_modes.h"
#include "display/map_configs.h"
#include "shell/settingsfile/display_mode_files.h"

namespace display {

namespace {

void AddNodes(const chart::TMapViewingGroup& group, int depth, std::vector<ViewGroupNode>* out) {
    if (!group.userSelectable && group.id != settingsfile::kDisplayBaseGroup) return;
    ViewGroupNode node;
    node.depth = depth;
    node.name = group.name;
    if (group.userSelectable) {
        node.id = group.id;
        node.on = group.on;
    }
    out->push_back(node);
    if (group.userSelectable)
        for (const chart::TMapViewingGroup& child : group.children) AddNodes(child, depth + 1, out);
}

std::string FindDescription(const chart::TMapViewingGroup& group, int32_t id) {
    if (id == -1 || id == group.id) return group.description;
    for (const chart::TMapViewingGroup& child : group.children) {
        std::string found = FindDescription(child, id);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace

void ViewGroupsModel::TakeCurrentTree(bool force) {
    const int mode = configs_.CurrentMode();
    if (mode < 0 || mode >= TMapConfigs::kModes || (!force && mode == shownMode_)) return;
    shownMode_ = mode;
    work_ = trees_.Tree(mode);
}

std::string ViewGroupsModel::ResetCaption() const {
    if (shownMode_ == 0) return "Reset to Base";
    if (shownMode_ == 1) return "Reset to Standard";
    return "Reset to Other";
}

std::vector<ViewGroupNode> ViewGroupsModel::Nodes() const {
    std::vector<ViewGroupNode> nodes;
    for (const chart::TMapViewingGroup& top : work_.children)
        if (top.id != 2000) AddNodes(top, 0, &nodes);
    return nodes;
}

void ViewGroupsModel::Toggle(int32_t id) {
    if (id <= 0) return;
    clickInProgress_ = true;
    if (work_.IsOn(id, false))
        work_.SwitchOff(id, true, true);
    else
        work_.SwitchOn(id, true, true);
    ApplyToMode();
    clickInProgress_ = false;
}

void ViewGroupsModel::Reset() {
    work_.SwitchOn(settingsfile::kDisplayBaseGroup, true, false);
    auto set = [&](int32_t group, bool on) {
        if (on)
            work_.SwitchOn(group, true, false);
        else
            work_.SwitchOff(group, true, false);
    };
    set(settingsfile::kStandardDisplayGroup, shownMode_ >= 1);
    set(settingsfile::kOtherGroup, shownMode_ >= 2);
    ApplyToMode();
}

std::string ViewGroupsModel::DescriptionOf(int32_t id) const { return FindDescription(work_, id); }

void ViewGroupsModel::ApplyToMode() {
    if (shownMode_ < 0 || shownMode_ >= TMapConfigs::kModes) return;
    chart::TMapViewingGroup& tree = trees_.Tree(shownMode_);
    tree = work_;
    configs_.Config(shownMode_).SyncFromViewingGroups(tree);
    configs_.changed = true;
    configs_.applyCountdown = TMapConfigs::kApplyDelayTicks;
}

}  // namespace display
