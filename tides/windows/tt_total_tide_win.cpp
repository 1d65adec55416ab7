#include "tides/windows/tt_total_tide_win.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QMouseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/win/ole_date.h"
#include "tides/tt_manager.h"
#include "tides/windows/tt_tide_graph.h"
#include "tides/windows/tt_tide_pages.h"

namespace tides {

namespace {

QString Text(const std::string& s) { return QString::fromLatin1(s.c_str()); }

QDate DateOf(TDateTime t) {
    win::SystemTime st;
    if (!win::DecodeDateTime(t, &st)) return {};
    return QDate(st.year, st.month, st.day);
}

TDateTime DateTimeOf(const QDate& d) {
    double t = 0;
    win::EncodeDateTime(d.year(), d.month(), d.day(), 0, 0, 0, 0, &t);
    return t;
}

QString MinSafeText(double v) { return QString::asprintf(v >= 10 ? "%.1f m" : " %.1f m", v); }

// The minimum safe tide in 0.1 m steps, read as the mariner types it
// ("5,5" and "5.5 m" alike; "12.36" is 12.3 m, cut and not rounded).
class MinSafeSpinBox : public QDoubleSpinBox {
public:
    MinSafeSpinBox() {
        setRange(0.1, 20.0);
        setSingleStep(0.1);
        setDecimals(1);
        setSuffix(" m");
        hide();
    }
    QValidator::State validate(QString& text, int&) const override {
        return MinSafeTenthsFromText(text.toStdString()) ? QValidator::Acceptable : QValidator::Intermediate;
    }
    double valueFromText(const QString& text) const override {
        const auto tenths = MinSafeTenthsFromText(text.toStdString());
        return tenths ? *tenths / 10.0 : value();
    }
};

QLabel* Readout(int width) {
    auto* l = new QLabel;
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setFixedWidth(width);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

}  // namespace

TTotalTideWin::TTotalTideWin(TTManager& manager, TTTideWindowModel::Clock shipTimeNow, TTWindowHooks hooks,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      model_(manager, std::move(shipTimeNow)),
      hooks_(std::move(hooks)) {
    resize(640, 324);
    BuildControls();
    // Smaller than its controls: the resize rules drop what does not fit.
    setMinimumSize(120, 60);
    UpdateCaption();
}

TTotalTideWin::~TTotalTideWin() = default;

void TTotalTideWin::BuildControls() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* controls = controls_ = new QWidget;
    controls->setFixedWidth(105);
    auto* left = new QVBoxLayout(controls);
    left->setContentsMargins(0, 0, 0, 0);
    viewGroup_ = new QGroupBox(" View ");
    viewGroup_->setFixedHeight(120);
    auto* viewButtons = new QButtonGroup(this);
    for (int i = 0; i < TTPageButtons::kCount; ++i) {
        viewButtons_[i] = new QRadioButton(viewGroup_);
        viewButtons->addButton(viewButtons_[i], i);
    }
    connect(viewButtons, &QButtonGroup::idClicked, this,
            [this](int id) { ShowPage(model_.PageOf(static_cast<TTPageButtons::Button>(id))); });
    left->addWidget(viewGroup_);
    left->addStretch(1);
    auto* zone = new QGroupBox(" Time Zone ");
    zoneGroup_ = zone;
    auto* zoneLayout = new QVBoxLayout(zone);
    const char* zoneNames[] = {"UTC", "Local", "Ship"};
    auto* zoneButtons = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        timeButtons_[i] = new QRadioButton(zoneNames[i]);
        zoneButtons->addButton(timeButtons_[i], i);
        zoneLayout->addWidget(timeButtons_[i]);
    }
    connect(zoneButtons, &QButtonGroup::idClicked, this, [this](int id) {
        if (model_.SetTimeBase(id, isVisible())) RefreshPages();
    });
    left->addWidget(zone);
    auto* datePanel = datePanel_ = new QWidget;
    auto* dateLayout = new QGridLayout(datePanel);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateLayout->addWidget(new QLabel("Date"), 0, 0, 1, 2);
    auto* prev = new QToolButton;
    prev->setArrowType(Qt::LeftArrow);
    auto* next = new QToolButton;
    next->setArrowType(Qt::RightArrow);
    date_ = new QDateEdit;
    date_->setDisplayFormat("d.M.yyyy");
    date_->setCalendarPopup(true);
    dateLayout->addWidget(prev, 1, 0);
    dateLayout->addWidget(next, 1, 1);
    dateLayout->addWidget(date_, 2, 0, 1, 2);
    auto step = [this](int days) {
        ignoreDateChange_ = true;
        date_->setDate(date_->date().addDays(days));
        ignoreDateChange_ = false;
        ChangeDate(DateTimeOf(date_->date()));
    };
    connect(prev, &QToolButton::clicked, this, [step] { step(-1); });
    connect(next, &QToolButton::clicked, this, [step] { step(1); });
    connect(date_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (ignoreDateChange_) return;
        ChangeDate(DateTimeOf(d));
    });
    left->addWidget(datePanel);
    outer->addWidget(controls);

