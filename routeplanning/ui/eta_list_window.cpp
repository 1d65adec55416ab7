#include "routeplanning/ui/eta_list_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace routeplanning::ui {

namespace {

constexpr const char* kModeTexts[3] = {"UTC", "Zone time", "ETA zone"};

}  // namespace

EtaListWindow::EtaListWindow(EtaList& list, QWidget* parent) : QWidget(parent, Qt::Tool), list_(list) {
    setObjectName("TEtaList");
    setWindowTitle("ETA list");
    type_ = new QLabel(this);
    type_->setObjectName("PanelEtaType");
    type_->setFrameShape(QFrame::Panel);
    mode_ = new QPushButton(this);
    mode_->setObjectName("btnEtaTime");
    mode_->setToolTip("Time of the ETAs");
    connect(mode_, &QPushButton::clicked, this, [this] {
        list_.NextTimeMode();
        if (timeModeChanged) timeModeChanged();
    });
    grid_ = new QTableWidget(0, kEtaColumns, this);
    grid_->setObjectName("Grid");
    QStringList titles;
    for (const char* t : kEtaColumnTitles) titles << QString::fromLatin1(t);
    grid_->setHorizontalHeaderLabels(titles);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) {
        const auto& rows = list_.Rows();
        if (row >= 0 && row < static_cast<int>(rows.size()) && rowClicked) rowClicked(rows[static_cast<size_t>(row)].point);
    });
    auto* top = new QHBoxLayout;
    top->addWidget(type_, 1);
    top->addWidget(mode_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(grid_);
    resize(460, 260);
}

void EtaListWindow::ShowList(const std::string& caption) {
    type_->setText(QString::fromLatin1(caption.c_str()));
    mode_->setText(kModeTexts[list_.timeMode >= 0 && list_.timeMode < 3 ? list_.timeMode : 0]);
    const auto& rows = list_.Rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const EtaRow& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < kEtaColumns; ++c) {
            QTableWidgetItem* item = grid_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(r, c, item);
            }
            item->setText(QString::fromLatin1(row.cells[c].c_str()));
            // The ETA check's two points stand out.
            QFont font = item->font();
            font.setBold(row.marked);
            item->setFont(font);
            item->setBackground(row.marked ? palette().highlight() : QBrush());
            item->setForeground(row.marked ? palette().highlightedText() : palette().text());
        }
    }
    grid_->resizeColumnsToContents();
}

}  // namespace routeplanning::ui
