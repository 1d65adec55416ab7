#include "userobjects/ui/past_tracks_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <utility>

#include "userobjects/object_store.h"
#include "userobjects/track_dialog.h"

namespace userobjects::ui {

namespace {

const char* kPeriods[] = {" last hour", " 12 hours", " today",   " 1 day",    " 2 days", " 3 days",
                          " 1 week",    " 2 weeks",  " 1 month", " 3 months", " all"};
const char* kIntervals[] = {"6 min", "10 min", "15 min", "30 min", "1 hr", "2 hrs", "4 hrs"};

QLabel* NamedLabel(const char* text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The track colours by code.
struct TrackColour {
    int code;
    const char* name;
    QColor colour;
};
const TrackColour kTrackColours[] = {{6, "Red", QColor(220, 0, 0)},       {2, "Blue", QColor(0, 60, 220)},
                                     {3, "Green", QColor(0, 160, 0)},     {4, "Yellow", QColor(230, 210, 0)},
                                     {5, "Magenta", QColor(200, 0, 200)}, {1, "Black", QColor(0, 0, 0)}};

QString Swatch(const QColor& c) { return QString("background-color: %1; border: 1px solid #606060;").arg(c.name()); }

}  // namespace

PastTracksWindow::PastTracksWindow(TDbObj& store, PastTrackSettings& settings, WindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), store_(store), s_(settings), host_(host) {
    setWindowTitle("Past Tracks");
    setObjectName("TrackDlg");
    FillDefaultDialogs(&host_);
    auto* grid = new QGridLayout(this);
    auto* when = new QGroupBox("Own ship", this);
    auto* w = new QGridLayout(when);
    span_ = new QRadioButton("Span", when);
    last_ = new QRadioButton("Last", when);
    from_ = new QDateEdit(when);
    to_ = new QDateEdit(when);
    after_ = new QDateEdit(when);
    period_ = new QComboBox(when);
    for (const char* p : kPeriods) period_->addItem(p);
    w->addWidget(span_, 0, 0);
    w->addWidget(NamedLabel("From:", "txFrom", when), 1, 0);
    w->addWidget(from_, 1, 1);
    w->addWidget(NamedLabel("To:", "txTo", when), 2, 0);
    w->addWidget(to_, 2, 1);
    w->addWidget(NamedLabel("After:", "txAfter", when), 3, 0);
    w->addWidget(after_, 3, 1);
    w->addWidget(last_, 4, 0);
    w->addWidget(period_, 4, 1);
    showName_ = new QCheckBox("Name / date", when);
    showMark_ = new QCheckBox("Timemark", when);
    mark1_ = new QComboBox(when);
    for (const char* i : kIntervals) mark1_->addItem(i);
    w->addWidget(showName_, 5, 0);
    w->addWidget(showMark_, 6, 0);
    w->addWidget(mark1_, 6, 1);
    grid->addWidget(when, 0, 0, 3, 1);

    auto* second = new QGroupBox("Position 2", this);
    auto* s2 = new QGridLayout(second);
    visible2_ = new QCheckBox("Visible", second);
    h1_ = new QRadioButton("1 hr", second);
    h12_ = new QRadioButton("12 hr", second);
    mark2On_ = new QCheckBox("Timemark", second);
    mark2_ = new QComboBox(second);
    for (const char* i : kIntervals) mark2_->addItem(i);
    s2->addWidget(visible2_, 0, 0);
    s2->addWidget(h1_, 1, 0);
    s2->addWidget(h12_, 1, 1);
    s2->addWidget(mark2On_, 2, 0);
    s2->addWidget(mark2_, 2, 1);
    grid->addWidget(second, 0, 1);

    auto* conv = new QGroupBox("Convert to route", this);
    auto* c = new QGridLayout(conv);
    toRoute_ = new QCheckBox("Allow, max dev.", conv);
    deviationText_ = new QLineEdit(conv);
    deviation_ = new QSpinBox(conv);
    deviation_->setRange(0, 100);
    execute_ = new QPushButton("Execute", conv);
    c->addWidget(toRoute_, 0, 0);
    c->addWidget(deviationText_, 0, 1);
    c->addWidget(deviation_, 0, 2);
    c->addWidget(execute_, 1, 0);
    grid->addWidget(conv, 1, 1);

    total_ = new QLabel(this);
    grid->addWidget(total_, 2, 1);
    show_ = new QPushButton("Show", this);
    hide_ = new QPushButton("Hide", this);
    select_ = new QPushButton("Select", this);
    colour_ = new QPushButton("Colour", this);
    delete_ = new QPushButton("Delete", this);
    // Cut is in the form but hidden, as the window has always had it.
    cut_ = new QPushButton("Cut", this);
    cut_->hide();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {show_, hide_, select_, colour_, delete_, cut_}) buttons->addWidget(b);

