// The AIO notice inspector window.

#include "aio/ui/aio_notice_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <QVBoxLayout>

#include "aio/ui/aio_notice_window_layout.h"
#include "platform/geodesy/geodesy.h"

namespace razava {

namespace {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

// The Enter key of the search box.
class FindBox : public QLineEdit {
public:
    std::function<void()> onEnter;
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && onEnter) onEnter();
        QLineEdit::keyPressEvent(e);
    }
};

// The feature grid's cells: the selected row on the highlight colour, the
// text always in the grid's own text colour; "Text" and "Image" centred,
// the other columns 4 pixels in.
class FeatureGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QPalette& palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setFont(option.font);
        painter->setPen(palette.color(QPalette::Text));
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() == 2 || index.column() == 3)
            painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        else
            painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
};

}  // namespace

AioInspectorWindow::AioInspectorWindow(AioInspectorChart* chart, AioInspectorHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), chart_(chart), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("Admiralty Information Overlay (AIO) Notices"));
    QFont formFont(QStringLiteral("Haettenschweiler"));
    formFont.setPixelSize(20);
    setFont(formFont);
    resize(851, 245);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    left_ = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left_);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    memoDatasets_ = new QPlainTextEdit(left_);
    memoDatasets_->setReadOnly(true);
    memoDatasets_->hide();
    grid_ = new QTableWidget(1, 5, left_);
    grid_->setItemDelegate(new FeatureGridDelegate(grid_));
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setFixedHeight(27);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->verticalHeader()->setDefaultSectionSize(26);
    // The bottom strip: four buttons of 85 x 25 side by side.
    auto* buttons = new QFrame(left_);
    buttons->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    buttons->setFixedHeight(29);
    details_ = new QPushButton(QStringLiteral("Details"), buttons);
    chartButton_ = new QPushButton(QStringLiteral("Query Chart"), buttons);
    optionsButton_ = new QPushButton(QStringLiteral("Options"), buttons);
    datasets_ = new QPushButton(QStringLiteral("AIO Status"), buttons);
    const int buttonX[4] = {2, 88, 174, 260};
    int b = 0;
    for (QPushButton* button : {details_, chartButton_, optionsButton_, datasets_}) button->setGeometry(buttonX[b++], 2, 85, 25);
    for (QPushButton* button : {details_, optionsButton_, datasets_}) button->setCheckable(true);
    leftLayout->addWidget(memoDatasets_);
    leftLayout->addWidget(grid_, 1);
    leftLayout->addWidget(buttons);
    top->addWidget(left_, 1);

    right_ = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right_);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    tabs_ = new QTabBar(right_);
    tabs_->setExpanding(false);
    pages_ = new QStackedWidget(right_);
    attributes_ = new QTableWidget(0, 2, pages_);
    attributes_->horizontalHeader()->hide();
    attributes_->verticalHeader()->hide();
    attributes_->setShowGrid(true);
    attributes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    attributes_->setSelectionMode(QAbstractItemView::NoSelection);
    attributes_->setFrameStyle(QFrame::NoFrame);
    attributes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    attributes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    attributes_->setWordWrap(false);
    attributes_->setTextElideMode(Qt::ElideNone);
    textMemo_ = new QPlainTextEdit(pages_);
    textMemo_->setReadOnly(true);
    picture_ = new AioPictureView(pages_);
    pages_->addWidget(attributes_);
    pages_->addWidget(textMemo_);
    pages_->addWidget(picture_);
    rightLayout->addWidget(tabs_);
    rightLayout->addWidget(pages_, 1);
    top->addWidget(right_, 2);

    // The options column: its bottom panel holds the controls at fixed places;
    // the zoom panel lies over its lower part.
    optionsPanel_ = new QWidget(this);
    optionsPanel_->setFixedWidth(106);
    auto* opt = new QVBoxLayout(optionsPanel_);
    opt->setContentsMargins(0, 0, 0, 0);
    opt->addStretch();
    auto* bottomFrame = new QFrame(optionsPanel_);
    bottomFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bottomFrame->setFixedHeight(208);
    optionsBottom_ = bottomFrame;
    opt->addWidget(optionsBottom_);
    auto label = [this](const QString& text, QRect at, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setGeometry(at);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return l;
    };
    auto line = [](QWidget* parent, int x, int y) {
        auto* bevel = new QFrame(parent);
        bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        bevel->setGeometry(x, y, 89, 2);
        return bevel;
    };
    label(QStringLiteral("AIO Options"), QRect(8, 2, 89, 22), optionsBottom_);
    const char* names[7] = {"T", "P", "EP", "N.I.", "Texts", "Areas", "Area fill"};
    const int labelX[4] = {6, 30, 51, 78}, boxX[4] = {8, 32, 56, 80};
    for (int i = 0; i < 7; ++i) {
        QCheckBox* box = i < 4 ? new QCheckBox(optionsBottom_) : new QCheckBox(QString::fromLatin1(names[i]), optionsBottom_);
        boxes_[size_t(i)] = box;
        box->setChecked(true);
        if (i < 4) {
            auto* l = new QLabel(QString::fromLatin1(names[i]), optionsBottom_);
            l->move(labelX[i], 27);
            l->adjustSize();
            box->setGeometry(boxX[i], 49, 17, 17);
        } else {
            box->setGeometry(8, 81 + (i - 4) * 20, 89, 17);
        }
        connect(box, &QCheckBox::clicked, this, [this, i] {
            options_.checked[size_t(i)] = boxes_[size_t(i)]->isChecked();
            ClickBox(static_cast<AioDisplayOptions::Box>(i));
        });
    }
    line(optionsBottom_, 8, 73);
    line(optionsBottom_, 8, 145);
    label(QStringLiteral("Find notice"), QRect(8, 148, 89, 22), optionsBottom_);
    auto* find = new FindBox(optionsBottom_);
    find->setGeometry(6, 171, 91, 30);
    find->onEnter = [this, find] { FindNotice(find->text()); };
    find_ = find;
    zoomPanel_ = new QWidget(optionsBottom_);
    zoomPanel_->setAutoFillBackground(true);
    bevelZoom_ = line(zoomPanel_, 6, 1);
    label(QStringLiteral("Image Zoom"), QRect(8, 4, 89, 22), zoomPanel_);
    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPixelSize(20);
    auto* out = new QPushButton(QStringLiteral("-"), zoomPanel_);
    auto* in = new QPushButton(QStringLiteral("+"), zoomPanel_);
    out->setFont(buttonFont);
    in->setFont(buttonFont);
    out->setGeometry(8, 32, 25, 25);
    in->setGeometry(72, 32, 25, 25);
    zoomLabel_ = label(QStringLiteral("100%"), QRect(32, 33, 41, 22), zoomPanel_);
    zoomPanel_->hide();
    optionsPanel_->hide();
    top->addWidget(optionsPanel_);

    panel_ = std::make_unique<AioInspectorPanel>(chart_, picture_);
    panel_->onStatusLine = [this](const std::string& line) { memoDatasets_->appendPlainText(QString::fromLatin1(line.c_str())); };

    auto zoomBy = [this](bool inwards) {
        inwards ? panel_->ZoomInPicture() : panel_->ZoomOutPicture();
        zoomLabel_->setText(QStringLiteral("%1%").arg(panel_->GetPictureZoom()));
    };
    connect(in, &QPushButton::clicked, this, [zoomBy] { zoomBy(true); });
    connect(out, &QPushButton::clicked, this, [zoomBy] { zoomBy(false); });
    connect(details_, &QPushButton::clicked, this, [this](bool down) { ClickDetails(down); });
    connect(datasets_, &QPushButton::clicked, this, [this](bool down) { ClickStatus(down); });
    connect(optionsButton_, &QPushButton::clicked, this, [this](bool down) { ClickOptions(down); });
    connect(chartButton_, &QPushButton::clicked, this, [this] { ClickQueryChart(); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!refreshing_) SelectGridRow(row + 1);
    });
    // Only mouse clicks arrive here: arrow keys move the selection without them.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) { ClickGridCell(row + 1, column); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { ClickDetails(!details_->isChecked()); });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!refreshing_) SelectTab(index);
    });
    grid_->installEventFilter(this);
    attributes_->installEventFilter(this);
    ClickDetails(false);
}

