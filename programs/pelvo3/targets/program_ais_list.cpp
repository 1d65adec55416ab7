#include "programs/pelvo3/targets/program_ais_list.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "targets/ais_list.h"

namespace pelvo3 {

AisListWindow::AisListWindow(std::span<const shell::Arpa_typ> table, std::function<void(int slot)> choose, QWidget* parent)
    : QDialog(parent, Qt::Tool), table_(table), choose_(std::move(choose)) {
    setObjectName("AisListDlg");
    setWindowTitle("AIS targets");
    const std::vector<std::string>& columns = targets::AisListColumns();
    rows_ = new QTableWidget(0, static_cast<int>(columns.size()), this);
    QStringList captions;
    for (const std::string& c : columns) captions << QString::fromLatin1(c.c_str());
    rows_->setHorizontalHeaderLabels(captions);
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->verticalHeader()->hide();
    rows_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(rows_);
    resize(560, 320);
    connect(rows_, &QTableWidget::cellClicked, this, [this](int row, int) {
        const int slot = SlotOfRow(row);
        if (slot >= 0 && choose_) choose_(slot);
    });
}

void AisListWindow::Toggle() {
    if (isVisible()) {
        hide();
        return;
    }
    Refresh();
    show();
    raise();
}

void AisListWindow::Refresh() {
    const std::vector<targets::AisListRow> list = targets::AisListRows(table_);
    rows_->setRowCount(static_cast<int>(list.size()));
    for (int r = 0; r < static_cast<int>(list.size()); ++r) {
        const targets::AisListRow& row = list[static_cast<std::size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.texts.size()); ++c) {
            auto* item = new QTableWidgetItem(QString::fromLatin1(row.texts[static_cast<std::size_t>(c)].c_str()));
            if (c == 0) item->setData(Qt::UserRole, row.slot);
            rows_->setItem(r, c, item);
        }
    }
}

int AisListWindow::SlotOfRow(int row) const {
    const QTableWidgetItem* item = rows_->item(row, 0);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

}  // namespace pelvo3
