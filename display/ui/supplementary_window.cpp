#include "display/ui/supplementary_window.h"

#include <QVBoxLayout>

namespace display::ui {

TSupplementaryDlg::TSupplementaryDlg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("TSupplementaryDlg");
    setWindowTitle("Supplementary Data");
    auto* column = new QVBoxLayout(this);
    databaseBox_ = new QComboBox(this);
    databaseBox_->setObjectName("cmbDatabase");
    list_ = new QListWidget(this);
    list_->setObjectName("cklSuppData");
    column->addWidget(databaseBox_);
    column->addWidget(list_);
    resize(312, 213);
    connect(databaseBox_, &QComboBox::currentIndexChanged, this, &TSupplementaryDlg::SelectDatabase);
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_ || !switchProduct) return;
        const int row = list_->row(item);
        if (row < 0 || static_cast<size_t>(row) >= shown_.size()) return;
        const bool wanted = item->checkState() == Qt::Checked;
        const bool on = switchProduct(databaseBox_->currentText().toStdString(), shown_[row].code, wanted);
        shown_[static_cast<size_t>(row)].on = on;
        filling_ = true;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);  // what the chart took
        filling_ = false;
    });
}

void TSupplementaryDlg::showEvent(QShowEvent* event) {
    Fill();
    QWidget::showEvent(event);
}

void TSupplementaryDlg::Fill() {
    filling_ = true;
    databaseBox_->clear();
    if (databases)
        for (const std::string& name : databases()) databaseBox_->addItem(QString::fromStdString(name));
    filling_ = false;
    SelectDatabase(databaseBox_->count() > 0 ? 0 : -1);
}

void TSupplementaryDlg::SelectDatabase(int index) {
    if (filling_) return;
    filling_ = true;
    list_->clear();
    shown_.clear();
    if (index >= 0 && products) shown_ = products(databaseBox_->itemText(index).toStdString());
    for (const SupplementaryProduct& p : shown_) {
        auto* item = new QListWidgetItem(QString::fromStdString(p.name), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(p.on ? Qt::Checked : Qt::Unchecked);
        if (s52Active && (p.code == 185 || p.code == 193 || p.code == 229))
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    filling_ = false;
}

}  // namespace display::ui
