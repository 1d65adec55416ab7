#include "display/ui/zoc_window.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

#include "display/zoc_table.h"

namespace display::ui {

TZocDlg::TZocDlg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TZocDlg");
    setWindowTitle("Zones Of Confidence");
    auto* column = new QVBoxLayout(this);
    grid_ = new QTableWidget(kZocRows - 1, kZocColumns - 1, this);
    grid_->setObjectName("sgZoc");
    grid_->setWordWrap(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    column->addWidget(grid_);
    auto* closeButton = new QPushButton("Close", this);
    closeButton->setObjectName("ButtonClose");
    closeButton->setDefault(true);
    column->addWidget(closeButton);
    info_ = new QPlainTextEdit(grid_);
    info_->setObjectName("MemoInfo");
    info_->setReadOnly(true);
    info_->hide();
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (info_->isVisible())
            info_->hide();
        else
            QWidget::close();
    });
    connect(grid_, &QTableWidget::cellPressed, this, [this](int row, int col) { CellPressed(col + 1, row + 1); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int col) { CellPressed(col + 1, 0); });
    connect(grid_->verticalHeader(), &QHeaderView::sectionPressed, this, [this](int) { CellPressed(0, 0); });
    resize(1100, 520);
}

void TZocDlg::showEvent(QShowEvent* event) {
    info_->hide();
    Fill();
    QWidget::showEvent(event);
}

void TZocDlg::Fill() {
    QStringList header, rows;
    for (int c = 1; c < kZocColumns; ++c) header << QString::fromStdString(ZocCell(c, 0));
    for (int r = 1; r < kZocRows; ++r) rows << QString::fromStdString(ZocCell(0, r));
    grid_->setHorizontalHeaderLabels(header);
    grid_->setVerticalHeaderLabels(rows);
    for (int r = 1; r < kZocRows; ++r)
        for (int c = 1; c < kZocColumns; ++c)
            grid_->setItem(r - 1, c - 1, new QTableWidgetItem(QString::fromStdString(ZocCell(c, r)).trimmed()));
    grid_->resizeRowsToContents();
}

void TZocDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    grid_->setColumnWidth(0, 100);
    grid_->setColumnWidth(1, 100);
    const ZocFixedColumn fixed = ZocFixedColumnFor(width());
    // The grid follows the window after this event: its width from the window's.
    const int rest = std::max(80, width() - 24 - grid_->verticalHeader()->width() - 200 - fixed.width - 24);
    grid_->setColumnWidth(fixed.column - 1, fixed.width);
    grid_->setColumnWidth(fixed.column == 3 ? 3 : 2, rest);
    grid_->resizeRowsToContents();
}

void TZocDlg::CellPressed(int column, int row) {
    if (info_->isVisible()) {
        info_->hide();
        return;
    }
    const std::string text = ZocExplanation(column, row);
    if (text.empty()) return;
    info_->setPlainText(QString::fromStdString(text));
    const bool example = column == 2 && row >= 1;
    info_->setGeometry(example ? 210 : 10, 40, example ? 220 : grid_->width() - 40,
                       std::max(60, std::min(grid_->height() - 50, 260)));
    info_->show();
    info_->raise();
}

}  // namespace display::ui