    // The colour the next track clicked in colour mode takes.
    colours_ = new QWidget(this);
    auto* swatches = new QHBoxLayout(colours_);
    swatches->setContentsMargins(0, 0, 0, 0);
    swatches->addWidget(new QLabel("Track colour:", colours_));
    chosenColour_ = new QLabel(colours_);
    chosenColour_->setFixedSize(40, 22);
    for (const TrackColour& c : kTrackColours) {
        auto* b = new QPushButton(colours_);
        b->setObjectName(QString("pn") + c.name);
        b->setToolTip(c.name);
        b->setFixedSize(22, 22);
        b->setStyleSheet(Swatch(c.colour));
        swatches->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, code = c.code] {
            s_.colourCode = code;
            ShowChosenColour();
            Stored();
        });
    }
    swatches->addSpacing(12);
    swatches->addWidget(chosenColour_);
    swatches->addStretch();
    grid->addWidget(colours_, 3, 0, 1, 2);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // The names the language file reaches the controls by.
    const std::pair<QWidget*, const char*> names[] = {
        {when, "gbPrimary"},       {second, "gbSecondary"},   {conv, "gbTrackConv"},       {period_, "cbTimeLast"},
        {showName_, "ckShowName"}, {showMark_, "ckShowMark"}, {visible2_, "ckVisible2"},   {h1_, "rb1h"},
        {h12_, "rb12h"},           {mark2On_, "ckMark2"},     {toRoute_, "ckTrack2Route"}, {show_, "btnShow"},
        {hide_, "btnHide"},        {select_, "btnSelect"},    {colour_, "btnColor"},       {delete_, "btnDel"},
        {cut_, "btnCut"}};
    for (const auto& [widget, name] : names) widget->setObjectName(name);

    connect(span_, &QRadioButton::toggled, this, [this](bool on) {
        s_.spanMode = on;
        for (QWidget* e : std::initializer_list<QWidget*>{from_, to_, after_}) e->setEnabled(on);
        period_->setEnabled(!on);
        Changed(1);
        Stored();
    });
    connect(period_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        s_.lastDays = DaysOfPeriodItem(i, s_.pastTrackHours);
        Changed(1);
        Stored();
    });
    connect(from_, &QDateEdit::dateChanged, this, [this](QDate d) { s_.from = d, Changed(3), Stored(); });
    connect(to_, &QDateEdit::dateChanged, this, [this](QDate d) { s_.to = d, Changed(3), Stored(); });
    connect(after_, &QDateEdit::dateChanged, this, [this](QDate d) { s_.after = d, Changed(3), Stored(); });
    connect(showName_, &QCheckBox::clicked, this, [this](bool on) { s_.showNames = on, Changed(1), Stored(); });
    connect(showMark_, &QCheckBox::clicked, this, [this](bool on) { s_.timeMarks = on, Changed(1), Stored(); });
    connect(mark1_, qOverload<int>(&QComboBox::activated), this, [this](int i) { s_.markInterval = i, Stored(); });
    connect(mark2_, qOverload<int>(&QComboBox::activated), this, [this](int i) { s_.secondMarkInterval = i, Stored(); });
    connect(mark2On_, &QCheckBox::clicked, this, [this](bool on) { s_.secondTimeMarks = on, Stored(); });
    connect(visible2_, &QCheckBox::clicked, this, [this](bool on) { s_.secondVisible = on, Stored(); });
    connect(h12_, &QRadioButton::toggled, this, [this](bool on) { s_.secondSpan12h = on, Stored(); });
    connect(toRoute_, &QCheckBox::clicked, this, [this](bool on) {
        s_.conversionAllowed = on;
        Stored();
        if (conversionChanged) conversionChanged();
    });
    connect(deviation_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        s_.deviation = v;
        Stored();
        if (!deviationText_->hasFocus()) deviationText_->setText(QString::fromStdString(DeviationText(v)));
    });
    connect(deviationText_, &QLineEdit::textEdited, this, &PastTracksWindow::DeviationTyped);
    connect(execute_, &QPushButton::clicked, this, [this] { ExportClicked(); });
    auto tool = [this](TrackToolMode mode) {
        if (trackTool) trackTool(mode);
        hide();
    };
    connect(show_, &QPushButton::clicked, this, [tool] { tool(TrackToolMode::kShow); });
    connect(select_, &QPushButton::clicked, this, [tool] { tool(TrackToolMode::kSelect); });
    connect(colour_, &QPushButton::clicked, this, [tool] { tool(TrackToolMode::kColour); });
    connect(cut_, &QPushButton::clicked, this, [tool] { tool(TrackToolMode::kCut); });
    connect(delete_, &QPushButton::clicked, this, [this, tool] {
        store_.ArmTrackDeleteWarning();
        tool(TrackToolMode::kDelete);
    });
    connect(hide_, &QPushButton::clicked, this, [this] {
        store_.HideAllTracks();
        if (hideTracks) hideTracks();
        hide();
    });
}

