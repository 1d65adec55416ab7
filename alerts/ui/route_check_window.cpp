#include "alerts/ui/route_check_window.h"

#include "alerts/ui/alert_window_font.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace alerts::ui {

namespace {

// The text in a pair whose text colour is black (0) is the pair's background.
QColor TextOn(const QColor& text, const QColor& background) { return text == QColor(0, 0, 0) ? background : text; }

int Luma(const QColor& c) { return (299 * c.red() + 587 * c.green() + 114 * c.blue() + 500) / 1000; }

}  // namespace

int LumaDifference(const QColor& a, const QColor& b) { return std::abs(Luma(a) - Luma(b)); }

RowColours RouteCheckRowColours(const RouteCheckResults& results, int row, bool current,
                                const RouteCheckColours& c) {
    const auto chosen = [&c](const QColor& text, const QColor& background) {
        const QColor own = TextOn(text, background);
        return RowColours{c.selectionBackground,
                          LumaDifference(own, c.selectionBackground) >= kReadableLuma ? own : c.selectionText};
    };
    const bool listed = row >= 1 && row <= static_cast<int>(results.rows.size());
    if (listed && results.IsDangerRow(row))
        return current ? chosen(c.dangerText, c.dangerBackground) : RowColours{c.dangerBackground, c.dangerText};
    if (!listed || results.IsPlainRow(row))
        return current ? RowColours{c.selectionBackground, c.selectionText} : RowColours{c.plainBackground, c.plainText};
    return current ? chosen(c.cautionText, c.cautionBackground) : RowColours{c.cautionBackground, c.cautionText};
}

// Every cell in the colours of its row as they stand at the paint, chosen or
// not: neither the style's selection nor colours kept in the items from an
// earlier fill show through.
class RouteCheckWindow::RowPainter : public QStyledItemDelegate {
public:
    explicit RowPainter(RouteCheckWindow& window) : QStyledItemDelegate(&window), window_(window) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool current = option.state.testFlag(QStyle::State_Selected);
        const RowColours row = RouteCheckRowColours(window_.results_, index.row() + 1, current, window_.colours_);
        painter->fillRect(option.rect.adjusted(-1, -1, 1, 1), row.background);
        QStyleOptionViewItem plain(option);
        initStyleOption(&plain, index);
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        plain.backgroundBrush = QBrush(row.background);
        plain.palette.setColor(QPalette::Text, row.text);
        plain.palette.setColor(QPalette::HighlightedText, row.text);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
    }

private:
    RouteCheckWindow& window_;
};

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
    grid_->setItemDelegate(new RowPainter(*this));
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
    TakeSchemeColours();
    const int n = results_.RowCount() - 1;
    grid_->setRowCount(n);
    for (int r = 1; r <= n; ++r)
        for (int c = 0; c < 3; ++c)
            grid_->setItem(r - 1, c, new QTableWidgetItem(QString::fromLatin1(results_.Cell(r, c).c_str())));
}

void RouteCheckWindow::TakeSchemeColours() { colours_ = schemeColours ? schemeColours() : RouteCheckColours{}; }

void RouteCheckWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    TakeSchemeColours();
    grid_->viewport()->update();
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
