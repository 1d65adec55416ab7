#include "weather/ui/weather_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "weather/time_line.h"
#include "weather/ui/alarm_editor_page.h"
#include "weather/ui/graph_control.h"
#include "weather/ui/time_series_provider.h"
#include "weather/weather_manager2.h"
#include "weather/window_messages.h"

namespace weather {

namespace {

constexpr int kBaseWidth = 481, kBaseHeight = 255, kLeftWidth = 465;

QString TimeText(double ole) { return OleToDateTime(ole).toString("dd/MM/yyyy hh:mm 'UTC'"); }

}  // namespace

WeatherWindow::WeatherWindow(WeatherManager2& manager, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), manager_(manager), hooks_(std::move(hooks)) {
    setObjectName("WeatherDlg2");
    setWindowTitle("Weather");
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    left_ = new QStackedWidget(this);
    left_->setObjectName("PageControlLeft");
    left_->setFixedWidth(kLeftWidth);
    mainSheet_ = MakeMainSheet();
    messageSheet_ = MakeMessageSheet();
    left_->addWidget(mainSheet_);
    left_->addWidget(messageSheet_);
    top->addWidget(left_);
    client_ = new QStackedWidget(this);
    client_->setObjectName("PageControlClient");
    pages_[kAlarmsPage] = alarms_ = new AlarmEditorPage(manager_, [this] {
        RefreshRoutePoints();
        OverlayChanged();
    }, client_);
    alarms_->setObjectName("TabSheetAlarms");
    pages_[kGraphPage] = MakeGraphPage();
    pages_[kUnitsPage] = MakeUnitsPage();
    pages_[kLegendPage] = MakeLegendPage();
    pages_[kDataPage] = MakeDataPage();
    for (QWidget* page : pages_) client_->addWidget(page);
    client_->hide();
    top->addWidget(client_, 1);
    connect(this, &WeatherWindow::loadEnded, this, &WeatherWindow::LoadEnded, Qt::QueuedConnection);
    resize(kBaseWidth, kBaseHeight);
}

WeatherWindow::~WeatherWindow() { manager_.WaitForLoad(); }

QWidget* WeatherWindow::MakeMainSheet() {
    auto* sheet = new QWidget(left_);
    sheet->setObjectName("TabSheetLeftMain");
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    auto* timePanel = new QWidget(sheet);
    timePanel->setObjectName("PanelTimeControl");
    auto* time = new QVBoxLayout(timePanel);
    time->setContentsMargins(0, 0, 0, 0);
    auto* steps = new QHBoxLayout;
    const struct {
        const char* caption;
        const char* name;
        TimeStep step;
    } stepButtons[] = {{"<<", "WtbBackDay", TimeStep::BackDay},
                       {"<", "WtbBack", TimeStep::Back},
                       {"Now", "WtbNow", TimeStep::Now},
                       {">", "WtbForward", TimeStep::Forward},
                       {">>", "WtbForwardDay", TimeStep::ForwardDay}};
    for (size_t i = 0; i < timeStepButtons_.size(); ++i) {
        auto* b = new QPushButton(stepButtons[i].caption, timePanel);
        b->setObjectName(stepButtons[i].name);
        const TimeStep step = stepButtons[i].step;
        connect(b, &QPushButton::clicked, this, [this, step] {
            if (StepTime(manager_, step, DateTimeToOle(QDateTime::currentDateTimeUtc()))) {
                RefreshTimeLine();
                graph_->SetCurrentTime(manager_.GetCurrentTimeValue());
                OverlayChanged();
            }
        });
        timeStepButtons_[i] = b;
        steps->addWidget(b);
    }
    time->addLayout(steps);
    timeLine_ = new QSlider(Qt::Horizontal, timePanel);
    timeLine_->setObjectName("WtbTime");
    time->addWidget(timeLine_);
    timeLabel_ = new QLabel(timePanel);
    timeLabel_->setObjectName("WlblTime");
    timeLabel_->setAlignment(Qt::AlignCenter);
    time->addWidget(timeLabel_);
    connect(timeLine_, &QSlider::valueChanged, this, [this](int step) {
        if (!updatingControls_) SetTimeStep(step);
    });
    column->addWidget(timePanel);
    visibility_ = new QStackedWidget(sheet);
    visibility_->setObjectName("PageControlVisibility");
    visibility_->addWidget(MakeEasyView());
    visibility_->addWidget(MakeCustomView());
    column->addWidget(visibility_, 1);
    column->addWidget(MakeOptions());
    return sheet;
}

QWidget* WeatherWindow::MakeMessageSheet() {
    auto* sheet = new QWidget(left_);
    sheet->setObjectName("TabSheetMessage");
    auto* column = new QVBoxLayout(sheet);
    message_ = new QLabel(sheet);
    message_->setObjectName("StaticTextMessage");
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    column->addWidget(message_, 1);
    messageButtons_ = new QWidget(sheet);
    messageButtons_->setObjectName("PanelMessageButtons");
    auto* row = new QHBoxLayout(messageButtons_);
    auto* ok = new QPushButton("OK", messageButtons_);
    ok->setObjectName("btnMessageOk");
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    connect(ok, &QPushButton::clicked, this, [this] { left_->setCurrentWidget(mainSheet_); });
    column->addWidget(messageButtons_);
    return sheet;
}

QWidget* WeatherWindow::MakeOptions() {
    auto* panel = new QWidget(mainSheet_);
    panel->setObjectName("PanelOptions");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        Page page;
        const char* caption;
        const char* name;
    } buttons[] = {{kAlarmsPage, "Alarms", "sbtAlarms"},
                   {kGraphPage, "Timeline", "sbtTimeline"},
                   {kUnitsPage, "Units", "sbtUnits"},
                   {kLegendPage, "?", "sbtLegend"},
                   {kDataPage, "Data", "sbtData"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, panel);
        button->setObjectName(b.name);
        button->setCheckable(true);
        button->setMaximumWidth(64);
        const Page page = b.page;
        connect(button, &QPushButton::toggled, this, [this, page](bool down) { PageButtonToggled(page, down); });
        pageButtons_[page] = button;
        row->addWidget(button);
    }
    cursorInfoLabel_ = new QLabel("Cursor Info", panel);
    cursorInfoLabel_->setObjectName("lblCursorInfo");
    row->addWidget(cursorInfoLabel_);
    cursorInfo_ = new QComboBox(panel);
    cursorInfo_->setObjectName("cmbCursorInfo");
    cursorInfo_->addItems({"None", "Cyclone", "Visible", "All", "Detailed"});
    cursorInfo_->setCurrentIndex(1);
    connect(cursorInfo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        cursorInfoMode_ = index;
        OverlayChanged();
    });
    row->addWidget(cursorInfo_);
    viewMode_ = new QPushButton(easyModeCaption_, panel);
    viewMode_->setObjectName("btnViewMode");
    connect(viewMode_, &QPushButton::clicked, this, [this] { ToggleViewMode(); });
    row->addWidget(viewMode_);
    return panel;
}