    pages_ = new QStackedWidget;
    pages_->addWidget(BuildGraphPage(false));
    pages_->addWidget(BuildGraphPage(true));
    valuesPage_ = new TTPicturePage;
    pages_->addWidget(valuesPage_);
    hwlwPage_ = new TTPicturePage;
    pages_->addWidget(hwlwPage_);
    pages_->addWidget(BuildLevelsPage());
    pages_->addWidget(BuildSafePage());
    outer->addWidget(pages_, 1);
}

QWidget* TTotalTideWin::BuildGraphPage(bool stream) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* graph = new TTTideGraph(model_, stream);
    graph->hoverChanged = [this, stream] { stream ? UpdateStreamReadout() : UpdateTideReadout(); };
    graph->markChanged = graph->hoverChanged;
    graph->markLocked = [this] {
        return model_.MarkLocked(hooks_.wpTideWindowPanelVisible && hooks_.wpTideWindowPanelVisible());
    };
    v->addWidget(graph, 1);
    auto* bar = new QHBoxLayout;
    auto* daysLabel = new QLabel("Days");
    daysLabels_[stream ? 1 : 0] = daysLabel;
    bar->addWidget(daysLabel);
    auto* days = new QSpinBox;
    days->setRange(1, 7);
    connect(days, &QSpinBox::valueChanged, this, &TTotalTideWin::OnDaysChanged);
    bar->addWidget(days);
    if (stream) {
        streamGraph_ = graph;
        streamDays_ = days;
        bar->addWidget(new QLabel("Time"));
        bar->addWidget(streamTime_ = Readout(97));
        bar->addWidget(new QLabel("Rate"));
        bar->addWidget(streamRate_ = Readout(65));
        bar->addWidget(new QLabel("Direction"));
        bar->addWidget(streamDir_ = Readout(41));
    } else {
        tideGraph_ = graph;
        tideDays_ = days;
        tideMinSafe_ = new QCheckBox("min.safe tide");
        tideMinSafeValue_ = new MinSafeSpinBox;
        connect(tideMinSafe_, &QCheckBox::toggled, this, [this] { OnMinSafeChanged(tideMinSafe_, tideMinSafeValue_); });
        connect(tideMinSafeValue_, &QDoubleSpinBox::valueChanged, this,
                [this] { OnMinSafeChanged(tideMinSafe_, tideMinSafeValue_); });
        bar->addWidget(tideMinSafe_);
        bar->addWidget(tideMinSafeValue_);
        bar->addWidget(new QLabel("Time"));
        bar->addWidget(tideTime_ = Readout(97));
        bar->addWidget(new QLabel("Height"));
        bar->addWidget(tideHeight_ = Readout(65));
    }
    bar->addStretch(1);
    v->addLayout(bar);
    return page;
}

