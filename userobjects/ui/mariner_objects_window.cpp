#include "userobjects/ui/mariner_objects_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace userobjects::ui {

namespace {

// Start of the picked day in seconds since 1970 (local time).
int64_t StartOfDay(const QDate& d) { return QDateTime(d, QTime(0, 0, 1)).toSecsSinceEpoch(); }

QDate DateOf(int64_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds).date(); }

}  // namespace

MarinerObjectsWindow::MarinerObjectsWindow(ObjectFilter& filter, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), filter_(filter) {
    setWindowTitle("Mariner Objects");
    setObjectName("SymbDlg");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Select:", this), 0, 0);
    selection_ = new QRadioButton("Selection", this);
    all_ = new QRadioButton("Show all", this);
    grid->addWidget(selection_, 0, 1);
    grid->addWidget(all_, 0, 2);
    auto* group = new QGroupBox("Selection", this);
    auto* g = new QGridLayout(group);
    from_ = new QDateEdit(group);
    to_ = new QDateEdit(group);
    after_ = new QDateEdit(group);
    for (QDateEdit* e : {from_, to_, after_}) {
        e->setDisplayFormat("dddd d MMMM yyyy");
        e->setCalendarPopup(true);
    }
    g->addWidget(new QLabel("From:", group), 0, 0);
    g->addWidget(from_, 0, 1);
    g->addWidget(new QLabel("To:", group), 1, 0);
    g->addWidget(to_, 1, 1);
    g->addWidget(new QLabel("After:", group), 2, 0);
    g->addWidget(after_, 2, 1);
    symbols_ = new QCheckBox("Symbols", group);
    lines_ = new QCheckBox("Lines/Areas", group);
    g->addWidget(symbols_, 3, 0);
    g->addWidget(lines_, 3, 1);
    colours_ = new QListWidget(group);
    for (const char* name : {"red", "blue", "green", "yellow", "magenta", "black"}) {
        auto* item = new QListWidgetItem(name, colours_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    colours_->setMaximumHeight(120);
    g->addWidget(colours_, 4, 0, 1, 2);
    select_ = new QPushButton("Select line", group);
    select_->setToolTip("Select important line");
    print_ = new QPushButton("Print", group);
    print_->setToolTip("Make, edit and print line pos. list");
    g->addWidget(select_, 5, 0);
    g->addWidget(print_, 5, 1);
    grid->addWidget(group, 1, 0, 1, 3);
    showDate_ = new QCheckBox("Show time", this);
    grid->addWidget(showDate_, 2, 0);
    editSymbol_ = new QPushButton("Edit Symbol", this);
    editLine_ = new QPushButton("Edit Line/Area", this);
    editSymbol_->setToolTip("Store new or edit old ");
    editLine_->setToolTip("Store new or edit old ");
    show_ = new QPushButton("Show", this);
    hide_ = new QPushButton("Hide", this);
    hide_->setObjectName("btnHide");
    show_->setDefault(true);
    grid->addWidget(editSymbol_, 3, 0);
    grid->addWidget(editLine_, 3, 1);
    grid->addWidget(show_, 4, 0);
    grid->addWidget(hide_, 4, 1);

    connect(symbols_, &QCheckBox::clicked, this, &MarinerObjectsWindow::SymbolsClicked);
    connect(lines_, &QCheckBox::clicked, this, &MarinerObjectsWindow::LinesClicked);
    connect(all_, &QRadioButton::toggled, this, &MarinerObjectsWindow::FilterSwitched);
    connect(colours_, &QListWidget::itemChanged, this, &MarinerObjectsWindow::ColoursChanged);
    for (QDateEdit* e : {from_, to_, after_})
        connect(e, &QDateEdit::dateChanged, this, &MarinerObjectsWindow::DatesChanged);
    connect(showDate_, &QCheckBox::clicked, this, [this](bool on) {
        filter_.showTime = on;
        if (changed) changed(0);
    });
    connect(editSymbol_, &QPushButton::clicked, this, [this] {
        if (editSymbols) editSymbols();
        hide();
    });
    connect(editLine_, &QPushButton::clicked, this, [this] {
        if (editLines) editLines();
        hide();
    });
    connect(show_, &QPushButton::clicked, this, [this] {
        hide();
        if (changed) changed(1);
    });
    connect(hide_, &QPushButton::clicked, this, [this] {
        if (hideObjects) hideObjects();
        hide();
    });
    connect(select_, &QPushButton::clicked, this, [this] {
        if (selectLine) selectLine();
        hide();
    });
    connect(print_, &QPushButton::clicked, this, [this] {
        if (printLine) printLine();
    });
}

void MarinerObjectsWindow::showEvent(QShowEvent* event) {
    const QSignalBlocker b1(colours_), b2(from_), b3(to_), b4(after_), b5(all_);
    for (int i = 0; i < colours_->count(); ++i)
        colours_->item(i)->setCheckState(filter_.colourMask & (1u << i) ? Qt::Checked : Qt::Unchecked);
    from_->setDate(DateOf(filter_.from));
    to_->setDate(DateOf(filter_.to));
    after_->setDate(DateOf(std::min<int64_t>(filter_.after, 4102444800)));
    symbols_->setChecked(filter_.symbols);
    lines_->setChecked(filter_.lines);
    all_->setChecked(!filter_.on);
    selection_->setChecked(filter_.on);
    showDate_->setChecked(filter_.showTime);
    print_->setEnabled(lineSelected && lineSelected());
    Enable();
    QWidget::showEvent(event);
    if (changed) changed(0);
}

void MarinerObjectsWindow::Enable() {
    for (QWidget* w : std::initializer_list<QWidget*>{from_, to_, after_, colours_, symbols_, lines_})
        w->setEnabled(filter_.on);
}

void MarinerObjectsWindow::SymbolsClicked(bool checked) {
    filter_.symbols = checked;
    symbols_->setChecked(checked);
    // One of the two kinds stays shown.
    if (!checked) {
        filter_.lines = true;
        lines_->setChecked(true);
    }
    if (changed) changed(1);
}

void MarinerObjectsWindow::LinesClicked(bool checked) {
    filter_.lines = checked;
    lines_->setChecked(checked);
    if (!checked) {
        filter_.symbols = true;
        symbols_->setChecked(true);
    }
    if (changed) changed(1);
}

void MarinerObjectsWindow::FilterSwitched(bool showAll) {
    filter_.on = !showAll;
    if (all_->isChecked() != showAll) all_->setChecked(showAll);
    Enable();
    if (changed) changed(0);
}

void MarinerObjectsWindow::ColoursChanged() {
    uint32_t mask = 0;
    for (int i = 0; i < colours_->count(); ++i)
        if (colours_->item(i)->checkState() == Qt::Checked) mask |= 1u << i;
    filter_.colourMask = mask;
    if (changed) changed(0);
}

void MarinerObjectsWindow::DatesChanged() {
    filter_.from = StartOfDay(from_->date());
    filter_.to = StartOfDay(to_->date());
    filter_.after = StartOfDay(after_->date());
    // A picker is often turned several days at once: drawn once it rests.
    if (changed) changed(3);
}

}  // namespace userobjects::ui
