#include "display/ui/piracy_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace display::ui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The legend colour of each row of the type boxes.
constexpr const char* kRowColours[4] = {"#E00000", "#F08000", "#2060E0", "#20A040"};
// Type of each box in the two columns, row by row.
constexpr int kBoxOrder[8] = {1, 2, 3, 4, 6, 7, 5, 8};

}  // namespace

TPiracyInfo::TPiracyInfo(PiracyLinks links, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), model_(std::move(links)) {
    setObjectName("TPiracyInfo");
    setWindowTitle("Piracy Information");
    auto* row = new QHBoxLayout(this);
    // The compact window (326 pixels) holds the 316-pixel filter panel.
    row->setContentsMargins(4, 4, 4, 4);
    auto* left = new QWidget(this);
    left->setObjectName("PanelLeft");
    left->setFixedWidth(316);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);

    auto* periodBox = new QGroupBox("Time Period", left);
    auto* periodGrid = new QGridLayout(periodBox);
    all_ = new QRadioButton("All", periodBox);
    all_->setObjectName("RadioButtonAll");
    lastWeeks_ = new QRadioButton("Latest 12 weeks", periodBox);
    lastWeeks_->setObjectName("RadioButtonLastWeeks");
    month_ = new QRadioButton(periodBox);
    month_->setObjectName("RadioButtonMonth");
    weeks_ = new QSpinBox(periodBox);
    weeks_->setObjectName("UpDownWeeks");
    weeks_->setRange(1, 40);
    weeks_->setValue(12);
    months_ = new QSpinBox(periodBox);
    months_->setObjectName("UpDownMonth");
    months_->setRange(1, 12);
    months_->setValue(12);
    periodGrid->addWidget(all_, 0, 0);
    periodGrid->addWidget(lastWeeks_, 1, 0);
    periodGrid->addWidget(weeks_, 1, 1);
    periodGrid->addWidget(month_, 2, 0);
    periodGrid->addWidget(months_, 2, 1);
    column->addWidget(periodBox);

    auto* buttons = new QHBoxLayout;
    note_ = new QPushButton("Piracy Note", left);
    note_->setObjectName("ButtonPiracyNote");
    hideDetails_ = new QPushButton("Hide Details", left);
    hideDetails_->setObjectName("ButtonHideDetails");
    hideDetails_->hide();
    selectAll_ = new QPushButton("Select All", left);
    selectAll_->setObjectName("ButtonSelectAll");
    buttons->addWidget(note_);
    buttons->addWidget(hideDetails_);
    buttons->addWidget(selectAll_);
    column->addLayout(buttons);

    auto* typeBox = new QGroupBox("Incident Types", left);
    auto* typeGrid = new QGridLayout(typeBox);
    for (int i = 0; i < kPiracyTypes; ++i) {
        const int type = kBoxOrder[i];
        auto* box = new QCheckBox(Q(PiracyTypeCaption(type)), typeBox);
        box->setObjectName(QStringLiteral("CheckBoxType%1").arg(type));
        box->setChecked(true);
        checks_[static_cast<std::size_t>(type - 1)] = box;
        typeGrid->addWidget(box, i / 2, (i % 2) * 2);
        connect(box, &QCheckBox::toggled, this, [this, type](bool on) {
            if (syncing_) return;
            model_.CheckType(type, on);
            Sync();
        });
    }
    for (int r = 0; r < 4; ++r) {
        auto* symbol = new QLabel(typeBox);
        symbol->setFixedSize(14, 20);
        symbol->setStyleSheet(QStringLiteral("background:%1").arg(kRowColours[r]));
        typeGrid->addWidget(symbol, r, 4);
    }
    column->addWidget(typeBox);
    column->addStretch();
    row->addWidget(left);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName("PageControlRight");
    auto* info = new QWidget(pages_);
    info->setObjectName("TabSheetInfo");
    auto* infoColumn = new QVBoxLayout(info);
    tabs_ = new QTabBar(info);
    tabs_->setObjectName("TabControlInfo");
    labelTop_ = new QLabel(info);
    labelTop_->setObjectName("LabelInfoTop");
    memoInfo_ = new QPlainTextEdit(info);
    memoInfo_->setObjectName("MemoInfo");
    memoInfo_->setReadOnly(true);
    infoColumn->addWidget(tabs_);
    infoColumn->addWidget(labelTop_);
    infoColumn->addWidget(memoInfo_);
    auto* notePage = new QWidget(pages_);
    notePage->setObjectName("TabSheetNote");
    auto* noteColumn = new QVBoxLayout(notePage);
    memoNote_ = new QPlainTextEdit(notePage);
    memoNote_->setObjectName("MemoNote");
    memoNote_->setReadOnly(true);
    noteColumn->addWidget(memoNote_);
    pages_->addWidget(info);
    pages_->addWidget(notePage);
    row->addWidget(pages_, 1);

    const auto period = [this](PiracyInfo::Period p) {
        return [this, p](bool on) {
            if (!on || syncing_) return;
            model_.ChoosePeriod(p);
            Sync();
        };
    };
    connect(all_, &QRadioButton::toggled, this, period(PiracyInfo::Period::All));
    connect(lastWeeks_, &QRadioButton::toggled, this, period(PiracyInfo::Period::LastWeeks));
    connect(month_, &QRadioButton::toggled, this, period(PiracyInfo::Period::Month));
    connect(weeks_, &QSpinBox::valueChanged, this, [this](int value) {
        if (syncing_) return;
        model_.SetWeeks(value);
        Sync();
    });
    connect(months_, &QSpinBox::valueChanged, this, [this](int value) {
        if (syncing_) return;
        model_.SetMonthPosition(value);
        Sync();
    });
    connect(selectAll_, &QPushButton::clicked, this, [this] {
        model_.SelectAll();
        Sync();
    });
    connect(hideDetails_, &QPushButton::clicked, this, [this] {
        model_.CollapseDetails(true);
        Sync();
        Place();
    });
    connect(note_, &QPushButton::clicked, this, [this] {
        model_.ShowNote(ExpandedWidth());
        Sync();
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (syncing_) return;
        model_.ShowIncident(index);
        Sync();
    });
    resize(PiracyInfo::kCompactWidth, PiracyInfo::kCompactHeight);
    Sync();
}

