#include "weather/ui/weather_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "platform/weatherservice/weather_classes.h"
#include "weather/ui/graph_control.h"
#include "weather/time_line.h"
#include "weather/ui/time_series_provider.h"
#include "weather/weather_manager2.h"

namespace weather {

namespace ws = weatherservice;

namespace {

QString TimeText(double ole) { return OleToDateTime(ole).toString("dd/MM/yyyy hh:mm 'UTC'"); }

}  // namespace

WeatherWindow::WeatherWindow(WeatherManager2& manager, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), manager_(manager), hooks_(std::move(hooks)) {
    setObjectName("WeatherDlg2");
    setWindowTitle("Weather");
    resize(760, 420);
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    forecasts_ = new QListWidget(this);
    forecasts_->setObjectName("WDLgrdFiles");
    left->addWidget(new QLabel("Downloaded forecasts", this));
    left->addWidget(forecasts_);
    load_ = new QPushButton("Load", this);
    load_->setObjectName("WDLbtnLoad");
    left->addWidget(load_);
    const char* names[] = {"Pressure", "Wind", "Total Waves", "Alarm Zone"};
    for (int i = 0; i < 4; ++i) {
        choices_[i] = new QCheckBox(names[i], this);
        left->addWidget(choices_[i]);
        connect(choices_[i], &QCheckBox::toggled, this, [this] {
            if (!filling_) ApplyChoices();
        });
    }
    status_ = new QLabel(this);
    status_->setObjectName("pnMessage");
    status_->setWordWrap(true);
    left->addWidget(status_);
    top->addLayout(left);
    auto* right = new QVBoxLayout;
    auto* line = new QHBoxLayout;
    timeLine_ = new QSlider(Qt::Horizontal, this);
    timeLine_->setObjectName("tbTime");
    timeLabel_ = new QLabel(this);
    line->addWidget(timeLine_, 1);
    line->addWidget(timeLabel_);
    right->addLayout(line);
    graph_ = new WeatherGraph(this);
    right->addWidget(graph_, 1);
    top->addLayout(right, 1);
    provider_ = std::make_shared<TimeSeriesProviderFixedPoint>();
    auto units = std::make_shared<UnitConverter>();
    units->SetUnit(5, "hPa");
    units->SetUnit(15, "kt");
    graph_->SetUnitConverter(units);

    connect(load_, &QPushButton::clicked, this, [this] {
        const int row = forecasts_->currentRow();
        if (row >= 0 && row < static_cast<int>(files_.size())) Load(files_[static_cast<size_t>(row)].fileName);
    });
    connect(timeLine_, &QSlider::valueChanged, this, [this](int step) {
        if (!filling_) SetTimeStep(step);
    });
    connect(this, &WeatherWindow::loadEnded, this, &WeatherWindow::LoadEnded, Qt::QueuedConnection);
}

WeatherWindow::~WeatherWindow() { manager_.WaitForLoad(); }

QCheckBox* WeatherWindow::choice(int index) const { return index >= 0 && index < 4 ? choices_[index] : nullptr; }

QString WeatherWindow::StatusText() const { return status_->text(); }

void WeatherWindow::FillForecastList() {
    files_ = hooks_.forecasts ? hooks_.forecasts() : std::vector<weatherdl::WeatherFileInfo>{};
    forecasts_->clear();
    for (const auto& f : files_)
        forecasts_->addItem(QString::fromStdString(f.name.empty() ? f.fileName : f.name + "  " + f.description));
    load_->setEnabled(!files_.empty());
}

bool WeatherWindow::Load(const std::string& path) {
    // The end is posted to this window, the one way back from the thread.
    if (!manager_.StartLoad(path, [this] { emit loadEnded(); })) return false;
    status_->setText("\n\n\nLoading weather data file...");
    load_->setEnabled(false);
    if (hooks_.overlayChanged) hooks_.overlayChanged();
    return true;
}

void WeatherWindow::LoadEnded() {
    manager_.TakeOverLoad();
    load_->setEnabled(!files_.empty());
    QString text = QString::fromStdString(manager_.GetWeatherLoadMessage());
    manager_.ClearLoadMessages();
    if (!manager_.GetAlarmCondition().TakeSetsSwitchedOff())
        text += (text.isEmpty() ? "" : "\n") +
                QString("Current weather data lacks parameters set in active alarm conditions. Review alarm settings.");
    status_->setText(text);
    if (manager_.IsDataLoaded() && isVisible()) manager_.Show();
    RefreshWindow();
    if (hooks_.overlayChanged) hooks_.overlayChanged();
}

void WeatherWindow::RefreshWindow() {
    filling_ = true;
    const TimeLineState line = TimeLineFor(manager_, DateTimeToOle(QDateTime::currentDateTimeUtc()));
    timeLine_->setEnabled(line.trackBar);
    timeLine_->setRange(0, line.maximum);
    timeLine_->setValue(line.position);
    if (line.labels) timeLabel_->setText(TimeText(manager_.GetCurrentTimeValue()));
    else timeLabel_->clear();
    const int32_t classes[] = {ws::kClassPressure, ws::kClassWind, ws::kClassTotalWaves, ws::kClassAlarmZone};
    for (int i = 0; i < 4; ++i) choices_[i]->setChecked(manager_.GetClassActive(classes[i]) != 0);
    filling_ = false;
    RefreshGraph();
}

void WeatherWindow::SetTimeStep(int step) {
    if (!TrackBarTime(manager_, step)) return;
    const double time = manager_.GetCurrentTimeValue();
    timeLabel_->setText(TimeText(time));
    graph_->SetCurrentTime(time);
    if (hooks_.overlayChanged) hooks_.overlayChanged();
}

void WeatherWindow::ApplyChoices() {
    // Pressure as lines and fill, wind as arrows, waves as fill, the zone filled.
    const struct {
        int32_t cls, metrics, symbol;
    } looks[] = {{ws::kClassPressure, 2 | 4, 1}, {ws::kClassWind, 1, 2}, {ws::kClassTotalWaves, 4, 2}, {ws::kClassAlarmZone, 4, 2}};
    for (int i = 0; i < 4; ++i) {
        manager_.SetClassActive(looks[i].cls, choices_[i]->isChecked() ? 1 : 0);
        int32_t metrics = 0;
        manager_.GetClassMetrics(looks[i].cls, &metrics);
        if (metrics == 0) manager_.SetClassMetrics(looks[i].cls, looks[i].metrics);
        if (looks[i].cls == ws::kClassWind) manager_.SetClassPointSymbol(looks[i].cls, looks[i].symbol);
    }
    manager_.BuildDrawParams();
    manager_.UpdateAlarmExpression(true);
    if (hooks_.overlayChanged) hooks_.overlayChanged();
}

void WeatherWindow::RefreshGraph() {
    const ws::WeatherDatabase* db = manager_.GetWeatherInterface();
    double lat = 0, lon = 0;
    if (!db || !manager_.IsDataLoaded() || !hooks_.centre || !hooks_.centre(&lat, &lon)) {
        graph_->SetDataProvider(nullptr);
        return;
    }
    provider_->SetPosition(*db, lat, lon);
    provider_->SetConditions(manager_.GetAlarmExpression());
    graph_->SetDataProvider(provider_);
    graph_->SetTimeSeriesEnabled(ws::kClassPressure, ws::kMetricPressure, true);
    graph_->SetTimeSeriesEnabled(ws::kClassWind, ws::kMetricSpeed, true);
    graph_->SetCurrentTime(manager_.GetCurrentTimeValue());
}

void WeatherWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FillForecastList();
    if (manager_.IsDataLoaded()) manager_.Show();
    RefreshWindow();
    if (hooks_.overlayChanged) hooks_.overlayChanged();
}

void WeatherWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    manager_.Hide();
    manager_.GetAlarmCondition().Save();
    if (hooks_.overlayChanged) hooks_.overlayChanged();
}

}  // namespace weather
