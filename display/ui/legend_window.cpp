#include "display/ui/legend_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace display::ui {

TLegend::TLegend(LegendModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(model) {
    setObjectName("TLegend");
    setWindowTitle("Chart legend");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("tcDataSet");
    column->addWidget(tabs_);
    grid_ = new QTableWidget(kLegendRows, 2, this);
    grid_->setObjectName("Grid");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setColumnWidth(0, 123);
    grid_->setColumnWidth(1, 233);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < kLegendRows; ++r) grid_->setItem(r, 0, new QTableWidgetItem(kLegendTitles[r]));
    column->addWidget(grid_);
    resize(360, 487);
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row == 6 && qualityClicked) qualityClicked();
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        if (!filling_) FillRows(tab);
    });
}

void TLegend::showEvent(QShowEvent* event) {
    FillDatasetTabs();
    QWidget::showEvent(event);
}

void TLegend::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F4)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TLegend::FillDatasetTabs() {
    if (refresh) refresh(model_);
    filling_ = true;
    while (tabs_->count() > 0) tabs_->removeTab(0);
    const std::vector<std::string> tabs = model_.Tabs();
    for (const std::string& t : tabs) tabs_->addTab(QString::fromStdString(t));
    const int selected = model_.SelectedTab();
    tabs_->setVisible(tabs.size() > 1);
    if (tabs.size() > 1) tabs_->setCurrentIndex(selected);
    resize(width(), tabs.size() > 1 ? 516 : 487);
    filling_ = false;
    FillRows(selected);
}

void TLegend::FillRows(int tab) {
    const LegendContext c = context ? context() : LegendContext();
    const auto values = model_.Values(tab, c);
    for (int r = 0; r < kLegendRows; ++r) {
        auto* item = new QTableWidgetItem(QString::fromStdString(values[static_cast<size_t>(r)]));
        item->setToolTip(item->text());
        grid_->setItem(r, 1, item);
    }
    setWindowTitle(QString::fromStdString(model_.Caption(tab)));
}

}  // namespace display::ui
