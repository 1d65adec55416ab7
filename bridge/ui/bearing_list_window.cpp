#include "bridge/ui/bearing_list_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "bridge/ui/latin1.h"

namespace bridge::ui {

BearingListWindow::BearingListWindow(BearingList& list, QWidget* parent) : QDialog(parent), list_(list) {
    setObjectName("BrgList");
    setWindowTitle("Bearing list");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(6);
    grid_->setHorizontalHeaderLabels({"", "Note", "Timestamp", "Bearing", "Range", "LOP"});
    const int widths[6] = {23, 186, 84, 51, 62, 29};
    for (int c = 0; c < 6; ++c) grid_->setColumnWidth(c, widths[c]);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(25);
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* text) {
        auto* b = new QPushButton(text);
        buttons->addWidget(b);
        return b;
    };
    all_ = add("All");
    none_ = add("None");
    delete_ = add("Delete");
    range_ = add("Range");
    saveEpButton_ = add("Save EP");
    export_ = add("Export");
    print_ = add("Print");
    reAnchor_ = add("ReAnchor");
    reAnchor_->setCheckable(true);
    layout->addLayout(buttons);

    connect(all_, &QPushButton::clicked, this, [this] {
        list_.SelectAll(true);
        FillGrid();
    });
    connect(none_, &QPushButton::clicked, this, [this] {
        list_.SelectAll(false);
        FillGrid();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        list_.DeleteSelected();
        FillGrid();
    });
    connect(range_, &QPushButton::clicked, this, [this] {
        if (list_.UseRange() && redraw) redraw();
        FillGrid();
    });
    connect(saveEpButton_, &QPushButton::clicked, this, [this] {
        if (saveEp) saveEp();
    });
    connect(export_, &QPushButton::clicked, this, [this] {
        if (exportOrImport) exportOrImport();
        FillGrid();
    });
    connect(print_, &QPushButton::clicked, this, [this] {
        if (print) print();
    });
    connect(reAnchor_, &QPushButton::clicked, this, [this] { list_.picked = -1; });
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_) return;
        const int64_t id = grid_->item(item->row(), 0) ? grid_->item(item->row(), 0)->data(Qt::UserRole).toLongLong() : -1;
        if (id < 0) return;
        if (item->column() == 0) {
            for (auto& e : list_.entries)
                if (static_cast<int64_t>(e.id) == id) e.selected = item->checkState() == Qt::Checked;
            Buttons();
            if (redraw) redraw();
        } else if (item->column() == 1) {
            list_.SetNote(id, item->text().toLatin1().toStdString());
        }
    });
    FillGrid();
}

void BearingListWindow::FillGrid() {
    filling_ = true;
    const auto rows = list_.GridRows();
    grid_->setRowCount(static_cast<int>(rows.size()) - 1);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) - 1;
        auto* tick = new QTableWidgetItem;
        tick->setData(Qt::UserRole, static_cast<qlonglong>(rows[r].id));
        if (rows[r].id >= 0) {
            tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            bool selected = false;
            for (const auto& e : list_.entries)
                if (static_cast<int64_t>(e.id) == rows[r].id) selected = e.selected;
            tick->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
        }
        grid_->setItem(row, 0, tick);
        for (int c = 1; c < 6; ++c) {
            auto* item = new QTableWidgetItem(L1(rows[r].cells[c]));
            if (c != 1) item->setFlags(Qt::ItemIsEnabled);
            grid_->setItem(row, c, item);
        }
    }
    resize(469, list_.WindowHeight());
    filling_ = false;
    Buttons();
    if (redraw) redraw();
}

bool BearingListWindow::ReAnchorDown() const { return reAnchor_->isChecked(); }

void BearingListWindow::Buttons() {
    const BearingButtons b = list_.Buttons();
    all_->setEnabled(b.all);
    none_->setEnabled(b.none);
    delete_->setEnabled(b.del);
    range_->setEnabled(b.range);
    saveEpButton_->setEnabled(b.saveEp);
    export_->setEnabled(b.exportOrImport);
    export_->setText(b.exportIsImport ? "Import" : "Export");
    print_->setEnabled(b.print);
    reAnchor_->setEnabled(b.reAnchor);
}

}  // namespace bridge::ui
