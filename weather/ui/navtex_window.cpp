#include "weather/ui/navtex_window.h"

#include <QDateTime>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace weather {

namespace {

QListWidget* CheckList(const QString& letters, int columns, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setGridSize(QSize(40, 18));
    list->setFixedWidth(40 * columns + 8);
    for (QChar c : letters) {
        auto* item = new QListWidgetItem(QString(c), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

}  // namespace

NavtexWindow::NavtexWindow(NavtexList& list, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), list_(list), hooks_(std::move(hooks)) {
    setObjectName("NavtexDlg");
    setWindowTitle("Navtex");
    resize(1100, 238);
    auto* row = new QHBoxLayout(this);
    // Filters and modes on the left.
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Areas", this));
    areas_ = CheckList("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, this);
    areas_->setObjectName("cklArea");
    left->addWidget(areas_);
    allAreas_ = new QPushButton("all", this);
    left->addWidget(allAreas_);
    left->addWidget(new QLabel("Types", this));
    types_ = CheckList(QString::fromStdString(NavtexTypeLetters()), 2, this);
    types_->setObjectName("cklType");
    for (int i = 0; i < types_->count(); ++i)
        types_->item(i)->setToolTip(QString::fromStdString(NavtexTypeName(NavtexTypeLetters()[static_cast<size_t>(i)])));
    left->addWidget(types_);
    allTypes_ = new QPushButton("all", this);
    left->addWidget(allTypes_);
    const char* modeNames[] = {"New", "66 hr.", "All"};
    for (int i = 0; i < 3; ++i) {
        modes_[i] = new QRadioButton(modeNames[i], this);
        left->addWidget(modes_[i]);
    }
    mask_ = new QToolButton(this);
    mask_->setText("show mask");
    mask_->setCheckable(true);
    left->addWidget(mask_);
    row->addLayout(left);
    // The list, the message and its buttons.
    auto* centre = new QVBoxLayout;
    grid_ = new QTableWidget(0, 5, this);
    grid_->setObjectName("Grid");
    grid_->setHorizontalHeaderLabels({"Code", "Time", "Freq.", "Type", "Message"});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    const int widths[] = {45, 87, 39, 98, 521};
    for (int i = 0; i < 5; ++i) grid_->setColumnWidth(i, widths[i]);
    grid_->horizontalHeader()->setStretchLastSection(true);
    centre->addWidget(grid_);
    row->addLayout(centre, 1);
    auto* message = new QVBoxLayout;
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    QFont courier("Courier New");
    courier.setBold(true);
    memo_->setFont(courier);
    message->addWidget(memo_);
    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton("Print", this);
    print_->setToolTip("Print this message");
    keep_ = new QPushButton("Keep", this);
    keep_->setToolTip("Keep this message visible");
    chart_ = new QPushButton("Chart", this);
    chart_->setToolTip("Move chart coverage to message position");
    note_ = new QPushButton("Add Note", this);
    for (QPushButton* b : {print_, keep_, chart_, note_}) buttons->addWidget(b);
    message->addLayout(buttons);
    notePanel_ = new QFrame(this);
    notePanel_->setObjectName("PanelNote");
    auto* noteRow = new QHBoxLayout(notePanel_);
    noteRow->addWidget(new QLabel("  Note", notePanel_));
    noteEdit_ = new QLineEdit(notePanel_);
    noteEdit_->setObjectName("EditNote");
    noteAdd_ = new QPushButton("Add", notePanel_);
    auto* noteCancel = new QPushButton("Cancel", notePanel_);
    noteRow->addWidget(noteEdit_);
    noteRow->addWidget(noteAdd_);
    noteRow->addWidget(noteCancel);
    message->addWidget(notePanel_);
    maskText_ = new QPlainTextEdit(this);
    maskText_->setObjectName("MemoMask");
    maskText_->setReadOnly(true);
    message->addWidget(maskText_);
    row->addLayout(message, 1);
    ShowMessageControls(false);
    maskText_->hide();

    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        if (!filling_) SelectRow(r);
    });
    connect(areas_, &QListWidget::itemChanged, this, [this] { if (!filling_) FilterChanged(); });
    connect(types_, &QListWidget::itemChanged, this, [this] { if (!filling_) FilterChanged(); });
    auto all = [this](QListWidget* l, QPushButton* b) {
        const bool tick = b->text() == "all";
        filling_ = true;
        for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        filling_ = false;
        FilterChanged();
    };
    connect(allAreas_, &QPushButton::clicked, this, [this, all] { all(areas_, allAreas_); });
    connect(allTypes_, &QPushButton::clicked, this, [this, all] { all(types_, allTypes_); });
    for (int i = 0; i < 3; ++i)
        connect(modes_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on || filling_) return;
            list_.filters().show66h = i == 1;
            list_.filters().showAll = i == 2;
            if (hooks_.filtersChanged) hooks_.filtersChanged();
            RefreshList();
            if (grid_->rowCount() > 0) grid_->scrollToTop();
            if (hooks_.overlayChanged) hooks_.overlayChanged();
        });
    connect(keep_, &QPushButton::clicked, this, [this] { Keep(); });
    connect(chart_, &QPushButton::clicked, this, [this] { CentreChart(); });
    connect(print_, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        PrintMessage(printer);
    });
    connect(note_, &QPushButton::clicked, this, [this] {
        notePanel_->show();
        notePanel_->raise();
        noteAdd_->setEnabled(false);
        noteEdit_->setFocus();
    });
    connect(noteEdit_, &QLineEdit::textChanged, this, [this](const QString& t) { noteAdd_->setEnabled(!t.isEmpty()); });
    connect(noteEdit_, &QLineEdit::returnPressed, this, [this] { AddNote(noteEdit_->text()); });
    connect(noteAdd_, &QPushButton::clicked, this, [this] { AddNote(noteEdit_->text()); });
    connect(noteCancel, &QPushButton::clicked, notePanel_, &QWidget::hide);
    connect(mask_, &QToolButton::toggled, this, [this](bool down) { ShowMasks(down); });
}

