// The AIO notice inspector window.

#include "aio/ui/aio_notice_window.h"

#include <QCheckBox>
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
#include <QTreeWidget>
#include <QVBoxLayout>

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

}  // namespace

AioInspectorWindow::AioInspectorWindow(AioInspectorChart* chart, AioInspectorHooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), chart_(chart), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("Admiralty Information Overlay (AIO) Notices"));
    resize(851, 245);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    memoDatasets_ = new QPlainTextEdit(left);
    memoDatasets_->setReadOnly(true);
    memoDatasets_->hide();
    grid_ = new QTableWidget(2, 5, left);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(26);
    auto* buttons = new QHBoxLayout();
    details_ = new QPushButton(QStringLiteral("Details"), left);
    chartButton_ = new QPushButton(QStringLiteral("Query Chart"), left);
    optionsButton_ = new QPushButton(QStringLiteral("Options"), left);
    datasets_ = new QPushButton(QStringLiteral("AIO Status"), left);
    for (QPushButton* b : {details_, optionsButton_, datasets_}) b->setCheckable(true);
    for (QPushButton* b : {details_, chartButton_, optionsButton_, datasets_}) buttons->addWidget(b);
    leftLayout->addWidget(memoDatasets_);
    leftLayout->addWidget(grid_);
    leftLayout->addLayout(buttons);
    top->addWidget(left, 1);

    right_ = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right_);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabBar(right_);
    pages_ = new QStackedWidget(right_);
    attributes_ = new QTreeWidget(pages_);
    attributes_->setColumnCount(2);
    attributes_->setHeaderHidden(true);
    attributes_->setRootIsDecorated(false);
    attributes_->setWordWrap(true);
    attributes_->setColumnWidth(0, 175);
    textMemo_ = new QPlainTextEdit(pages_);
    textMemo_->setReadOnly(true);
    picture_ = new AioPictureView(pages_);
    pages_->addWidget(attributes_);
    pages_->addWidget(textMemo_);
    pages_->addWidget(picture_);
    rightLayout->addWidget(tabs_);
    rightLayout->addWidget(pages_, 1);
    top->addWidget(right_, 2);

    optionsPanel_ = new QWidget(this);
    optionsPanel_->setFixedWidth(106);
    auto* opt = new QVBoxLayout(optionsPanel_);
    opt->addWidget(new QLabel(QStringLiteral("AIO Options"), optionsPanel_));
    auto* cats = new QHBoxLayout();
    const char* names[7] = {"T", "P", "EP", "N.I.", "Texts", "Areas", "Area fill"};
    for (int i = 0; i < 7; ++i) {
        boxes_[size_t(i)] = new QCheckBox(QString::fromLatin1(names[i]), optionsPanel_);
        boxes_[size_t(i)]->setChecked(true);
        if (i < 4) cats->addWidget(boxes_[size_t(i)]);
        connect(boxes_[size_t(i)], &QCheckBox::clicked, this, [this, i] {
            options_.checked[size_t(i)] = boxes_[size_t(i)]->isChecked();
            ClickBox(static_cast<AioDisplayOptions::Box>(i));
        });
    }
    opt->addLayout(cats);
    for (int i = 4; i < 7; ++i) opt->addWidget(boxes_[size_t(i)]);
    opt->addWidget(new QLabel(QStringLiteral("Find notice"), optionsPanel_));
    auto* find = new FindBox(optionsPanel_);
    find->onEnter = [this, find] { FindNotice(find->text()); };
    find_ = find;
    opt->addWidget(find_);
    zoomPanel_ = new QWidget(optionsPanel_);
    auto* zoom = new QHBoxLayout(zoomPanel_);
    auto* out = new QPushButton(QStringLiteral("-"), zoomPanel_);
    auto* in = new QPushButton(QStringLiteral("+"), zoomPanel_);
    zoomLabel_ = new QLabel(QStringLiteral("100%"), zoomPanel_);
    zoom->addWidget(out);
    zoom->addWidget(zoomLabel_);
    zoom->addWidget(in);
    opt->addWidget(new QLabel(QStringLiteral("Image Zoom"), optionsPanel_));
    opt->addWidget(zoomPanel_);
    opt->addStretch();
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
    connect(chartButton_, &QPushButton::clicked, this, [this] {
        hide();
        if (hooks_.queryChart) hooks_.queryChart(queryPosition_);
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!refreshing_) SelectGridRow(row);
    });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { ClickDetails(!details_->isChecked()); });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!refreshing_) SelectTab(index);
    });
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
    optionsPanel_->setVisible(down || zoomPanel_->isVisible());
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

void AioInspectorWindow::Layout() {
    const bool detailsDown = details_->isChecked(), statusDown = datasets_->isChecked();
    right_->setVisible(detailsDown);
    grid_->setVisible(!statusDown || detailsDown);
    memoDatasets_->setVisible(statusDown && !detailsDown);
    if (detailsDown) grid_->setColumnWidth(0, 177);
}

void AioInspectorWindow::Refresh() {
    refreshing_ = true;
    const auto& g = panel_->FeatureGrid();
    grid_->setRowCount(static_cast<int>(g.cells.size()) - 1);
    for (size_t r = 1; r < g.cells.size(); ++r)
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(Q(g.cells[r][size_t(c)]));
            if (c == 2 || c == 3) item->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(static_cast<int>(r) - 1, c, item);
        }
    QStringList headers;
    for (const auto& h : g.cells[0]) headers << Q(h);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->horizontalHeader()->show();
    if (g.selectedRow >= 1) grid_->selectRow(g.selectedRow - 1);
    attributes_->clear();
    for (const auto& [name, value] : panel_->AttributeRows())
        attributes_->addTopLevelItem(new QTreeWidgetItem(QStringList{Q(name), Q(value)}));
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
        zoomPanel_->setVisible(object >= 1000);
    } else {
        pages_->setCurrentIndex(0);
        zoomPanel_->setVisible(false);
    }
    optionsPanel_->setVisible(optionsButton_->isChecked() || zoomPanel_->isVisible());
    refreshing_ = false;
}

}  // namespace razava