QWidget* TTotalTideWin::BuildLevelsPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    header_ = new QPlainTextEdit;
    header_->setReadOnly(true);
    header_->setFixedHeight(73);
    grid->addWidget(header_, 0, 0);
    auto* searchPanel = new QWidget;
    searchPanel->setFixedWidth(119);
    auto* sv = new QVBoxLayout(searchPanel);
    sv->addWidget(new QLabel("Find Station"));
    search_ = new QLineEdit;
    connect(search_, &QLineEdit::returnPressed, this, [this] { SearchStation(search_->text().toStdString()); });
    sv->addWidget(search_);
    sv->addStretch(1);
    grid->addWidget(searchPanel, 0, 1, 2, 1);
    auto* body = new QHBoxLayout;
    levelsPanel_ = new QWidget;
    levelsPanel_->setFixedWidth(305);
    auto* lh = new QHBoxLayout(levelsPanel_);
    lh->setContentsMargins(0, 0, 0, 0);
    for (QPlainTextEdit** memo : {&levelNames_, &levelShort_, &levelValues_}) {
        *memo = new QPlainTextEdit;
        (*memo)->setReadOnly(true);
        lh->addWidget(*memo);
    }
    levelNames_->setFixedWidth(177);
    levelShort_->setFixedWidth(48);
    levelValues_->setFixedWidth(64);
    body->addWidget(levelsPanel_);
    notes_ = new QPlainTextEdit;
    notes_->setReadOnly(true);
    body->addWidget(notes_, 1);
    grid->addLayout(body, 1, 0);
    return page;
}

QWidget* TTotalTideWin::BuildSafePage() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    auto* tablePanel = new QWidget;
    tablePanel->setFixedWidth(332);
    auto* tv = new QVBoxLayout(tablePanel);
    tv->setContentsMargins(0, 0, 0, 0);
    safeCaption_ = new QLabel("No minimum safe tide set");
    safeCaption_->setAlignment(Qt::AlignCenter);
    tv->addWidget(safeCaption_);
    safeTable_ = new QTableWidget(1, 3);
    safeTable_->setHorizontalHeaderLabels({"From", "To", "Duration"});
    safeTable_->verticalHeader()->hide();
    safeTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    safeTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    safeTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->addWidget(safeTable_, 1);
    h->addWidget(tablePanel);
    safeRight_ = new QWidget;
    auto* right = new QVBoxLayout(safeRight_);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(new QLabel("Predicted safe water\nperiods for the next 7 days"));
    safeMinSafe_ = new QCheckBox("min.safe tide");
    safeMinSafeValue_ = new MinSafeSpinBox;
    connect(safeMinSafe_, &QCheckBox::toggled, this, [this] { OnMinSafeChanged(safeMinSafe_, safeMinSafeValue_); });
    connect(safeMinSafeValue_, &QDoubleSpinBox::valueChanged, this,
            [this] { OnMinSafeChanged(safeMinSafe_, safeMinSafeValue_); });
    right->addWidget(safeMinSafe_);
    right->addWidget(safeMinSafeValue_);
    selectedPanel_ = new QGroupBox("Selected tide window");
    auto* sg = new QGridLayout(selectedPanel_);
    const char* captions[] = {" Port", " From", " To", " Duration", " min.safe", " WP"};
    for (int i = 0; i < 6; ++i) {
        sg->addWidget(new QLabel(captions[i]), i, 0);
        selectedTexts_[i] = new QLabel;
        sg->addWidget(selectedTexts_[i], i, 1);
    }
    // A double click on the port opens its station.
    selectedTexts_[0]->installEventFilter(this);
    right->addWidget(selectedPanel_);
    right->addStretch(1);
    selectSafe_ = new QPushButton("Select tide window");
    connect(selectSafe_, &QPushButton::clicked, this, &TTotalTideWin::OnSelectSafe);
    right->addWidget(selectSafe_);
    h->addWidget(safeRight_, 1);
    return page;
}

// ---- Entry points --------------------------------------------------------------------------

void TTotalTideWin::InitGraphs() {
    tideGraph_->Setup();
    streamGraph_->Setup();
    int base = model_.manager.timeBase().timeBase;
    if (base >= 0 && base < 3) timeButtons_[base]->setChecked(true);
}

bool TTotalTideWin::SelectStation(const std::string& number) {
    if (number != model_.data.stationNumber) search_->clear();
    if (!model_.SelectStation(number, isVisible())) return false;
    RefreshPages();
    return true;
}

void TTotalTideWin::ChangeDate(TDateTime dateInBase) {
    model_.ChangeDate(dateInBase, isVisible());
    RefreshPages();
}

