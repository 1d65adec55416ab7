#include "userobjects/ui/ais_database_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "userobjects/ais_database.h"
#include "userobjects/object_store.h"

namespace userobjects::ui {

namespace {

// The index choice in the order of the combo box.
constexpr AisOrder kOrders[] = {AisOrder::kName, AisOrder::kMmsi, AisOrder::kImo, AisOrder::kCallSign};

QString Text(const char* field, std::size_t size) {
    return QString::fromLatin1(AisText(field, size).c_str());
}

}  // namespace

AisDatabaseWindow::AisDatabaseWindow(TDbObj& store, QWidget* parent) : QDialog(parent), store_(store) {
    setObjectName("AisDbDlg");
    setWindowTitle("AIS database");
    auto* grid = new QGridLayout(this);
    order_ = new QComboBox(this);
    order_->setObjectName("cbIndex");
    order_->addItems({"Name", "MMSI", "IMO", "Call sign"});
    edMmsi_ = new QLineEdit(this);
    edMmsi_->setObjectName("edMmsi");
    edMmsi_->setMaxLength(9);
    edImo_ = new QLineEdit(this);
    edImo_->setObjectName("edImo");
    edImo_->setMaxLength(10);
    list_ = new QTreeWidget(this);
    list_->setObjectName("lvShips");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({"Name", "MMSI", "IMO", "Call sign", "Updated"});
    btnShow_ = new QPushButton("Show", this);
    btnShow_->setObjectName("btnShow");
    btnShow_->setToolTip("Start replay at the time of the record");
    btnShow_->setAutoDefault(false);
    grid->addWidget(new QLabel("Order", this), 0, 0);
    grid->addWidget(order_, 0, 1);
    grid->addWidget(new QLabel("MMSI", this), 0, 2);
    grid->addWidget(edMmsi_, 0, 3);
    grid->addWidget(new QLabel("IMO", this), 0, 4);
    grid->addWidget(edImo_, 0, 5);
    grid->addWidget(list_, 1, 0, 1, 6);
    grid->addWidget(btnShow_, 2, 5);
    resize(520, 360);

    connect(order_, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(edMmsi_, &QLineEdit::textEdited, this, [this](const QString& t) { Find(1, t); });
    connect(edImo_, &QLineEdit::textEdited, this, [this](const QString& t) { Find(2, t); });
    connect(btnShow_, &QPushButton::clicked, this, [this] { ShowSelected(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { ShowSelected(); });
}

void AisDatabaseWindow::Refresh() {
    const int32_t keep = SelectedMmsi();
    const int index = std::max(0, order_->currentIndex());
    records_ = ListAisRecords(store_.engine(), kOrders[index]);
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (const AisInfoRecord& r : records_) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, Text(r.vesselName, sizeof r.vesselName));
        item->setText(1, QString::number(r.mmsi));
        item->setText(2, r.imo ? QString::number(r.imo) : QString());
        item->setText(3, Text(r.callSign, sizeof r.callSign));
        if (r.updated > 0)
            item->setText(4, QDateTime::fromSecsSinceEpoch(r.updated).toString("yyyy-MM-dd hh:mm"));
        item->setData(0, Qt::UserRole, r.mmsi);
        items.push_back(item);
    }
    list_->addTopLevelItems(items);
    // Every column as wide as its texts, so the time of the record shows whole.
    for (int column = 0; column < list_->columnCount(); ++column) list_->resizeColumnToContents(column);
    if (keep) Select(keep);
}

bool AisDatabaseWindow::Find(int index, const QString& typed) {
    if (typed.trimmed().isEmpty()) return false;
    if (order_->currentIndex() != index) order_->setCurrentIndex(index);  // refreshes the list
    const auto found = FindAisRecord(store_.engine(), kOrders[index], typed.trimmed().toLatin1().toStdString());
    if (!found) return false;
    Select(found->mmsi);
    return true;
}

void AisDatabaseWindow::Select(int32_t mmsi) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() != mmsi) continue;
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
        return;
    }
}

int32_t AisDatabaseWindow::SelectedMmsi() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void AisDatabaseWindow::ShowSelected() {
    const int32_t mmsi = SelectedMmsi();
    for (const AisInfoRecord& r : records_)
        if (r.mmsi == mmsi && mmsi != 0) {
            // A record never written has no moment to replay.
            if (r.updated > 0 && showReplayAt) showReplayAt(r.updated);
            return;
        }
}

void AisDatabaseWindow::showEvent(QShowEvent* event) {
    Refresh();
    QDialog::showEvent(event);
}

}  // namespace userobjects::ui
