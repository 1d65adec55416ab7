#include "display/ui/object_query_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace display::ui {

TCM93Inspector::TCM93Inspector(ObjectInspectorModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(model) {
    setObjectName("TCM93Inspector");
    setWindowTitle("Chart Object Inspector");
    auto* column = new QVBoxLayout(this);
    auto* options = new QHBoxLayout;
    options->addStretch();
    descriptions_ = new QPushButton("Value descriptions", this);
    descriptions_->setObjectName("sbValDescript");
    descriptions_->setCheckable(true);
    auto* legend = new QPushButton("Show legend", this);
    legend->setObjectName("sbLegend");
    options->addWidget(descriptions_);
    options->addWidget(legend);
    column->addLayout(options);
    auto* body = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName("ObjectList");
    attributes_ = new QTableWidget(0, 2, this);
    attributes_->setObjectName("AttributeGrid");
    attributes_->setHorizontalHeaderLabels({"Attribute", "Value"});
    attributes_->verticalHeader()->hide();
    attributes_->horizontalHeader()->setStretchLastSection(true);
    attributes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(list_, 1);
    body->addWidget(attributes_, 2);
    column->addLayout(body);
    connect(list_, &QListWidget::currentRowChanged, this, &TCM93Inspector::SelectObject);
    connect(descriptions_, &QPushButton::toggled, this, [this] { FillAttributes(list_->currentRow()); });
    connect(legend, &QPushButton::clicked, this, [this] {
        if (showLegend) showLegend();
    });
    resize(1107, 212);
}

void TCM93Inspector::ShowObjects() {
    list_->blockSignals(true);
    list_->clear();
    for (const std::string& line : model_.Lines()) list_->addItem(QString::fromStdString(line));
    list_->blockSignals(false);
    attributes_->setRowCount(0);
    if (list_->count() > 0) {
        // The first object's values show; the chart goes to an object only
        // when the mariner chooses one, so a pick leaves the chart still.
        const QSignalBlocker block(list_);
        list_->setCurrentRow(0);
        FillAttributes(0);
    }
}

void TCM93Inspector::SelectObject(int index) {
    FillAttributes(index);
    if (index >= 0 && static_cast<size_t>(index) < model_.Objects().size() && objectSelected)
        objectSelected(model_.Objects()[static_cast<size_t>(index)]);
}

void TCM93Inspector::FillAttributes(int index) {
    const auto rows = model_.AttributeRows(index < 0 ? model_.Objects().size() : static_cast<size_t>(index),
                                           descriptions_->isChecked());
    attributes_->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        attributes_->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QString::fromStdString(rows[i].first)));
        attributes_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QString::fromStdString(rows[i].second)));
    }
}

void TCM93Inspector::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        hide();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace display::ui
