#pragma once

// The ETA list window: the rows of an EtaList in a grid, the type panel
// captioned by the ETA speed, the time mode button; a click on a row marks
// it as a point of the ETA check.

#include <QWidget>

#include <functional>
#include <string>

#include "routeplanning/eta_list.h"
#include "shell/common/hook_slots.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace routeplanning::ui {

class EtaListWindow : public QWidget, public shell::HookOwner {
public:
    explicit EtaListWindow(EtaList& list, QWidget* parent = nullptr);

    // The rows and the captions from the list (after EtaList::Update).
    // `caption` is the type panel's text (AuxText 31 or 32).
    void ShowList(const std::string& caption);

    // A row clicked: its point (waypoint index, or kEtaOwnShip).
    PELVO_HOOK_SLOT(rowClicked, void(int32_t point));
    // The time mode button stepped the mode.
    PELVO_HOOK_SLOT(timeModeChanged, void());

    QTableWidget* grid() const { return grid_; }
    QLabel* typePanel() const { return type_; }
    QPushButton* timeModeButton() const { return mode_; }

private:
    EtaList& list_;
    QTableWidget* grid_;
    QLabel* type_;
    QPushButton* mode_;
};

}  // namespace routeplanning::ui