QRadioButton* NavtexWindow::modeButton(int mode) const { return mode >= 0 && mode < 3 ? modes_[mode] : nullptr; }

void NavtexWindow::ShowMessageControls(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{memo_, print_, keep_, chart_, note_}) w->setVisible(shown);
    notePanel_->hide();
}

void NavtexWindow::RefreshList() {
    const double ship = hooks_.shipNow ? hooks_.shipNow() : 0.0;
    const double clock = hooks_.clockNow ? hooks_.clockNow() : ship;
    list_.Refresh(ship, clock, hooks_.zoneSteps ? hooks_.zoneSteps() : 0);
    filling_ = true;
    const auto& rows = list_.rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const NavtexRow& row = rows[static_cast<size_t>(r)];
        const shell::navtexmsgtyp* m = list_.Message(row.slot);
        const std::string cells[] = {row.code, row.time, row.frequency, row.type, row.message};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            if (c == 1) item->setData(Qt::UserRole, row.slot);
            // Kept messages stand out, read ones are greyed.
            if (m && m->kept) item->setForeground(QColor(0, 110, 200));
            else if (m && m->read) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            grid_->setItem(r, c, item);
        }
    }
    filling_ = false;
    setWindowTitle(QString::fromStdString(list_.Caption()));
    const shell::NavtexMaskMap* masks = hooks_.masks ? hooks_.masks() : nullptr;
    mask_->setEnabled(masks && !masks->empty());
    if (maskText_->isVisible() && masks) maskText_->setPlainText(QString::fromStdString(NavtexMaskReport(*masks)));
}

void NavtexWindow::SelectRow(int row) {
    bool opened = false;
    const bool changed = list_.Select(row, filterChanging_, &opened);
    if (!changed) return;
    const shell::navtexmsgtyp* m = list_.Message(list_.selectedMessage());
    if (!m) return;
    memo_->setPlainText(QString::fromStdString(m->text));
    if (m->kept) {
        keep_->setText("Hide");
        keep_->setEnabled(true);
    } else {
        keep_->setText("Keep");
        if (opened) {
            ShowMessageControls(true);
            keep_->setEnabled(list_.KeepEnabled(list_.selectedMessage()));
        }
    }
    RefreshList();
    int32_t lon = 0, lat = 0;
    chart_->setEnabled(list_.ChartPosition(list_.selectedMessage(), &lon, &lat));
    if (hooks_.overlayChanged) hooks_.overlayChanged();
}

void NavtexWindow::Keep() {
    const int row = grid_->currentRow();
    if (!list_.ToggleKeep(row)) return;
    const int32_t slot = list_.rows()[static_cast<size_t>(row)].slot;
    const shell::navtexmsgtyp* m = list_.Message(slot);
    keep_->setText(m->kept ? "Hide" : "Keep");
    RefreshList();
    keep_->setEnabled(list_.KeepEnabled(slot));
    list_.ClearSelection();
    if (m->position[1] != 0 && hooks_.overlayChanged) hooks_.overlayChanged();
}

