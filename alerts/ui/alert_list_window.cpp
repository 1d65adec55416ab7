#include "alerts/ui/alert_list_window.h"

#include "alerts/ui/alert_window_font.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace alerts::ui {

AlertListWindow::AlertListWindow(AlarmManager& manager, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), manager_(manager) {
    setWindowTitle("Alert list");
    setFont(AlertWindowFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(1, 3, this);
    grid_->setHorizontalHeaderLabels(
        {AlertListModel::kTitles[0], AlertListModel::kTitles[1], AlertListModel::kTitles[2]});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->setColumnWidth(0, 69);
    // The status column holds "Acknowledged" whole.
    grid_->setColumnWidth(1, 271);
    grid_->setColumnWidth(2, 116);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionsMovable(true);
    layout->addWidget(grid_);
    connect(grid_, &QTableWidget::cellPressed, this, &AlertListWindow::OnCellPressed);
    resize(452, AlertListModel::kDefaultHeight);
}

void AlertListWindow::FillGrid(double zoneOffsetDays) {
    model_.Fill(manager_, zoneOffsetDays);
    // The grid's rows are the model's rows without the title row.
    grid_->setRowCount(model_.RowCount() - 1);
    for (int r = 1; r < model_.RowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            grid_->setItem(r - 1, c, new QTableWidgetItem(QString::fromLatin1(model_.Cell(r, c).c_str())));
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, colours.plain.background);
    grid_->setPalette(p);
    resize(width(), model_.WindowHeight());
    Paint();
}

void AlertListWindow::showEvent(QShowEvent* event) {
    if (beforeShow)
        beforeShow();
    else
        FillGrid();
    QWidget::showEvent(event);
}

void AlertListWindow::NextColourPhase() {
    model_.colourPhase ^= 1;
    Paint();
}

void AlertListWindow::Paint() {
    for (int r = 1; r < model_.RowCount(); ++r) {
        ColourPair pair = colours.plain;
        switch (model_.Colour(r)) {
            case AlertRowColour::UnacknowledgedAlarm: pair = colours.alarm[model_.colourPhase & 1]; break;
            case AlertRowColour::AcknowledgedAlarm: pair = colours.acknowledgedAlarm; break;
            case AlertRowColour::UnacknowledgedWarning: pair = colours.warning[model_.colourPhase & 1]; break;
            case AlertRowColour::AcknowledgedWarning: pair = colours.acknowledgedWarning; break;
            case AlertRowColour::Plain: break;
        }
        for (int c = 0; c < 3; ++c) {
            if (QTableWidgetItem* item = grid_->item(r - 1, c)) {
                item->setBackground(pair.background);
                item->setForeground(pair.text);
            }
        }
    }
}

void AlertListWindow::OnCellPressed(int row, int) {
    std::array<uint8_t, 16> id{};
    switch (model_.Click(row + 1, &id)) {
        case AlertClickAction::ShowOwnShipResults: emit ownShipResultsRequested(); break;
        case AlertClickAction::ShowAreaObject: {
            const TAlarm* a = model_.AlertAt(row + 1);
            emit areaObjectRequested(QByteArray(reinterpret_cast<const char*>(id.data()), 16),
                                     QString::fromStdString(a ? a->objectDatabase : std::string()));
            break;
        }
        case AlertClickAction::None: break;
    }
}

}  // namespace alerts::ui