int TPiracyInfo::ExpandedWidth() const { return expandedWidth ? expandedWidth() : 900; }

void TPiracyInfo::ShowForArea(const std::vector<chartkernel::GUID>* objects) {
    if (!isVisible()) Place();
    model_.ShowForArea(objects, ExpandedWidth());
    Sync();
}

// Bottom edge on the bottom of the screen, left of the chart area.
void TPiracyInfo::Place() {
    const QScreen* screen = this->screen();
    const int screenHeight = screen ? screen->geometry().height() : 1024;
    move(leftEdge ? leftEdge() : 0, screenHeight - frameGeometry().height());
}

void TPiracyInfo::Sync() {
    syncing_ = true;
    for (int type = 1; type <= kPiracyTypes; ++type)
        checks_[static_cast<std::size_t>(type - 1)]->setChecked(model_.checks[static_cast<std::size_t>(type - 1)]);
    selectAll_->setText(Q(model_.selectAllCaption));
    lastWeeks_->setText(Q(model_.weeksCaption));
    month_->setText(Q(model_.monthCaption));
    weeks_->setValue(model_.weeks);
    months_->setValue(model_.monthPosition);
    switch (model_.period) {
        case PiracyInfo::Period::All: all_->setChecked(true); break;
        case PiracyInfo::Period::LastWeeks: lastWeeks_->setChecked(true); break;
        case PiracyInfo::Period::Month: month_->setChecked(true); break;
    }
    note_->setEnabled(model_.noteEnabled);
    hideDetails_->setVisible(model_.detailsShown);
    pages_->setVisible(model_.detailsShown);
    pages_->setCurrentIndex(model_.page == PiracyInfo::Page::Note ? 1 : 0);
    if (static_cast<std::size_t>(tabs_->count()) != model_.tabs.size() ||
        (tabs_->count() > 0 && tabs_->tabText(0) != Q(model_.tabs.front()))) {
        while (tabs_->count() > 0) tabs_->removeTab(0);
        for (const std::string& text : model_.tabs) tabs_->addTab(Q(text));
    }
    if (model_.tab < tabs_->count()) tabs_->setCurrentIndex(model_.tab);
    labelTop_->setText(Q(model_.label));
    if (memoInfo_->toPlainText() != Q(model_.memo)) memoInfo_->setPlainText(Q(model_.memo));
    memoInfo_->moveCursor(QTextCursor::Start);
    memoInfo_->ensureCursorVisible();
    if (memoNote_->toPlainText() != Q(model_.note)) memoNote_->setPlainText(Q(model_.note));
    if (width() != model_.width || (!model_.detailsShown && height() != model_.height)) {
        // The hidden details no longer count towards the smallest size.
        if (layout()) layout()->activate();
        resize(model_.width, model_.detailsShown ? height() : model_.height);
    }
    syncing_ = false;
}

void TPiracyInfo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (layoutPanels) layoutPanels();
}

void TPiracyInfo::hideEvent(QHideEvent* event) {
    model_.Hidden();
    QWidget::hideEvent(event);
    if (layoutPanels) layoutPanels();
}

void TPiracyInfo::closeEvent(QCloseEvent* event) {
    model_.Closed();
    Sync();
    QWidget::closeEvent(event);
}

// A size the window cannot take is put back: not lower than the compact
// height, not wider than the room left of the main window's panel.
void TPiracyInfo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (syncing_) return;
    const int room = ExpandedWidth();
    if (!PiracyInfo::AcceptResize(width(), height(), room) && model_.detailsShown) {
        syncing_ = true;
        resize(std::min(width(), room), std::max(height(), PiracyInfo::kCompactHeight));
        syncing_ = false;
    }
    if (model_.detailsShown) model_.width = width();
}

}  // namespace display::ui
