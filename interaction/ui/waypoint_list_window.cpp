#include "interaction/ui/waypoint_list_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "interaction/ui/onscreen_keyboard.h"
#include "interaction/waypoint_list.h"

namespace interaction::ui {

namespace {
// The largest cross-track limit, as the settings' standard allows (0.01 NM).
constexpr int kIndexMaximum = 100;
}  // namespace

WaypointListWindow::WaypointListWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("TWpDlg");
    setWindowTitle("Waypoints");
    grid_ = new QTableWidget(0, kWpColumns, this);
    grid_->setObjectName("Grid");
    QStringList titles;
    for (const char* title : kWaypointColumnTitles) titles << QString::fromLatin1(title);
    grid_->setHorizontalHeaderLabels(titles);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    showInfo_ = new QCheckBox("Info", this);
    showInfo_->setObjectName("ckShowInfo");
    connect(showInfo_, &QCheckBox::clicked, this, [this](bool checked) {
        if (legInfoChanged) legInfoChanged(checked);
    });
    showLanes_ = new QCheckBox("Lane", this);
    showLanes_->setObjectName("ckShowLanes");
    showLanes_->setChecked(true);
    connect(showLanes_, &QCheckBox::clicked, this, [this](bool checked) {
        if (lanesChanged) lanesChanged(checked);
    });

    auto* indexLabel = new QLabel("Index", this);
    indexLabel->setObjectName("txIdx");
    udIdx_ = new QSpinBox(this);
    udIdx_->setObjectName("udIdx");
    udIdx_->setRange(0, kIndexMaximum);
    udIdx_->setSuffix(" cNM");
    udIdx_->setToolTip("Cross-track limit of the selected leg (0.01 NM)");
    udIdx_->setEnabled(false);
    connect(udIdx_, &QSpinBox::valueChanged, this, [this](int lane) {
        if (filling_) return;
        const int row = grid_->currentRow();
        if (row < 0 || row >= static_cast<int>(lanes_.size()) || lanes_[static_cast<std::size_t>(row)] < 0) return;
        if (indexChanged) indexChanged(row, lane);
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ShowIndex(); });

    ckArrival_ = new QCheckBox("Arrive WP", this);
    ckArrival_->setObjectName("ckArrival");
    ckArrival_->setToolTip("Required arrival time at the waypoint: the speed to go");
    udArrWp_ = new QSpinBox(this);
    udArrWp_->setObjectName("udArrWp");
    udArrWp_->setRange(1, 1);
    dtpArrival_ = new QDateTimeEdit(this);
    dtpArrival_->setObjectName("dtpArrival");
    dtpArrival_->setTimeSpec(Qt::UTC);
    dtpArrival_->setDisplayFormat("dd.MM.yyyy HH:mm 'UTC'");
    // Until one is set, the next whole hour.
    const qint64 hour = (QDateTime::currentSecsSinceEpoch() / 3600 + 1) * 3600;
    dtpArrival_->setDateTime(QDateTime::fromSecsSinceEpoch(hour, Qt::UTC));
    connect(ckArrival_, &QCheckBox::clicked, this, [this] { ArrivalEdited(); });
    connect(udArrWp_, &QSpinBox::valueChanged, this, [this] { ArrivalEdited(); });
    connect(dtpArrival_, &QDateTimeEdit::dateTimeChanged, this, [this] { ArrivalEdited(); });

    btnKbd_ = new QToolButton(this);
    btnKbd_->setObjectName("btnKbd");
    btnKbd_->setText("Kbd");
    btnKbd_->setToolTip("On-screen keyboard");
    btnKbd_->setFocusPolicy(Qt::NoFocus);
    keyboard_ = new OnScreenKeyboard(this, this);
    connect(btnKbd_, &QToolButton::clicked, this, [this] { ToggleKeyboard(); });