AioInspectorWindow::~AioInspectorWindow() = default;

void AioInspectorWindow::ShowFeatures(const GeoPoint& position, const FeatureList& features, sdk::gdb::ObjectID selectId) {
    panel_->ShowFeatureList(features, selectId);
    queryPosition_ = position;
    const bool select = !(selectId.first == 0 && selectId.second == 0);
    details_->setChecked(select);
    if (select) datasets_->setChecked(false);
    panel_->SelectRow(select ? panel_->FeatureGrid().selectedRow : 1);
    Layout();
    Refresh();
}

void AioInspectorWindow::OnTimer() { panel_->RefreshPicture(); }

void AioInspectorWindow::ClickDetails(bool down) {
    details_->setChecked(down);
    if (down) datasets_->setChecked(false);
    Layout();
    Refresh();
}

void AioInspectorWindow::ClickStatus(bool down) {
    datasets_->setChecked(down);
    if (down) {
        details_->setChecked(false);
        memoDatasets_->clear();
        panel_->ShowDatasetStatus();
    }
    Layout();
}

void AioInspectorWindow::ClickOptions(bool down) {
    optionsButton_->setChecked(down);
    optionsPanel_->setVisible(down || !zoomPanel_->isHidden());
    ApplyLayoutRules();
}

void AioInspectorWindow::ClickBox(AioDisplayOptions::Box box) {
    if (!chart_ || !chart_->HasMainView()) return;
    options_.Clicked(box);
    for (size_t i = 0; i < 7; ++i) boxes_[i]->setChecked(options_.checked[i]);
    boxes_[AioDisplayOptions::Fill]->setEnabled(options_.fillEnabled);
    if (hooks_.setDisplayFilter) hooks_.setDisplayFilter(options_.Filter());
}