void WeatherWindow::OverlayChanged() {
    if (hooks_.overlayChanged) hooks_.overlayChanged();
}

// ---- message sheet ---------------------------------------------------------------------------

void WeatherWindow::ShowStatusText(const QString& text) {
    messageButtons_->hide();
    SizeFor(kNoPage);
    message_->setText(text);
    left_->setCurrentWidget(messageSheet_);
    repaint();
}

void WeatherWindow::ShowMessageText(const QString& text) {
    messageButtons_->show();
    message_->setText(text);
    left_->setCurrentWidget(messageSheet_);
}

void WeatherWindow::ShowMainPage() {
    left_->setCurrentWidget(mainSheet_);
    messageButtons_->show();
}

bool WeatherWindow::MessageShown() const { return left_->currentWidget() == messageSheet_; }

QString WeatherWindow::StatusText() const { return MessageShown() ? message_->text() : QString(); }

// ---- pages -----------------------------------------------------------------------------------

void WeatherWindow::SizeFor(Page page) {
    QSize size(kBaseWidth, kBaseHeight);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    switch (page) {
        case kLegendPage: size = {954, 255}; break;
        case kUnitsPage: size = {847, 255}; break;
        case kAlarmsPage: size = {std::min(1127, area.width()), 255}; break;
        case kGraphPage: size = {area.width(), 308}; break;
        case kDataPage: size = {1080, 308}; break;
        default: break;
    }
    client_->setVisible(page != kNoPage);
    resize(size);
    // Along the bottom edge of the screen.
    const int frame = frameGeometry().height() - geometry().height();
    move(area.left() + std::max(0, std::min(x() - area.left(), area.width() - size.width())),
         area.bottom() + 1 - size.height() - frame);
}