void TTotalTideWin::ShowPage(TTPage page) {
    model_.page = page;
    pages_->setCurrentIndex(static_cast<int>(page));
    switch (page) {
        case TTPage::Values: UpdateValuesPage(); break;
        case TTPage::HWLW: UpdateHWLWPage(); break;
        case TTPage::Levels: UpdateLevelsPage(); break;
        case TTPage::Safe: UpdateSafeWindows(); break;
        default: break;
    }
    UpdatePageButtons();
}

void TTotalTideWin::RefreshPages() {
    UpdateCaption();
    UpdatePageButtons();
    pages_->setCurrentIndex(static_cast<int>(model_.page));
    UpdateHWLWPage();
    if (model_.page == TTPage::Levels) UpdateLevelsPage();
    FillGraphs();
    if (model_.page == TTPage::Values) UpdateValuesPage();
    if (model_.IsTide() && model_.page == TTPage::Safe) UpdateSafeWindows();
}

void TTotalTideWin::FillGraphs() {
    if (model_.IsTide()) {
        tideGraph_->Fill();
        UpdateTideReadout();
    } else {
        streamGraph_->Fill();
        UpdateStreamReadout();
    }
}

void TTotalTideWin::SecondTick() {
    if (isVisible() && model_.hoverTime != 0) {
        QWidget* under = QApplication::widgetAt(QCursor::pos());
        bool overGraph = false;
        for (QWidget* w = under; w; w = w->parentWidget())
            if (w == tideGraph_ || w == streamGraph_) overGraph = true;
        if (!overGraph) {
            model_.hoverTime = 0;
            model_.hoverValue = model_.hoverDirection = 0;
            model_.IsTide() ? UpdateTideReadout() : UpdateStreamReadout();
        }
    }
    SyncDatePicker();
}

void TTotalTideWin::SyncDatePicker() {
    TDateTime shown = 0;
    if (model_.DateSyncTick(DateTimeOf(date_->date()), &shown)) {
        ignoreDateChange_ = true;
        date_->setDate(DateOf(shown));
        ignoreDateChange_ = false;
    }
}

void TTotalTideWin::MinuteTick() {
    if (isVisible()) FillGraphs();
}

void TTotalTideWin::HourTick() {
    model_.HourTick(isVisible());
    if (isVisible()) RefreshPages();
}

void TTotalTideWin::ApplyColors(const TTWinColors& colors) {
    model_.colors = colors;
    tideGraph_->Setup();
    streamGraph_->Setup();
    RefreshPages();
    if (isVisible()) update();
}

void TTotalTideWin::SetMinSafeTide(double metres) {
    model_.SetMinSafeTide(metres);
    if (!model_.IsTide()) return;
    tideGraph_->Fill();
    if (model_.page == TTPage::Safe) UpdateSafeWindows();
}

void TTotalTideWin::OnMinSafeChanged(QCheckBox* box, QDoubleSpinBox* spin) {
    spin->setVisible(box->isChecked() && (box != tideMinSafe_ || minSafeBoxShown_));
    double value = box->isChecked() ? std::floor(spin->value() * 10.0 + 1e-9) / 10.0 : 0.0;
    if (value == model_.minSafeTide) return;
    SetMinSafeTide(value);
    // Mirror into the other set.
    QCheckBox* otherBox = box == tideMinSafe_ ? safeMinSafe_ : tideMinSafe_;
    QDoubleSpinBox* otherSpin = box == tideMinSafe_ ? safeMinSafeValue_ : tideMinSafeValue_;
    QSignalBlocker b1(otherBox), b2(otherSpin);
    otherBox->setChecked(box->isChecked());
    otherSpin->setValue(spin->value());
    otherSpin->setVisible(box->isChecked() && (otherBox != tideMinSafe_ || minSafeBoxShown_));
}

void TTotalTideWin::OnDaysChanged(int days) {
    if (days < 1 || days > 7 || days == model_.daysShown) return;
    model_.daysShown = days;
    QSignalBlocker b1(tideDays_), b2(streamDays_);
    tideDays_->setValue(days);
    streamDays_->setValue(days);
    RefreshPages();
}

