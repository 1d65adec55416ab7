#include "alerts/ui/route_check_window.h"

#include "alerts/ui/alert_window_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace alerts::ui {

namespace {
}  // namespace

RouteCheckWindow::RouteCheckWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Antigrounding alerts");
    setObjectName("AlarmDlg");
    setFont(AlertWindowFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    grid_ = new QTableWidget(1, 3, this);
    grid_->setObjectName("Grid");
    grid_->setHorizontalHeaderLabels({"Alert object type (Right click: Center)", "Depth", "Chart"});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(24);
    grid_->setColumnWidth(0, 283);
    grid_->setColumnWidth(1, 66);
    grid_->setColumnWidth(2, 96);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setToolTip("Left: Highlight, Right: Center chart on object");
    grid_->viewport()->installEventFilter(this);
    layout->addWidget(grid_);

    panel_ = new QFrame(this);
    panel_->setFixedHeight(33);
    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(2, 2, 2, 2);
    const char* captions[5] = {"First", "Prev", "Zoom to route leg", "Next", "Last"};
    const char* names[5] = {"ButtonFirstLeg", "ButtonPrevLeg", "ButtonCurrentLeg", "ButtonNextLeg", "ButtonLastLeg"};
    const char* hints[5] = {"Show first route leg in chart", "Show previous route leg in chart",
                            "Show current route leg in chart", "Show next route leg in chart",
                            "Show last route leg in chart"};
    for (int i = 0; i < 5; ++i) {
        buttons_[i] = new QPushButton(captions[i], panel_);
        buttons_[i]->setObjectName(names[i]);
        buttons_[i]->setToolTip(hints[i]);
        buttons_[i]->installEventFilter(this);
        row->addWidget(buttons_[i]);
    }
    buttons_[Current]->setMinimumWidth(132);
    buttons_[Current]->setDefault(true);
    layout->addWidget(panel_);
    panel_->hide();
    resize(452, 218);
}

void RouteCheckWindow::FillResults(const RouteCheckResults::FillContext& ctx, std::vector<uint8_t>* legFlags) {
    results_.FillResults(ctx, legFlags);
    panel_->setVisible(results_.routeWalkVisible && results_.mode != 0);
    FillGrid();
}

void RouteCheckWindow::ClearRows() {
    results_.rows.clear();
    panel_->hide();
    FillGrid();
}

void RouteCheckWindow::FillGrid() {
    const int n = results_.RowCount() - 1;
    grid_->setRowCount(n);
    const RouteCheckColours colours = schemeColours ? schemeColours() : RouteCheckColours{};
    for (int r = 1; r <= n; ++r) {
        QColor bg = colours.cautionBackground, fg = colours.cautionText;
        if (results_.IsDangerRow(r)) {
            bg = colours.dangerBackground;
            fg = colours.dangerText;
        } else if (results_.IsPlainRow(r)) {
            bg = palette().color(QPalette::Button);
            fg = palette().color(QPalette::WindowText);
        }
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(QString::fromLatin1(results_.Cell(r, c).c_str()));
            item->setBackground(bg);
            item->setForeground(fg);
            grid_->setItem(r - 1, c, item);
        }
    }
}

bool RouteCheckWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const bool right = me->button() == Qt::RightButton;
        if (watched == grid_->viewport()) {
            const int row = grid_->rowAt(me->position().toPoint().y());
            clickedRow_ = row < 0 ? -1 : row + 1;
            if (clickedRow_ > 0) {
                if (right) grid_->selectRow(row);
                emit resultSelected(clickedRow_, right);
            }
        } else {
            for (int i = 0; i < 5; ++i)
                if (watched == buttons_[i]) emit legButtonPressed(i, !right);
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace alerts::ui
