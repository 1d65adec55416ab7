#pragma once

// "Chart viewing groups": the current display mode's viewing-group tree with
// a check per group the mariner can switch, a reset to the mode's display
// category and Close. The window wires the tree to ViewGroupsModel.

#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include "display/view_groups_model.h"

namespace display::ui {

class TViewGroupsDlg : public QWidget {
public:
    explicit TViewGroupsDlg(ViewGroupsModel& model, QWidget* parent = nullptr);

    // The nodes anew from the current mode's tree (on show).
    void BuildTree();
    // The checks from the copy; the copy from the current mode when it changed (or when forced).
    void RefreshTree(bool force);
    QTreeWidget* Tree() { return tree_; }
    QPushButton* ResetButton() { return reset_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ViewGroupsModel& model_;
    QTreeWidget* tree_;
    QPushButton* reset_;
    bool filling_ = false;
};

}  // namespace display::ui