void TTotalTideWin::SearchStation(const std::string& text) {
    if (text.size() < 3) return;
    std::string number = model_.manager.GetFirstStationSearch(text);
    if (number.empty()) return;
    SelectStation(number);
    CentreOnStation();
}

void TTotalTideWin::CentreOnStation() {
    const GeoPoint at = model_.data.station.chartPosition;
    if (hooks_.isGeoPointVisible && hooks_.setCentre && !hooks_.isGeoPointVisible(at)) hooks_.setCentre(at);
}

void TTotalTideWin::SelectedPortDoubleClicked() {
    const TTSafeInterval& sel = model_.data.selectedInterval;
    if (!sel.selected || !sel.station || sel.station->stationNumber == model_.data.stationNumber) return;
    SelectStation(sel.station->stationNumber);
    CentreOnStation();
}

void TTotalTideWin::SetEtaMarker(TDateTime utc) {
    if (utc == model_.etaMarker) return;
    model_.etaMarker = utc;
    if (model_.page == TTPage::GraphTide) tideGraph_->viewport()->update();
    if (model_.page == TTPage::GraphStream) streamGraph_->viewport()->update();
}

bool TTotalTideWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == selectedTexts_[0] && event->type() == QEvent::MouseButtonDblClick) {
        SelectedPortDoubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TTotalTideWin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ApplyParts(TTWindowPartsAt(frameGeometry().width(), frameGeometry().height()));
    switch (model_.page) {
        case TTPage::HWLW: UpdateHWLWPage(); break;
        case TTPage::Values: UpdateValuesPage(); break;
        case TTPage::Safe: UpdateSafeWindows(); break;
        default: break;
    }
}

// Each part's visibility changes only where it differs from the wanted one.
void TTotalTideWin::ApplyParts(const TTWindowParts& parts) {
    auto show = [](QWidget* w, bool on) {
        if (w && w->isVisibleTo(w->parentWidget()) != on) w->setVisible(on);
    };
    show(controls_, parts.controls);
    if (parts.minSafeBox != minSafeBoxShown_) {
        minSafeBoxShown_ = parts.minSafeBox;
        tideMinSafe_->setVisible(parts.minSafeBox);
        tideMinSafeValue_->setVisible(parts.minSafeBox && tideMinSafe_->isChecked());
    }
    for (QWidget* w : {daysLabels_[0], daysLabels_[1], static_cast<QWidget*>(tideDays_),
                       static_cast<QWidget*>(streamDays_)})
        show(w, parts.days);
    show(zoneGroup_, parts.timeZone);
    show(tideGraph_, parts.graphs);
    show(streamGraph_, parts.graphs);
    show(viewGroup_, parts.viewGroup);
    show(datePanel_, parts.datePanel);
    show(safeRight_, parts.safeRight);
}

void TTotalTideWin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    mapDataWasOn_ = model_.manager.IsMapDataEnabled();
    if (!mapDataWasOn_) {
        model_.manager.SetMapDataEnabled(true);
        if (hooks_.redrawMainView) hooks_.redrawMainView();
    }
    if (hooks_.setTideButton) hooks_.setTideButton(true);
    if (hooks_.paintOverlay) hooks_.paintOverlay();
    if (hooks_.showPlace) {
        TTShowPlace place = hooks_.showPlace();
        place.windowWidth = frameGeometry().width();
        place.windowHeight = frameGeometry().height();
        const TTPoint at = TTWindowShowPosition(place);
        move(at.x, at.y);
    }
    model_.page = model_.PageOnShow();
    ignoreDateChange_ = true;
    date_->setDate(QDate::currentDate());
    ignoreDateChange_ = false;
    search_->clear();
    RefreshPages();
}

void TTotalTideWin::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!mapDataWasOn_) model_.manager.SetMapDataEnabled(false);
    if (hooks_.setTideButton) hooks_.setTideButton(false);
    if (hooks_.paintOverlay) hooks_.paintOverlay();
}

// ---- Pages -----------------------------------------------------------------------------------

void TTotalTideWin::UpdateCaption() { setWindowTitle(Text(model_.Caption())); }

