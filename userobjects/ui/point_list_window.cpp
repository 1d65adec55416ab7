#include "userobjects/ui/point_list_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/text/text_formats.h"
#include "userobjects/object_store.h"

namespace userobjects::ui {

namespace {

QString Latin1(const std::string& s) { return QString::fromLatin1(s.c_str()); }

}  // namespace

PointListWindow::PointListWindow(TDbObj& store, PointListTarget& target, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), store_(store), target_(target) {
    setObjectName("ListDlg");
    grid_ = new QTableWidget(1, 3, this);
    grid_->setColumnWidth(0, 35);
    grid_->setColumnWidth(1, 110);
    grid_->setColumnWidth(2, 110);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    QFont font("MS Sans Serif", 8, QFont::Bold);
    grid_->setFont(font);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(grid_);
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::itemChanged, this, [this] { rowModified_ = true; });
    resize(275, 200);
}

void PointListWindow::showEvent(QShowEvent* event) {
    setWindowTitle(target_.route ? "Route" : "Line");
    grid_->setHorizontalHeaderLabels({target_.route ? "WP" : "Pt.", "Lat.", "Lon."});
    Refill();
    QWidget::showEvent(event);
}

void PointListWindow::Refill() {
    const QSignalBlocker block(grid_);
    const int32_t id = target_.route ? (target_.activeRoute ? target_.activeRoute->routeId : 0)
                                     : (target_.selectedLine ? *target_.selectedLine : 0);
    std::vector<PointRecord> points;
    if (id) {
        store_.ForEachPoint(id, [&](const PointRecord& p) {
            if (p.number > 500) return false;
            points.push_back(p);
            return true;
        });
    }
    grid_->setRowCount(static_cast<int>(points.size()) + 1);
    for (int r = 0; r < static_cast<int>(points.size()); ++r) {
        const PointRecord& p = points[std::size_t(r)];
        grid_->setItem(r, 0, new QTableWidgetItem(QString::number(p.number)));
        grid_->item(r, 0)->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(r, 1, new QTableWidgetItem(Latin1(shell::text::FormatLatLon(p.lat, false))));
        grid_->setItem(r, 2, new QTableWidgetItem(Latin1(shell::text::FormatLatLon(p.lon, true))));
    }
    const int last = static_cast<int>(points.size());
    grid_->setItem(last, 0, new QTableWidgetItem(QString::number(last + 1)));
    grid_->setItem(last, 1, new QTableWidgetItem(QString()));
    grid_->setItem(last, 2, new QTableWidgetItem(QString()));
    grid_->setCurrentCell(last, 1);
    rowModified_ = false;
}

bool PointListWindow::CommitRow(int row) {
    rowModified_ = false;
    const int r = row - 1;
    if (r < 0 || r >= grid_->rowCount()) return false;
    auto text = [&](int column) {
        const QTableWidgetItem* item = grid_->item(r, column);
        return item ? item->text().toLatin1().toStdString() : std::string();
    };
    const CommitResult result = userobjects::CommitRow(store_, target_, row, text(1), text(2));
    if (!result.refusal.empty()) {
        store_.Message(BoxKind::kWarning, "Position", result.refusal);
        return false;
    }
    if (result.createdObject && newObject) newObject(result.objectId);
    if (redraw) redraw();
    Refill();
    return result.stored;
}

bool PointListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = grid_->currentRow() + 1;
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Right:
                if (rowModified_) {
                    CommitRow(row);
                    return true;
                }
                break;
            case Qt::Key_Insert:
            case Qt::Key_Delete:
                if (row > 1 && renumber) {
                    renumber(key->key() == Qt::Key_Insert ? row - 1 : row, key->key() == Qt::Key_Insert);
                    Refill();
                    return true;
                }
                break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace userobjects::ui