    auto* top = new QHBoxLayout;
    top->addWidget(showInfo_);
    top->addWidget(showLanes_);
    top->addSpacing(12);
    top->addWidget(indexLabel);
    top->addWidget(udIdx_);
    top->addSpacing(12);
    top->addWidget(ckArrival_);
    top->addWidget(udArrWp_);
    top->addWidget(dtpArrival_);
    top->addStretch(1);
    top->addWidget(btnKbd_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(grid_);
    resize(860, 300);
}

void WaypointListWindow::SetRow(int r, const WaypointRow& row) {
    for (int c = 0; c < kWpColumns; ++c) {
        const QString text = QString::fromLatin1(row.cells[static_cast<std::size_t>(c)]);
        if (QTableWidgetItem* item = grid_->item(r, c)) {
            if (item->text() != text) item->setText(text);
        } else {
            grid_->setItem(r, c, new QTableWidgetItem(text));
        }
    }
}

void WaypointListWindow::TakeLane(const shell::R_typ& route, int r) {
    const int n = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    if (r < 0 || r >= static_cast<int>(lanes_.size())) return;
    lanes_[static_cast<std::size_t>(r)] = r + 1 < n ? (route.wp[r].lane ? route.wp[r].lane : route.defaultLane) : -1;
}

void WaypointListWindow::ShowIndex() {
    const int row = grid_->currentRow();
    const int lane = row >= 0 && row < static_cast<int>(lanes_.size()) ? lanes_[static_cast<std::size_t>(row)] : -1;
    filling_ = true;
    if (lane >= 0) udIdx_->setValue(lane);
    udIdx_->setEnabled(indexEditable_ && lane >= 0);
    filling_ = false;
}

void WaypointListWindow::ShowRoute(const shell::R_typ& route, double departure) {
    const std::vector<WaypointRow> rows = WaypointRows(route, departure);
    const int n = static_cast<int>(rows.size());
    const bool grown = n != grid_->rowCount();
    grid_->setRowCount(n);
    lanes_.assign(static_cast<std::size_t>(n), -1);
    for (int r = 0; r < n; ++r) {
        SetRow(r, rows[static_cast<std::size_t>(r)]);
        TakeLane(route, r);
    }
    filling_ = true;
    udArrWp_->setMaximum(std::max(n, 1));
    filling_ = false;
    ShowIndex();
    // Fitted when waypoints come or go, not on every move of one.
    if (grown) grid_->resizeColumnsToContents();
}

void WaypointListWindow::RefreshRow(const shell::R_typ& route, int index, double departure) {
    if (index < 0 || index >= grid_->rowCount() || index >= std::clamp(route.count, 0, shell::kRouteMaxWaypoints))
        return;
    SetRow(index, WaypointRowOf(route, index, departure));
    TakeLane(route, index);
    if (index == grid_->currentRow()) ShowIndex();
}

void WaypointListWindow::ShowLegInfo(bool checked, bool enabled) {
    showInfo_->setChecked(checked);
    showInfo_->setEnabled(enabled);
}

void WaypointListWindow::SetIndexMinimum(int minimum) {
    filling_ = true;
    udIdx_->setMinimum(minimum);
    udIdx_->setMaximum(std::max(udIdx_->maximum(), minimum));
    filling_ = false;
}

void WaypointListWindow::SetIndexEditable(bool editable) {
    indexEditable_ = editable;
    ShowIndex();
}

void WaypointListWindow::SelectWaypoint(int index) {
    if (index < 0 || index >= grid_->rowCount()) {
        grid_->clearSelection();
        return;
    }
    grid_->selectRow(index);
    grid_->scrollToItem(grid_->item(index, 0));
}

void WaypointListWindow::ShowRequiredArrival(int index, int64_t when) {
    filling_ = true;
    ckArrival_->setChecked(index >= 0);
    if (index >= 0) {
        udArrWp_->setMaximum(std::max(udArrWp_->maximum(), index + 1));
        udArrWp_->setValue(index + 1);
        dtpArrival_->setDateTime(QDateTime::fromSecsSinceEpoch(when, Qt::UTC));
    }
    filling_ = false;
}

void WaypointListWindow::ArrivalEdited() {
    if (filling_ || !arrivalChanged) return;
    if (!ckArrival_->isChecked()) {
        arrivalChanged(-1, 0);
        return;
    }
    arrivalChanged(udArrWp_->value() - 1, dtpArrival_->dateTime().toSecsSinceEpoch());
}

void WaypointListWindow::ToggleKeyboard() { keyboard_->Toggle(); }

void WaypointListWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (closed) closed();
}

void WaypointListWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    keyboard_->hide();
}

}  // namespace interaction::ui
