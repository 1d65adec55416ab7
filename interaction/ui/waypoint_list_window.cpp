#include "interaction/ui/waypoint_list_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "interaction/waypoint_list.h"

namespace interaction::ui {

WaypointListWindow::WaypointListWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("TWpDlg");
    setWindowTitle("Waypoints");
    grid_ = new QTableWidget(0, kWpColumns, this);
    grid_->setObjectName("Grid");
    QStringList titles;
    for (const char* title : kWaypointColumnTitles) titles << QString::fromLatin1(title);
    grid_->setHorizontalHeaderLabels(titles);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    showInfo_ = new QCheckBox("Info", this);
    showInfo_->setObjectName("ckShowInfo");
    connect(showInfo_, &QCheckBox::clicked, this, [this](bool checked) {
        if (legInfoChanged) legInfoChanged(checked);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(showInfo_);
    layout->addWidget(grid_);
    resize(720, 300);
}

void WaypointListWindow::ShowRoute(const shell::R_typ& route) {
    const std::vector<WaypointRow> rows = WaypointRows(route);
    const bool grown = static_cast<int>(rows.size()) != grid_->rowCount();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < kWpColumns; ++c) {
            const QString text = QString::fromLatin1(rows[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)]);
            if (QTableWidgetItem* item = grid_->item(r, c)) {
                if (item->text() != text) item->setText(text);
            } else {
                grid_->setItem(r, c, new QTableWidgetItem(text));
            }
        }
    }
    // Fitted when waypoints come or go, not on every move of one.
    if (grown) grid_->resizeColumnsToContents();
}

void WaypointListWindow::ShowLegInfo(bool checked, bool enabled) {
    showInfo_->setChecked(checked);
    showInfo_->setEnabled(enabled);
}

void WaypointListWindow::SelectWaypoint(int index) {
    if (index < 0 || index >= grid_->rowCount()) {
        grid_->clearSelection();
        return;
    }
    grid_->selectRow(index);
    grid_->scrollToItem(grid_->item(index, 0));
}

void WaypointListWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (closed) closed();
}

}  // namespace interaction::ui