void AioInspectorWindow::FindNotice(const QString& text) {
    if (text.isEmpty() || !chart_ || !chart_->HasMainView()) return;
    const std::vector<std::string> ship = hooks_.shipCells ? hooks_.shipCells() : std::vector<std::string>();
    if (ship.empty()) return;
    double lon = 0, lat = 0;
    std::vector<std::string> affected;
    const auto& c = options_.checked;
    if (!panel_->FindNotice(text.toLatin1().toStdString(), &lon, &lat, ship, &affected, c[0], c[1], c[2])) {
        ClearInspector();
        return;
    }
    queryPosition_ = GeoPoint{deg2nrm(lon), deg2nrm(lat)};
    details_->setChecked(true);
    datasets_->setChecked(false);
    Layout();
    Refresh();
    if (hooks_.moveChart && !hooks_.moveChart(lon, lat, affected)) ClearInspector();
}

void AioInspectorWindow::SelectGridRow(int row) {
    panel_->SelectRow(row);
    Refresh();
}

void AioInspectorWindow::ClickGridCell(int row, int column) {
    const auto& g = panel_->FeatureGrid();
    if (row < 1 || row >= static_cast<int>(g.cells.size()) || column < 0 || column > 4) return;
    if (panel_->Tabs().size() < 2 || g.cells[size_t(row)][size_t(column)] != u"X") return;
    // "Image" opens the first picture, every other column the first text.
    const int32_t wanted = column == 3 ? 1000 : 0;
    const auto& tabs = panel_->Tabs();
    const auto tab = std::find_if(tabs.begin(), tabs.end(), [wanted](const auto& t) { return t.object == wanted; });
    if (tab == tabs.end()) return;
    details_->setChecked(true);
    datasets_->setChecked(false);
    panel_->SelectTab(static_cast<int32_t>(tab - tabs.begin()));
    Layout();
    Refresh();
}

void AioInspectorWindow::ClickQueryChart() {
    // The chart objects at the position of the last listing, not at the selected notice.
    const GeoPoint position = queryPosition_;
    hide();
    if (hooks_.queryChart) hooks_.queryChart(position);
}

void AioInspectorWindow::SelectTab(int index) {
    panel_->SelectTab(index);
    Refresh();
}

void AioInspectorWindow::ClearInspector() {
    panel_->ClearInspector();
    Refresh();
}

bool AioInspectorWindow::DetailsShown() const { return details_->isChecked(); }
bool AioInspectorWindow::StatusShown() const { return datasets_->isChecked(); }
QString AioInspectorWindow::StatusText() const { return memoDatasets_->toPlainText(); }

void AioInspectorWindow::hideEvent(QHideEvent* event) {
    ClearInspector();
    if (chart_ && chart_->HasMainView()) chart_->ClearAioFeatureSelection();
    QWidget::hideEvent(event);
}

void AioInspectorWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ApplyLayoutRules();
}

bool AioInspectorWindow::eventFilter(QObject* watched, QEvent* event) {
    // The grid and the attribute list get their sizes after the window's.
    if (event->type() == QEvent::Resize && (watched == grid_ || watched == attributes_)) ApplyLayoutRules();
    return QWidget::eventFilter(watched, event);
}

void AioInspectorWindow::Layout() {
    const bool detailsDown = details_->isChecked(), statusDown = datasets_->isChecked();
    right_->setVisible(detailsDown);
    // The details view narrows the list to one column's width.
    if (detailsDown)
        left_->setFixedWidth(kDetailsGridWidth);
    else
        left_->setMaximumWidth(QWIDGETSIZE_MAX), left_->setMinimumWidth(0);
    grid_->setVisible(!statusDown || detailsDown);
    memoDatasets_->setVisible(statusDown && !detailsDown);
    ApplyLayoutRules();
}