void WeatherWindow::AreaOff() {
    if (areaSelecting_) SetAreaSelectMode(false);
    if (hooks_.showArea) hooks_.showArea(false, 0, 0, 0, 0);
    OverlayChanged();
}

void WeatherWindow::ChartDrawingsOff() {
    AreaOff();
    if (hooks_.showCoverage) hooks_.showCoverage(false, {});
}

void WeatherWindow::PageButtonToggled(Page page, bool down) {
    if (updatingControls_) return;
    if (!down) {
        if (page_ == page) ClosePage();
        return;
    }
    // One group: the page open before gives way without its closing steps,
    // except what must be kept (the alarm conditions are written).
    {
        const bool was = updatingControls_;
        updatingControls_ = true;
        for (int p = 0; p < kPageCount; ++p)
            if (p != page) pageButtons_[p]->setChecked(false);
        updatingControls_ = was;
    }
    if (page_ == kAlarmsPage) alarms_->Leave();
    OpenPage(page);
}

void WeatherWindow::OpenPage(Page page) {
    if (page == kNoPage) {
        ClosePage();
        return;
    }
    if (page == kGraphPage && !manager_.IsDataLoaded()) {
        const QSignalBlocker block(pageButtons_[page]);
        pageButtons_[page]->setChecked(false);
        return;
    }
    {
        const bool was = updatingControls_;
        updatingControls_ = true;
        for (int p = 0; p < kPageCount; ++p) pageButtons_[p]->setChecked(p == page);
        updatingControls_ = was;
    }
    if (page_ == kAlarmsPage && page != kAlarmsPage) alarms_->Leave();
    if (page_ == kDataPage && page != kDataPage) dlTimer_->stop();
    routeTime_->hide();
    FollowDepartures(false);
    AreaOff();
    page_ = page;
    client_->setCurrentWidget(pages_[page]);
    SizeFor(page);
    switch (page) {
        case kAlarmsPage: alarms_->Enter(); break;
        case kGraphPage: OpenGraphPage(); break;
        case kUnitsPage: FillUnitsPage(); break;
        case kDataPage: OpenDataPage(); break;
        case kLegendPage: MakeLegendPage(); break;
        default: break;
    }
}

void WeatherWindow::ClosePage() {
    if (page_ == kNoPage) return;
    if (page_ == kAlarmsPage) alarms_->Leave();
    // A request under way polls again when the data page opens.
    if (page_ == kDataPage) dlTimer_->stop();
    if (page_ == kDataPage || page_ == kGraphPage) AreaOff();
    if (page_ == kDataPage && hooks_.showCoverage) hooks_.showCoverage(false, {});
    routeTime_->hide();
    FollowDepartures(false);
    left_->show();  // after a full-window graph
    page_ = kNoPage;
    {
        const bool was = updatingControls_;
        updatingControls_ = true;
        for (QPushButton* b : pageButtons_) b->setChecked(false);
        updatingControls_ = was;
    }
    SizeFor(kNoPage);
    if (timeLine_->isEnabled()) timeLine_->setFocus();
}

// ---- refresh ---------------------------------------------------------------------------------

void WeatherWindow::EnableDisplayControls(bool enabled) {
    viewMode_->setEnabled(enabled);
    cursorInfoLabel_->setEnabled(enabled);
    cursorInfo_->setEnabled(enabled);
    pageButtons_[kGraphPage]->setEnabled(enabled);
    if (!enabled)
        for (QPushButton* b : easyButtons_) b->setEnabled(false);
}

