#pragma once

// The point list of the user line (or route) being drawn or edited: one row
// per point with its number, latitude and longitude; a typed row is stored
// as that point, Insert and Delete add and remove points.

#include <QWidget>

#include <functional>

#include "userobjects/point_list.h"
#include "shell/common/hook_slots.h"

class QTableWidget;

namespace userobjects::ui {

class PointListWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    PointListWindow(TDbObj& store, PointListTarget& target, QWidget* parent = nullptr);

    // The main window renumbers the stored points (insert before / delete
    // point number n) and the object is drawn again.
    PELVO_HOOK_SLOT(renumber, void(int number, bool insert));
    PELVO_HOOK_SLOT(redraw, void());
    // The information of a new object opens after its first point.
    PELVO_HOOK_SLOT(newObject, void(int32_t id));

    // Rows from the stored points of the target.
    void Refill();
    // Stores the row (1-based); false with a message when refused.
    bool CommitRow(int row);
    QTableWidget* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDbObj& store_;
    PointListTarget& target_;
    QTableWidget* grid_;
    bool rowModified_ = false;
};

}  // namespace userobjects::ui