void TTotalTideWin::UpdatePageButtons() {
    TTPageButtons b = model_.PageButtons();
    for (int i = 0; i < TTPageButtons::kCount; ++i) {
        viewButtons_[i]->setText(Text(b.caption[static_cast<size_t>(i)]));
        viewButtons_[i]->setVisible(b.visible[static_cast<size_t>(i)]);
        viewButtons_[i]->move(8, b.top[static_cast<size_t>(i)]);
        viewButtons_[i]->adjustSize();
    }
    viewGroup_->setFixedHeight(b.groupHeight);
    viewButtons_[b.checked]->setChecked(true);
}

void TTotalTideWin::UpdateHWLWPage() {
    hwlwPage_->SetPicture(DrawHWLWPicture(model_, hwlwPage_->viewport()->width(), hwlwPage_->viewport()->height()));
}

void TTotalTideWin::UpdateValuesPage() {
    valuesPage_->SetPicture(
        DrawValuesPicture(model_, valuesPage_->viewport()->width(), valuesPage_->viewport()->height()));
}

void TTotalTideWin::UpdateLevelsPage() {
    const TTData& data = model_.data;
    const TTStation& s = data.station;
    static const char* const kTypes[] = {
        "Unknown port",    "Standard port",      "Secondary harmonic port", "Secondary non-harmonic port",
        "Harmonic stream", "Non-harmonic stream"};
    QStringList lines;
    lines << Text(s.stationNumber + " " + s.name + " (Time zone " + s.GetZoneText(model_.manager.timeBase()) + ")");
    lines << Text(std::string(kTypes[s.type >= 1 && s.type <= 5 ? s.type : 0]) + ", " + s.country);
    QString spring, moon;
    const double days = s.daysToSpringTide;
    if (days != kNoLevel) {
        if (days > 1)
            spring = QString::asprintf("%.0f days before spring tide", days);
        else if (days == 1)
            spring = "One day before spring tide";
        else if (days == 0)
            spring = "Spring tide";
        else if (days == -1)
            spring = "One day after spring tide";
        else
            spring = QString::asprintf("%.0f days after spring tide", std::fabs(days));
    }
    int toFull = -99;
    if (model_.manager.GetDaysToFullMoon(&toFull) && toFull != -99)
        moon = toFull == 0   ? QString("Full moon")
               : toFull == 1 ? QString("One day to full moon")
                             : QString("%1 days to full moon").arg(toFull);
    if (!spring.isEmpty() && !moon.isEmpty())
        lines << spring + ", " + moon;
    else if (!spring.isEmpty() || !moon.isEmpty())
        lines << spring + moon;
    header_->setPlainText(lines.join('\n'));
    notes_->setVisible(!s.note.empty());
    notes_->setPlainText(Text(s.note));
    const TTStationTide& t = data.tideDetails;
    auto set = [](double v) { return v != kNoLevel; };
    bool anyLevel = data.tideStation && (set(t.highestAstronomicalTide) || set(t.highestHighWater) ||
                                         set(t.lowestHighWater) || set(t.meanSeaLevel) || set(t.highestLowWater) ||
                                         set(t.lowestLowWater) || set(t.lowestAstronomicalTide));
    levelsPanel_->setVisible(anyLevel);
    if (!anyLevel) return;
    QStringList names, shorts, values;
    auto add = [&](double v, const char* name, const char* abbreviation) {
        if (!set(v)) return;
        names << name;
        shorts << abbreviation;
        values << QString::asprintf("%.1f m", v);
    };
    const bool springs = set(t.highestHighWater), neaps = set(t.lowestHighWater);
    const bool lowNeaps = set(t.highestLowWater), lowSprings = set(t.lowestLowWater);
    add(t.highestAstronomicalTide, "Highest Astronomical Tide", "HAT");
    add(t.highestHighWater, neaps ? "Mean High Water Springs" : "Mean High Water", neaps ? "MHWS" : "MHW");
    add(t.lowestHighWater, springs ? "Mean High Water Neaps" : "Mean High Water", springs ? "MHWN" : "MHW");
    add(t.meanSeaLevel, "Mean Sea Level", "MSL");
    add(t.highestLowWater, lowSprings ? "Mean Low Water Neaps" : "Mean Low Water", lowSprings ? "MLWN" : "MLW");
    add(t.lowestLowWater, lowNeaps ? "Mean Low Water Springs" : "Mean Low Water", lowNeaps ? "MLWS" : "MLW");
    add(t.lowestAstronomicalTide, "Lowest Astronomical Tide", "LAT");
    levelNames_->setPlainText(names.join('\n'));
    levelShort_->setPlainText(shorts.join('\n'));
    levelValues_->setPlainText(values.join('\n'));
}