void AioInspectorWindow::ApplyLayoutRules() {
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool zoomShown = !zoomPanel_->isHidden();
    const int bottom = OptionsBottomHeight(optionsButton_->isChecked(), zoomShown, height());
    optionsBottom_->setFixedHeight(bottom);
    zoomPanel_->setGeometry(0, bottom - 64, optionsBottom_->width(), 64);
    zoomPanel_->raise();
    bevelZoom_->setVisible(optionsButton_->isChecked());
    if (details_->isChecked()) {
        grid_->setColumnWidth(0, kDetailsGridWidth);
    } else {
        int widest = -1;
        if (grid_->rowCount() >= 1) {
            const QFontMetrics metrics(grid_->font());
            for (int r = 0; r < grid_->rowCount(); ++r)
                if (const QTableWidgetItem* item = grid_->item(r, 1))
                    widest = std::max(widest, metrics.horizontalAdvance(item->text()));
        }
        const int rowsShown = grid_->viewport()->height() / std::max(1, grid_->verticalHeader()->defaultSectionSize());
        const auto widths = FeatureGridWidths(grid_->width(), widest, rowsShown < grid_->rowCount() ? scrollBar : 0);
        for (int c = 0; c < 5; ++c) grid_->setColumnWidth(c, widths[size_t(c)]);
    }
    const auto columns = AttributeListWidths(attributes_->width(), scrollBar);
    if (columns[0] != attributes_->columnWidth(0) || columns[1] != attributes_->columnWidth(1)) {
        attributes_->setColumnWidth(0, std::max(0, columns[0]));
        attributes_->setColumnWidth(1, std::max(0, columns[1]));
        FillAttributes();
    }
}

void AioInspectorWindow::FillAttributes() {
    // Long names and values wrap over further lines; the row grows with the taller cell.
    const QFontMetrics metrics(attributes_->font());
    const int rowHeight = metrics.height() + 4;
    // Half the point size estimates a character of the narrow form font; a
    // wider font standing in for it is estimated by its own average.
    const int charWidth =
        std::max(static_cast<int>(QFontInfo(attributes_->font()).pointSizeF() * 0.5), metrics.averageCharWidth());
    auto width = [&metrics](const QString& t) { return metrics.horizontalAdvance(t); };
    auto wrapped = [&](const QString& text, int available) {
        QStringList lines = WrapCellText(text, available, width, charWidth);
        for (QString& line : lines)
            while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        return lines;
    };
    const auto& rows = panel_->AttributeRows();
    attributes_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QStringList name = wrapped(Q(rows[size_t(r)].first), attributes_->columnWidth(0));
        const QStringList value = wrapped(Q(rows[size_t(r)].second), attributes_->columnWidth(1) - 2);
        auto* nameItem = new QTableWidgetItem(name.join(QLatin1Char('\n')));
        auto* valueItem = new QTableWidgetItem(value.join(QLatin1Char('\n')));
        nameItem->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        valueItem->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        attributes_->setItem(r, 0, nameItem);
        attributes_->setItem(r, 1, valueItem);
        attributes_->setRowHeight(r, rowHeight * static_cast<int>(std::max(name.size(), value.size())));
    }
}

int AioInspectorWindow::AttributeLineCount(int row) const {
    const QTableWidgetItem* name = attributes_->item(row, 0);
    const QTableWidgetItem* value = attributes_->item(row, 1);
    if (!name || !value) return 0;
    return static_cast<int>(std::max(name->text().count(QLatin1Char('\n')), value->text().count(QLatin1Char('\n')))) + 1;
}

void AioInspectorWindow::Refresh() {
    refreshing_ = true;
    const auto& g = panel_->FeatureGrid();
    grid_->setRowCount(static_cast<int>(g.cells.size()) - 1);
    for (size_t r = 1; r < g.cells.size(); ++r)
        for (int c = 0; c < 5; ++c) grid_->setItem(static_cast<int>(r) - 1, c, new QTableWidgetItem(Q(g.cells[r][size_t(c)])));
    QStringList headers;
    for (const auto& h : g.cells[0]) headers << Q(h);
    grid_->setHorizontalHeaderLabels(headers);
    if (g.selectedRow >= 1) grid_->selectRow(g.selectedRow - 1);
    FillAttributes();
    QStringList lines;
    for (const std::string& l : panel_->TextLines()) lines << QString::fromLatin1(l.c_str());
    textMemo_->setPlainText(lines.join('\n'));
    while (tabs_->count()) tabs_->removeTab(0);
    for (const auto& t : panel_->Tabs()) tabs_->addTab(Q(t.caption));
    const int selected = panel_->SelectedTab();
    if (selected >= 0 && selected < tabs_->count()) {
        tabs_->setCurrentIndex(selected);
        const int object = panel_->Tabs()[size_t(selected)].object;
        pages_->setCurrentIndex(object < 0 ? 0 : object >= 1000 ? 2 : 1);
        zoomPanel_->setVisible(object >= 1000 && details_->isChecked());
    } else {
        pages_->setCurrentIndex(0);
        zoomPanel_->setVisible(false);
    }
    optionsPanel_->setVisible(optionsButton_->isChecked() || !zoomPanel_->isHidden());
    ApplyLayoutRules();
    refreshing_ = false;
}

}  // namespace razava