void WeatherWindow::RefreshWindow() {
    ClosePage();
    AreaOff();
    ShowMainPage();
    visibility_->setCurrentIndex(0);
    viewMode_->setText(easyModeCaption_);
    if (!manager_.IsInitialised()) {
        ShowStatusText("ERROR\n\nWeather components are not initalized");
        return;
    }
    pageButtons_[kDataPage]->setEnabled(!hooks_.downloadReady || hooks_.downloadReady());
    RefreshTimeLine();
    RefreshFacts facts;
    facts.dataLoaded = manager_.IsDataLoaded();
    facts.weatherMessage = manager_.GetWeatherLoadMessage();
    facts.cycloneMessage = manager_.GetCycloneLoadMessage();
    facts.downloadError = hooks_.takeDownloadError ? hooks_.takeDownloadError() : std::string();
    facts.noCyclones = manager_.TakeNoCyclonesFlag();
    if (facts.dataLoaded) facts.alarmSetsOk = manager_.GetAlarmCondition().TakeSetsSwitchedOff();
    const std::optional<std::string> text = RefreshMessage(facts);
    if (text) ShowMessageText(QString::fromStdString(*text));
    if (!facts.dataLoaded) {
        FillDisplayControls(true, true);
        EnableDisplayControls(false);
        return;
    }
    FillDisplayControls(true, true);
    if (timeLine_->isEnabled() && !MessageShown()) timeLine_->setFocus();
    EnableDisplayControls(true);
    manager_.ClearLoadMessages();
    if (!manager_.IsShown()) {
        RefreshRoutePoints();
        if (isVisible()) manager_.Show();
    }
    graph_->SetCurrentTime(manager_.GetCurrentTimeValue());
    OverlayChanged();
}

void WeatherWindow::RefreshTimeLine() {
    const bool was = updatingControls_;
    updatingControls_ = true;
    const TimeLineState line = TimeLineFor(manager_, DateTimeToOle(QDateTime::currentDateTimeUtc()));
    timeLine_->setEnabled(line.trackBar);
    timeLine_->setRange(0, line.maximum);
    timeLine_->setValue(line.position);
    timeStepButtons_[0]->setEnabled(line.stepsBack);
    timeStepButtons_[1]->setEnabled(line.stepsBack);
    timeStepButtons_[2]->setEnabled(line.now);
    timeStepButtons_[3]->setEnabled(line.stepsForward);
    timeStepButtons_[4]->setEnabled(line.stepsForward);
    if (line.labels) timeLabel_->setText(TimeText(manager_.GetCurrentTimeValue()));
    else timeLabel_->clear();
    updatingControls_ = was;
    if (manager_.IsDataLoaded()) MarkRouteTimes(manager_.GetCurrentTimeValue());
}

void WeatherWindow::SetTimeStep(int step) {
    if (!TrackBarTime(manager_, step)) return;
    const double time = manager_.GetCurrentTimeValue();
    timeLabel_->setText(TimeText(time));
    graph_->SetCurrentTime(time);
    MarkRouteTimes(time);
    OverlayChanged();
}

// ---- loading ---------------------------------------------------------------------------------

bool WeatherWindow::Load(const std::string& path) {
    // The end is posted to this window, the one way back from the thread.
    if (!manager_.StartLoad(path, [this] { emit loadEnded(); })) return false;
    details_->hide();
    ClosePage();
    ShowStatusText("\n\n\nLoading weather data file...");
    load_->setEnabled(false);
    OverlayChanged();
    return true;
}

void WeatherWindow::LoadEnded() {
    manager_.TakeOverLoad();
    load_->setEnabled(!files_.empty());
    if (!isVisible()) return;
    RefreshWindow();
    RefreshRoutePoints();
    if (!route1_.empty() || !route2_.empty()) OverlayChanged();
}

void WeatherWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RefreshWindow();
}

void WeatherWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ClosePage();
    AreaOff();
    if (manager_.IsShown()) manager_.Hide();
    FollowDepartures(false);
    if (hooks_.routePositionAtTime) hooks_.routePositionAtTime(0, 0);  // the markers go with the window
    OverlayChanged();
}

}  // namespace weather
