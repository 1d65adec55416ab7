#pragma once

// What the viewing-groups window shows and does, without the window: a
// working copy of the current display mode's viewing-group tree, the nodes
// it lists, switching a group by its check image, resetting the tree to the
// mode's display category, and copying the copy back into the mode's tree
// with the catalogue synchronised and the chart re-applied soon.

#include <string>
#include <vector>

#include "chart/viewing_group.h"

namespace chart {
class TViewingGroupModeTables;
}  // namespace chart

namespace display {

class TMapConfigs;

struct ViewGroupNode {
    int depth = 0;     // 0: a top-level group
    int32_t id = 0;    // 0: a group the mariner cannot switch (always shown on)
    std::string name;
    bool on = true;
};

class ViewGroupsModel {
public:
    ViewGroupsModel(chart::TViewingGroupModeTables& trees, TMapConfigs& configs) : trees_(trees), configs_(configs) {}

    // The current mode's tree into the copy when the mode changed (always when forced).
    void TakeCurrentTree(bool force);
    int ShownMode() const { return shownMode_; }
    // "Reset to Base", "Reset to Standard" or "Reset to Other".
    std::string ResetCaption() const;
    // The nodes of the copy in tree order: no independent mariner selections
    // (2000), no group the mariner cannot switch but the display base.
    std::vector<ViewGroupNode> Nodes() const;
    // A click on a group's check image: off with its descendants when it is
    // on, else on; then the copy goes back to the mode.
    void Toggle(int32_t id);
    // The display category of the shown mode: base, standard or other.
    void Reset();
    // The hint of a group: its description, or the first one found below it.
    std::string DescriptionOf(int32_t id) const;
    // The copy back into the mode's tree; the catalogue follows and the chart soon.
    void ApplyToMode();

    bool ClickInProgress() const { return clickInProgress_; }
    const chart::TMapViewingGroup& WorkTree() const { return work_; }

private:
    chart::TViewingGroupModeTables& trees_;
    TMapConfigs& configs_;
    chart::TMapViewingGroup work_;
    int shownMode_ = -1;
    bool clickInProgress_ = false;
};

}  // namespace display