void PastTracksWindow::Changed(int redrawSeconds) {
    if (host_.redraw) host_.redraw(redrawSeconds);
}

void PastTracksWindow::Stored() {
    if (settingsChanged) settingsChanged();
}

void PastTracksWindow::showEvent(QShowEvent* event) {
    const QSignalBlocker b1(from_), b2(to_), b3(after_), b4(span_), b5(deviation_);
    from_->setDate(s_.from);
    to_->setDate(s_.to);
    after_->setDate(s_.after);
    span_->setChecked(s_.spanMode);
    last_->setChecked(!s_.spanMode);
    for (QWidget* e : std::initializer_list<QWidget*>{from_, to_, after_}) e->setEnabled(s_.spanMode);
    period_->setEnabled(!s_.spanMode);
    period_->setCurrentIndex(PeriodItemOfDays(s_.lastDays, period_->count()));
    showName_->setChecked(s_.showNames);
    showMark_->setChecked(s_.timeMarks);
    mark1_->setCurrentIndex(s_.markInterval);
    visible2_->setChecked(s_.secondVisible);
    h12_->setChecked(s_.secondSpan12h);
    h1_->setChecked(!s_.secondSpan12h);
    mark2On_->setChecked(s_.secondTimeMarks);
    mark2_->setCurrentIndex(s_.secondMarkInterval);
    toRoute_->setChecked(s_.conversionAllowed);
    deviation_->setValue(s_.deviation);
    deviationText_->setText(QString::fromStdString(DeviationText(s_.deviation)));
    total_->setText(totals ? totals() : QString());
    // Track colours belong to presentation mode 1.
    colour_->setVisible(s_.presentationMode == 1);
    colours_->setVisible(s_.presentationMode == 1);
    ShowChosenColour();
    toRoute_->setVisible(!s_.exportSoundings);
    deviationText_->setVisible(!s_.exportSoundings);
    deviation_->setVisible(!s_.exportSoundings);
    execute_->setVisible(s_.exportSoundings);
    layout()->activate();
    resize(size().expandedTo(minimumSizeHint()));
    QWidget::showEvent(event);
}

void PastTracksWindow::ShowChosenColour() {
    for (const TrackColour& c : kTrackColours)
        if (c.code == s_.colourCode) chosenColour_->setStyleSheet(Swatch(c.colour));
}

void PastTracksWindow::DeviationTyped(const QString& text) {
    if (deviationText_->text() != text) deviationText_->setText(text);
    const std::optional<int> value = ParseDeviationText(text.toStdString());
    if (value) {
        const QSignalBlocker block(deviation_);
        deviation_->setValue(std::clamp(*value, 0, 100));
        s_.deviation = deviation_->value();
        Stored();
    }
}

bool PastTracksWindow::ExportClicked() {
    const FileChoice choice =
        host_.saveFile("Export soundings", host_.programFolder + "/Data", "Excel CSV file (*.csv)|*.csv", 1, QString());
    if (choice.path.isEmpty()) return false;
    SoundingSelection selection;
    selection.from = QDateTime(s_.from, QTime(0, 0)).toSecsSinceEpoch();
    selection.to = QDateTime(s_.to, QTime(23, 59, 59)).toSecsSinceEpoch();
    selection.after = s_.spanMode ? QDateTime(s_.after, QTime(0, 0)).toSecsSinceEpoch()
                                  : QDateTime::currentSecsSinceEpoch() - static_cast<int64_t>(s_.lastDays * 86400);
    const bool ok = ExportSoundings(store_, choice.path.toStdString(), selection);
    if (!ok) store_.Message(BoxKind::kError, "Save failed", "The file cannot be written: " + choice.path.toStdString());
    return ok;
}

}  // namespace userobjects::ui