void NavtexWindow::CentreChart() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(list_.rows().size())) return;
    int32_t lon = 0, lat = 0;
    if (list_.ChartPosition(list_.rows()[static_cast<size_t>(row)].slot, &lon, &lat) && hooks_.centreChart)
        hooks_.centreChart(lon, lat);
}

void NavtexWindow::AddNote(const QString& note) {
    const QString stamp = QDateTime::currentDateTime().toString("dd/MM/yyyy hh:mm:ss");
    if (!list_.AddNote(note.toStdString(), stamp.toStdString())) return;
    const shell::navtexmsgtyp* m = list_.Message(list_.selectedMessage());
    memo_->setPlainText(QString::fromStdString(m->text));
    memo_->moveCursor(QTextCursor::End);
    noteEdit_->clear();
    notePanel_->hide();
    RefreshList();
}

void NavtexWindow::FilterChanged() {
    filterChanging_ = true;
    NavtexFilters& f = list_.filters();
    for (int i = 0; i < areas_->count() && i < 26; ++i) f.area[static_cast<size_t>(i)] = areas_->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < types_->count(); ++i)
        f.type[static_cast<size_t>(NavtexTypeLetters()[static_cast<size_t>(i)] - 'A')] = types_->item(i)->checkState() == Qt::Checked;
    SetAllCaption(areas_, allAreas_);
    SetAllCaption(types_, allTypes_);
    if (hooks_.filtersChanged) hooks_.filtersChanged();
    RefreshList();
    if (grid_->rowCount() > 0) grid_->scrollToTop();
    if (hooks_.overlayChanged) hooks_.overlayChanged();
    filterChanging_ = false;
}

void NavtexWindow::SetAllCaption(QListWidget* list, QPushButton* button) {
    int ticked = 0;
    for (int i = 0; i < list->count(); ++i) ticked += list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    button->setText(ticked * 2 > list->count() ? "none" : "all");
}

void NavtexWindow::ShowMasks(bool down) {
    const shell::NavtexMaskMap* masks = hooks_.masks ? hooks_.masks() : nullptr;
    if (!down) {
        maskText_->hide();
        return;
    }
    if (!masks || masks->empty()) {
        maskText_->hide();
        mask_->setChecked(false);
        return;
    }
    maskText_->setPlainText(QString::fromStdString(NavtexMaskReport(*masks)));
    maskText_->show();
}

bool NavtexWindow::PrintMessage(QPrinter& printer) {
    const auto pages = NavtexPrintPages(memo_->toPlainText().toStdString());
    if (pages.empty()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QFont font("Courier New");
    font.setPointSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int height = painter.fontMetrics().height();
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0) printer.newPage();
        for (size_t r = 0; r < pages[p].size(); ++r)
            painter.drawText(200, 200 + static_cast<int>(r) * height + painter.fontMetrics().ascent(),
                             QString::fromStdString(pages[p][r]));
    }
    painter.end();
    return true;
}

void NavtexWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    filling_ = true;
    const NavtexFilters& f = list_.filters();
    for (int i = 0; i < areas_->count() && i < 26; ++i)
        areas_->item(i)->setCheckState(f.area[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < types_->count(); ++i)
        types_->item(i)->setCheckState(f.type[static_cast<size_t>(NavtexTypeLetters()[static_cast<size_t>(i)] - 'A')]
                                           ? Qt::Checked : Qt::Unchecked);
    modes_[f.show66h ? 1 : (f.showAll ? 2 : 0)]->setChecked(true);
    filling_ = false;
    ShowMessageControls(false);
    list_.ClearSelection();
    RefreshList();
    if (hooks_.overlayChanged) hooks_.overlayChanged();
    if (hooks_.alert) hooks_.alert(false);
    SetAllCaption(areas_, allAreas_);
    SetAllCaption(types_, allTypes_);
    mask_->setChecked(false);
    maskText_->hide();
}

void NavtexWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (hooks_.navtexButtonDown && hooks_.navtexButtonDown() && hooks_.alert) hooks_.alert(true);
    if (hooks_.overlayChanged) hooks_.overlayChanged();
    // Changes that cannot be written stay marked for the next write.
    if (list_.messagesChanged && hooks_.writeStore) {
        if (hooks_.writeStore()) {
            list_.messagesChanged = false;
        } else if (hooks_.report) {
            hooks_.report("The NAVTEX messages could not be saved; the changes are kept and saved again later.");
        }
    }
}

}  // namespace weather
