#include "display/ui/object_class_dictionary.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace display::ui {

TInt1Dic::TInt1Dic(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TInt1Dic");
    setWindowTitle("INT-1 Dictionary");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(17, 2, this);
    grid_->setObjectName("Grid");
    grid_->setHorizontalHeaderLabels({"INT-1", "Description"});
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 73);
    grid_->setColumnWidth(1, 233);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(grid_);
    resize(319, 486);
}

void TInt1Dic::showEvent(QShowEvent* event) {
    Fill();
    QWidget::showEvent(event);
}

void TInt1Dic::Fill() {
    std::vector<ObjectClassEntry> list;
    if (!classes || !classes(&list)) return;
    grid_->setRowCount(static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        grid_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QString::fromStdString(list[i].acronym)));
        grid_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QString::fromStdString(list[i].description)));
    }
}

}  // namespace display::ui
