#include "sensors/ui/sensor_status_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sensors::ui {

SensorStatusWindow::SensorStatusWindow(SensorStatusLinks links, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), links_(std::move(links)), choice_(links_.position) {
    ReportHooks("SensorStatusLinks", links_);
    ReportHooks("PositionChoiceState", links_.position);
    setWindowTitle("Nmea data inputs");
    setObjectName("SetupPort");
    grid_ = new QTableWidget(kStatusRows, 5, this);
    static const int kWidths[5] = {102, 61, 45, 148, 61};
    QStringList header;
    for (int c = 0; c < 5; ++c) {
        header << SensorStatusModel::kHeader[c];
        grid_->setColumnWidth(c, kWidths[c]);
    }
    grid_->setHorizontalHeaderLabels(header);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setShowGrid(true);
    grid_->setMinimumSize(102 + 61 + 45 + 148 + 61 + 4, 24 * 16 + 4);

    tx1_ = new QLabel("Use", this);
    cbPos_ = new QComboBox(this);
    cbPos_->addItems({"Position 1", "Position 2", "Dead recon"});
    tx2_ = new QLabel("as primary position", this);
    ckBoth_ = new QCheckBox("Display both primary and secondary position", this);
    tx1_->setObjectName("tx1");
    tx2_->setObjectName("tx2");
    ckBoth_->setObjectName("ckBoth");
    ok_ = new QPushButton("OK", this);

    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(tx1_);
    choiceRow->addWidget(cbPos_);
    choiceRow->addWidget(tx2_);
    choiceRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ckBoth_);
    bottom->addStretch();
    bottom->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(choiceRow);
    layout->addLayout(bottom);

    connect(cbPos_, &QComboBox::activated, this, [this](int index) {
        if (updating_) return;
        const int selection = choice_.Choose(index);
        updating_ = true;
        cbPos_->setCurrentIndex(selection);
        updating_ = false;
    });
    connect(ckBoth_, &QCheckBox::toggled, this, [this](bool on) {
        if (!updating_) choice_.SetShowBoth(on);
    });
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    connect(grid_, &QTableWidget::cellPressed, this, [this](int row, int) { RowPressed(row); });
}

void SensorStatusWindow::SetTexts(const QString& use, const QString& asPrimary, const QString& both,
                                  const QString& caption) {
    tx1_->setText(use);
    tx2_->setText(asPrimary);
    ckBoth_->setText(both);
    setWindowTitle(caption);
}

void SensorStatusWindow::FillGrid() {
    if (links_.sources == nullptr) return;
    model_.Fill(links_.sources, links_.timeouts, links_.timeoutSlots);
    for (int r = 0; r < kStatusRows; ++r) {
        const SensorStatusRow& row = model_.row(r);
        const std::string* cells[5] = {&row.name, &row.source, &row.id, &row.description, &row.status};
        for (int c = 0; c < 5; ++c) {
            auto* item = grid_->item(r, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                grid_->setItem(r, c, item);
            }
            item->setText(QString::fromLatin1(cells[c]->c_str()));
        }
        grid_->item(r, 4)->setToolTip(QString::fromLatin1(row.statusHint.c_str()));
    }
}

void SensorStatusWindow::Update() {
    model_.UpdateStatus(links_.timeouts, links_.timeoutSlots);
    for (int r = 0; r < kStatusRows; ++r) {
        if (auto* item = grid_->item(r, 4)) {
            item->setText(QString::fromLatin1(model_.row(r).status.c_str()));
            item->setToolTip(QString::fromLatin1(model_.row(r).statusHint.c_str()));
        }
    }
    cbPos_->setEnabled(choice_.Enabled(links_.timeouts, links_.timeoutSlots));
}

void SensorStatusWindow::showEvent(QShowEvent* event) {
    updating_ = true;
    FillGrid();
    Update();
    if (links_.position.showBoth) ckBoth_->setChecked(*links_.position.showBoth != 0);
    cbPos_->setCurrentIndex(choice_.InitialSelection());
    updating_ = false;
    QWidget::showEvent(event);
}

void SensorStatusWindow::hideEvent(QHideEvent* event) {
    if (links_.hidden) links_.hidden();
    QWidget::hideEvent(event);
}

void SensorStatusWindow::keyPressEvent(QKeyEvent* event) {
    if (links_.noteActivity) links_.noteActivity();
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if (links_.forwardKey) links_.forwardKey(*event);
}

void SensorStatusWindow::RowPressed(int row) {
    if (links_.sources == nullptr || row < 0 || row >= kStatusRows) return;
    if (links_.sources[row].port == kNetworkPortNumber && links_.showNetworkWindow) links_.showNetworkWindow();
}

}  // namespace sensors::ui
