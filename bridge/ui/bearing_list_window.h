#pragma once

// "Bearing list": the grid of the program-wide bearing list, newest entry
// first, with its buttons. Wired to BearingList; files through the hooks.

#include <QDialog>

#include <functional>

#include "bridge/bearing_list.h"

class QPushButton;
class QTableWidget;

namespace bridge::ui {

class BearingListWindow : public QDialog {
    Q_OBJECT
public:
    explicit BearingListWindow(BearingList& list, QWidget* parent = nullptr);

    std::function<void()> redraw;
    std::function<void()> saveEp;       // "Save EP"
    std::function<void()> exportOrImport;
    std::function<void()> print;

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
