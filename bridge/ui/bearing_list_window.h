#pragma once

// "Bearing list": the grid of the program-wide bearing list, newest entry
// first, with its buttons. Wired to BearingList; files through the hooks.

#include <QDialog>

#include <functional>

#include "bridge/bearing_list.h"
#include "shell/common/hook_slots.h"

class QPushButton;
class QTableWidget;

namespace bridge::ui {

class BearingListWindow : public QDialog, public shell::HookOwner {
    Q_OBJECT
public:
    explicit BearingListWindow(BearingList& list, QWidget* parent = nullptr);

    PELVO_HOOK_SLOT(redraw, void());
    PELVO_HOOK_SLOT(saveEp, void());       // "Save EP"
    PELVO_HOOK_SLOT(exportOrImport, void());
    PELVO_HOOK_SLOT(print, void());

    void FillGrid();
    QTableWidget* Grid() const { return grid_; }
    bool ReAnchorDown() const;

private:
    void Buttons();
    BearingList& list_;
    QTableWidget* grid_;
    QPushButton *all_, *none_, *delete_, *range_, *saveEpButton_, *export_, *print_, *reAnchor_;
    bool filling_ = false;
};

}  // namespace bridge::ui