void TTotalTideWin::UpdateTideReadout() {
    const TTTideWindowModel& m = model_;
    QString time, height;
    QColor colour = palette().windowText().color();
    double v = 0;
    const TDateTime now = m.Now();
    if (m.hoverTime != 0) {
        colour = TTColor(m.minSafeTide != 0 && m.hoverValue < m.minSafeTide ? m.colors.belowSafeColor
                                                                            : m.colors.seriesColor);
        time = Text(m.ReadoutTime(m.hoverTime, true));
        height = QString::asprintf("%.1f m", m.hoverValue);
    } else if (m.markTime != 0 && m.periodStart <= m.markTime && m.markTime <= m.periodStart + m.daysShown) {
        if (model_.markValue == 0 && !m.data.GetValueAt(m.markTime - m.periodStart, &model_.markValue)) {
            tideTime_->clear();
            tideHeight_->clear();
            return;
        }
        colour = TTColor(m.colors.markColor);
        time = Text(m.ReadoutTime(m.markTime, false));
        height = QString::asprintf("%.1f m", m.markValue);
    } else if (now > m.periodStart && now < m.periodStart + m.daysShown && m.data.GetValueAt(now - m.periodStart, &v)) {
        time = Text(m.ReadoutTime(now, false));
        height = QString::asprintf("%.1f m", v);
    }
    for (QLabel* l : {tideTime_, tideHeight_}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    tideTime_->setText(time);
    tideHeight_->setText(height);
}

void TTotalTideWin::UpdateStreamReadout() {
    TTTideWindowModel& m = model_;
    QString time, rate, dir;
    QColor colour = palette().windowText().color();
    double v = 0, d = 0;
    const TDateTime now = m.Now();
    auto direction = [](double deg) { return QString::asprintf("%.0f", deg) + QChar(0xB0); };
    if (m.hoverTime != 0) {
        colour = TTColor(m.colors.seriesColor);
        time = Text(m.ReadoutTime(m.hoverTime, true));
        rate = QString::asprintf("%.1f kn", m.hoverValue);
        dir = direction(m.hoverDirection);
    } else if (m.markTime != 0 && m.periodStart <= m.markTime && m.markTime <= m.periodStart + m.daysShown) {
        if (m.markValue == 0 && m.markDirection == 0 &&
            !(m.data.GetValueAt(m.markTime - m.periodStart, &m.markValue) &&
              m.data.GetDirectionAt(m.markTime - m.periodStart, &m.markDirection))) {
            streamTime_->clear();
            streamRate_->clear();
            streamDir_->clear();
            return;
        }
        colour = TTColor(m.colors.markColor);
        time = Text(m.ReadoutTime(m.markTime, false));
        rate = QString::asprintf("%.1f kn", m.markValue);
        dir = direction(m.markDirection);
    } else if (now > m.periodStart && now < m.periodStart + m.daysShown && m.data.GetValueAt(now - m.periodStart, &v) &&
               m.data.GetDirectionAt(now - m.periodStart, &d)) {
        time = Text(m.ReadoutTime(now, false));
        rate = QString::asprintf("%.1f kn", v);
        dir = direction(d);
    }
    for (QLabel* l : {streamTime_, streamRate_, streamDir_}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    streamTime_->setText(time);
    streamRate_->setText(rate);
    streamDir_->setText(dir);
}

void TTotalTideWin::UpdateSafeWindows() {
    TTData& data = model_.data;
    const size_t n = data.GetSafeIntervalCount();
    const bool allDays =
        n == 1 && data.safeIntervals[0].start <= data.origin && data.safeIntervals[0].end >= data.origin + data.xExtent;
    bool showTable = false;
    if (model_.minSafeTide == 0 && model_.maxTideLimit == 0)
        safeCaption_->setText("No minimum safe tide set");
    else if (allDays)
        safeCaption_->setText("Safe waters predicted for all days");
    else if (n > 0)
        showTable = true;
    else
        safeCaption_->setText("No safe water periods predicted");
    safeTable_->setVisible(showTable);
    safeCaption_->setVisible(!showTable);
    selectSafe_->setVisible(showTable || data.selectedInterval.selected);
    if (showTable) {
        int waypoint = data.selectedInterval.selected ? data.selectedInterval.waypointIndex
                       : hooks_.referenceWaypoint     ? hooks_.referenceWaypoint()
                                                      : -1;
        TDateTime eta = hooks_.etaAtWaypoint && waypoint >= 0 ? hooks_.etaAtWaypoint(waypoint) : 0;
        if (eta != 0) eta += model_.manager.timeBase().shipZone * 10.0 / 1440.0;
        const TTSafeInterval& sel = data.selectedInterval;
        const bool otherStation = sel.selected && (!sel.station || sel.station->stationNumber != data.stationNumber);
        safeTable_->setRowCount(static_cast<int>(std::max<size_t>(n, 1)));
        for (size_t i = 0; i < n; ++i) {
            std::string from, to, duration;
            data.GetSafeIntervalStrings(i, &from, &to, &duration);
            TTSafeInterval& w = data.safeIntervals[i];
            w.state = !(eta > 0) || otherStation                          ? 0
                      : eta > w.end                                       ? 1
                      : eta < w.start                                     ? 4
                      : std::fabs(eta - w.start) < std::fabs(eta - w.end) ? 2
                                                                          : 3;
            QColor colour = w.state == 1   ? TTColor(model_.colors.belowSafeColor)
                            : w.state == 2 ? TTColor(model_.colors.seriesColor)
                                           : palette().text().color();
            const std::string texts[] = {from, to, duration};
            for (int c = 0; c < 3; ++c) {
                auto* item = new QTableWidgetItem(Text(texts[c]));
                item->setForeground(colour);
                safeTable_->setItem(static_cast<int>(i), c, item);
            }
        }
        const int u = safeTable_->viewport()->width(), w5 = u / 5;
        safeTable_->setColumnWidth(0, 2 * w5);
        safeTable_->setColumnWidth(1, 2 * w5);
        safeTable_->setColumnWidth(2, u - 4 * w5);
    }
    const TTSafeInterval& sel = data.selectedInterval;
    selectedPanel_->setVisible(sel.selected);
    selectSafe_->setText(sel.selected ? "Deselect tide window" : "Select tide window");
    if (sel.selected) {
        std::string from, to, duration;
        sel.GetStrings(model_.manager.timeBase(), &from, &to, &duration, 0, 0);
        selectedTexts_[0]->setText(sel.station ? Text(sel.station->name) : QString());
        selectedTexts_[1]->setText(Text(from));
        selectedTexts_[2]->setText(Text(to));
        selectedTexts_[3]->setText(Text(duration));
        selectedTexts_[4]->setText(MinSafeText(sel.minimumSafeHeight));
        selectedTexts_[5]->setText(sel.waypointIndex >= 0 ? QString::number(sel.waypointIndex + 1) : QString());
    }
}

void TTotalTideWin::OnSelectSafe() {
    TTData& data = model_.data;
    if (data.selectedInterval.selected) {
        data.selectedInterval = TTSafeInterval{};
    } else {
        int row = safeTable_->currentRow();
        int waypoint = hooks_.referenceWaypoint ? hooks_.referenceWaypoint() : -1;
        if (row < 0 || static_cast<size_t>(row) >= data.safeIntervals.size()) {
            UpdateSafeWindows();
            return;
        }
        data.selectedInterval = data.safeIntervals[static_cast<size_t>(row)];
        data.selectedInterval.waypointIndex = waypoint;
        data.selectedInterval.selected = true;
    }
    if (hooks_.updateWpTideWindow) hooks_.updateWpTideWindow();
    UpdateSafeWindows();
}

void TTotalTideWin::ResetTideWindow() {
    model_.data.selectedInterval = TTSafeInterval{};
    if (hooks_.updateWpTideWindow) hooks_.updateWpTideWindow();
    if (model_.page == TTPage::Safe) UpdateSafeWindows();
}

}  // namespace tides
