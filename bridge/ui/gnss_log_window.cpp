#include "bridge/ui/gnss_log_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bridge::ui {

GnssLogWindow::GnssLogWindow(const ZUderidSyncManager& monitor, QWidget* parent) : QDialog(parent), monitor_(monitor) {
    setObjectName("MSecSyncLogDlg");
    setWindowTitle("D-UzoverArev interference detection log");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(495, 502);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(3);
    grid_->setHorizontalHeaderLabels({"Date", "Time (UTC)", "Event"});
    grid_->setColumnWidth(0, 90);
    grid_->setColumnWidth(1, 70);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_);
}

void GnssLogWindow::Refresh() {
    const auto& events = monitor_.events;
    grid_->setRowCount(events.empty() ? 1 : static_cast<int>(events.size()));
    grid_->clearContents();
    int row = 0;
    for (auto it = events.rbegin(); it != events.rend(); ++it, ++row) {
        const std::string line = it->Format();  // "yyyy-mm-dd hh:nn:ss text"
        grid_->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(line.substr(0, 10).c_str())));
        grid_->setItem(row, 1, new QTableWidgetItem(QString::fromLatin1(line.substr(11, 8).c_str())));
        grid_->setItem(row, 2, new QTableWidgetItem(QString::fromLatin1(it->text.c_str())));
    }
}

void GnssLogWindow::showEvent(QShowEvent* e) {
    Refresh();
    QDialog::showEvent(e);
}

}  // namespace bridge::ui
