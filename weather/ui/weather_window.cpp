#include "weather/ui/weather_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QGridLayout>
#include <algorithm>
#include <cmath>

#include "platform/geodesy/geodesy.h"
#include "platform/weatherservice/weather_classes.h"
#include "weather/forecast_list.h"
#include "weather/route_points.h"
#include "weather/ui/alarm_editor_page.h"
#include "weather/ui/graph_control.h"
#include "weather/time_line.h"
#include "weather/ui/time_series_provider.h"
#include "weather/weather_manager2.h"

namespace weather {

namespace ws = weatherservice;

namespace {

QString TimeText(double ole) { return OleToDateTime(ole).toString("dd/MM/yyyy hh:mm 'UTC'"); }

std::string ShortDate(double ole) {
    return QLocale::system().toString(OleToDateTime(ole).date(), QLocale::ShortFormat).toStdString();
}

// Background and text of a row by the forecast's age (day colours).
QColor AgeBackground(ForecastAge age) {
    switch (age) {
        case ForecastAge::Current: return QColor(255, 255, 255);
        case ForecastAge::Older: return QColor(255, 240, 190);
        case ForecastAge::Expired: return QColor(255, 200, 200);
    }
    return QColor(255, 255, 255);
}

}  // namespace

WeatherWindow::WeatherWindow(WeatherManager2& manager, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), manager_(manager), hooks_(std::move(hooks)) {
    setObjectName("WeatherDlg2");
    setWindowTitle("Weather");
    resize(760, 420);
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    forecasts_ = new QTableWidget(0, 3, this);
    forecasts_->setObjectName("WDLsgrFiles");
    forecasts_->setHorizontalHeaderLabels({"Start Date", "Days", "Forecast Model"});
    forecasts_->verticalHeader()->hide();
    forecasts_->setSelectionBehavior(QAbstractItemView::SelectRows);
    forecasts_->setSelectionMode(QAbstractItemView::SingleSelection);
    forecasts_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    forecasts_->setColumnWidth(0, 92);
    forecasts_->setColumnWidth(1, 65);
    forecasts_->horizontalHeader()->setStretchLastSection(true);
    noFiles_ = new QLabel("No Weather Forecast Files have been downloaded", this);
    noFiles_->setWordWrap(true);
    left->addWidget(new QLabel("Downloaded forecasts", this));
    left->addWidget(forecasts_);
    left->addWidget(noFiles_);
    auto* fileButtons = new QGridLayout;
    auto button = [this, fileButtons](const char* text, const char* name, int row, int column) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        fileButtons->addWidget(b, row, column);
        return b;
    };
    load_ = button("Load", "WDLbtnLoad", 0, 0);
    QPushButton* import = button("Import", "WDLbtnImport", 0, 1);
    delete_ = button("Delete", "WDLbtnDelete", 0, 2);
    deleteOld_ = button("Delete Old Files", "WDLbtnDelOld", 1, 0);
    selectedDetails_ = button("Details", "WDLbtnSelInfo", 1, 1);
    currentDetails_ = button("Current Details", "WDLbtnCurInfo", 1, 2);
    left->addLayout(fileButtons);
    details_ = new QGroupBox(this);
    details_->setObjectName("TabDataDetails");
    detailsText_ = new QLabel(details_);
    detailsText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(details_))->addWidget(detailsText_);
    details_->hide();
    left->addWidget(details_);
    connect(import, &QPushButton::clicked, this, [this] { Import(); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(deleteOld_, &QPushButton::clicked, this, [this] { DeleteOld(); });
    connect(selectedDetails_, &QPushButton::clicked, this, [this] { ShowDetails(false); });
    connect(currentDetails_, &QPushButton::clicked, this, [this] { ShowDetails(true); });
    connect(forecasts_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { SelectForecast(row + 1); });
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
    alarmsButton_ = new QPushButton("Alarms", this);
    alarmsButton_->setObjectName("sbtAlarms");
    alarmsButton_->setCheckable(true);
    left->addWidget(alarmsButton_);
    graphPage_ = new QWidget(this);
    auto* right = new QVBoxLayout(graphPage_);
    right->setContentsMargins(0, 0, 0, 0);
    auto* line = new QHBoxLayout;
    timeLine_ = new QSlider(Qt::Horizontal, graphPage_);
    timeLine_->setObjectName("tbTime");
    timeLabel_ = new QLabel(graphPage_);
    line->addWidget(timeLine_, 1);
    line->addWidget(timeLabel_);
    right->addLayout(line);
    graphType_ = new QComboBox(graphPage_);
    graphType_->setObjectName("cmbGraphType");
    graphType_->addItems({"Map Center", "Vessel Pos", "Cursor Pos", "Route 1", "Route 2"});
    line->addWidget(graphType_);
    connect(graphType_, &QComboBox::activated, this, [this] { GraphTypeChanged(); });
    graph_ = new WeatherGraph(graphPage_);
    right->addWidget(graph_, 1);
    alarms_ = new AlarmEditorPage(manager_, [this] {
        if (hooks_.overlayChanged) hooks_.overlayChanged();
    }, this);
    rightPages_ = new QStackedWidget(this);
    rightPages_->addWidget(graphPage_);
    rightPages_->addWidget(alarms_);
    top->addWidget(rightPages_, 1);
    connect(alarmsButton_, &QPushButton::toggled, this, [this](bool on) { ShowAlarms(on); });
    provider_ = std::make_shared<TimeSeriesProviderFixedPoint>();
    routeProvider_ = std::make_shared<TimeSeriesProviderArray>();
    auto units = std::make_shared<UnitConverter>();
    units->SetUnit(5, "hPa");
    units->SetUnit(15, "kt");
    graph_->SetUnitConverter(units);

    connect(load_, &QPushButton::clicked, this, [this] { LoadSelected(); });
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
    const bool loadedListed = std::any_of(files_.begin(), files_.end(), [this](const weatherdl::WeatherFileInfo& f) {
        return (!manager_.WeatherFileName().empty() && f.fileName == manager_.WeatherFileName()) ||
               (!manager_.CycloneFileName().empty() && f.fileName == manager_.CycloneFileName());
    });
    currentDetails_->setEnabled(manager_.IsDataLoaded() && loadedListed);
    const bool any = !files_.empty();
    forecasts_->setVisible(any);
    noFiles_->setVisible(!any);
    for (QPushButton* b : {delete_, load_, selectedDetails_, deleteOld_}) b->setEnabled(any);
    const QSignalBlocker block(forecasts_);
    forecasts_->setRowCount(static_cast<int>(files_.size()));
    const double now = DateTimeToOle(QDateTime::currentDateTimeUtc());
    for (int r = 0; r < static_cast<int>(files_.size()); ++r) {
        const weatherdl::WeatherFileInfo& f = files_[static_cast<size_t>(r)];
        const ForecastAge age = AgeOf(f, now);
        QColor background = AgeBackground(age);
        if (r % 2 == 1) background = QColor(std::max(0, background.red() - 13), std::max(0, background.green() - 13),
                                            std::max(0, background.blue() - 13));
        const QString texts[3] = {QString::fromStdString(ShortDate(ForecastShownStart(f))), QString::number(f.period),
                                  QString::fromStdString(f.name)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setBackground(background);
            item->setData(Qt::UserRole, static_cast<int>(age));
            forecasts_->setItem(r, c, item);
        }
    }
    if (any) {
        forecasts_->setCurrentCell(0, 0);
        SelectForecast(1);
    }
}

void WeatherWindow::SelectForecast(int row) {
    if (row < 1 || row > static_cast<int>(files_.size())) return;
    ShowArea(files_[static_cast<size_t>(row - 1)]);
}

void WeatherWindow::ShowArea(const weatherdl::WeatherFileInfo& f) {
    if (hooks_.showArea) hooks_.showArea(true, f.west, f.south, f.east, f.north);
    if (hooks_.overlayChanged) hooks_.overlayChanged();
}

void WeatherWindow::LoadSelected() {
    const int row = forecasts_->currentRow();
    if (row < 0 || row >= static_cast<int>(files_.size())) return;
    const std::string& path = files_[static_cast<size_t>(row)].fileName;
    if (path.empty()) return;
    if (path == manager_.WeatherFileName() && manager_.IsDataLoaded()) {
        status_->setText("This weather data is already loaded.");
        return;
    }
    Load(path);
}

bool WeatherWindow::Confirm(const std::string& caption, const std::string& text) {
    if (hooks_.confirm) return hooks_.confirm(caption, text);
    return QMessageBox::question(this, QString::fromStdString(caption), QString::fromStdString(text)) ==
           QMessageBox::Yes;
}

void WeatherWindow::Import() {
    std::string path;
    if (hooks_.chooseImportFile) {
        path = hooks_.chooseImportFile();
    } else {
        path = QFileDialog::getOpenFileName(this, "Select weather data file",
                                            QString::fromStdString(hooks_.weatherFolder.string()),
                                            "Weather Data (*.grb *.xml)")
                   .toStdString();
    }
    if (path.empty()) return;
    switch (ImportKindOf(path)) {
        case ImportKind::Forecast: Load(path); return;  // loaded where it lies; the catalogue stays as it is
        case ImportKind::Cyclones:
            details_->hide();
            manager_.LoadCycloneFile(path);
            status_->setText(QString::fromStdString(manager_.GetCycloneLoadMessage()));
            RefreshWindow();
            if (hooks_.overlayChanged) hooks_.overlayChanged();
            return;
        case ImportKind::Refused:
            details_->hide();
            status_->setText("The specified file did not have a .grb or .xml extention.");
            return;
    }
}

void WeatherWindow::DeleteSelected() {
    const int row = forecasts_->currentRow();
    if (row < 0 || row >= static_cast<int>(files_.size()) || !hooks_.deleteForecast) return;
    if (!Confirm("Delete weather file?", "Are you sure you want to delete the selected weather forecast?")) return;
    std::string error;
    if (!hooks_.deleteForecast(row, &error)) {
        status_->setText(QString::fromStdString(error));
        return;
    }
    FillForecastList();
}

void WeatherWindow::DeleteOld() {
    if (!hooks_.deleteOldForecasts) return;
    if (!Confirm("WARNING", "This action will delete all weather forecasts older than 14 days!\nAre you sure you want to do this?"))
        return;
    int deleted = 0;
    std::string error;
    if (!hooks_.deleteOldForecasts(14.0, &deleted, &error)) {
        status_->setText(QString::fromStdString(error));
        return;
    }
    if (deleted > 0) {
        FillForecastList();
        status_->setText(QString("%1 weather forecasts were deleted.").arg(deleted));
    } else {
        status_->setText("No weather forecasts were deleted.");
    }
}

void WeatherWindow::ShowDetails(bool current) {
    const weatherdl::WeatherFileInfo *forecast = nullptr, *cyclones = nullptr;
    if (current) {
        for (const weatherdl::WeatherFileInfo& f : files_) {
            if (!forecast && !manager_.WeatherFileName().empty() && f.fileName == manager_.WeatherFileName()) forecast = &f;
            if (!cyclones && !manager_.CycloneFileName().empty() && f.fileName == manager_.CycloneFileName()) cyclones = &f;
        }
    } else {
        const int row = forecasts_->currentRow();
        if (row < 0 || row >= static_cast<int>(files_.size())) return;
        forecast = &files_[static_cast<size_t>(row)];
    }
    const ForecastDetails d = DetailsFor(forecast, cyclones, current, ShortDate);
    details_->setTitle(QString::fromStdString(d.caption));
    QString text;
    for (const auto& [caption, value] : d.lines)
        text += QString::fromStdString(caption) + "  " + QString::fromStdString(value) + "\n";
    text += (d.lines.empty() ? "" : "Parameters:  ") + QString::fromStdString(d.parameters);
    detailsText_->setText(text);
    details_->show();
    if (d.area) ShowArea(*forecast);
}

bool WeatherWindow::Load(const std::string& path) {
    // The end is posted to this window, the one way back from the thread.
    if (!manager_.StartLoad(path, [this] { emit loadEnded(); })) return false;
    details_->hide();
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
    if (!manager_.IsDataLoaded()) {
        graph_->SetDataProvider(nullptr);
        return;
    }
    graph_->SetTimeSeriesEnabled(ws::kClassPressure, ws::kMetricPressure, true);
    graph_->SetTimeSeriesEnabled(ws::kClassWind, ws::kMetricSpeed, true);
    graph_->SetTimeSeriesEnabled(15, 38, true);
    RefreshRoutePoints();
    GraphTypeChanged();
    graph_->SetCurrentTime(manager_.GetCurrentTimeValue());
}

void WeatherWindow::ShowGraphAtPosition(double lat, double lon) {
    const ws::WeatherDatabase* db = manager_.GetWeatherInterface();
    if (!db || !manager_.IsDataLoaded()) return;
    provider_->SetConditions(manager_.GetAlarmExpression());
    provider_->SetPosition(*db, lat, lon);
    graph_->SetDataProvider(provider_);
}

void WeatherWindow::RefreshRoutePoints() {
    double from = 0, to = 0;
    if (!manager_.IsDataLoaded() || manager_.GetFirstTime(&from) != S_OK || manager_.GetLastTime(&to) != S_OK) return;
    to = std::min(to, from + 10.0);
    // The routes sail from now.
    const double departure = DateTimeToOle(QDateTime::currentDateTimeUtc());
    for (int r : {1, 2}) {
        std::vector<TWRoutePoint>& points = r == 1 ? route1_ : route2_;
        const R_typ* route = hooks_.route ? hooks_.route(r) : nullptr;
        if (!route || ComputeWeatherRoutePoints(*route, departure, from, to, &points) <= 0) points.clear();
        if (!points.empty()) manager_.CheckRouteAlarms(&points);
    }
}

void WeatherWindow::GraphTypeChanged() {
    const int old = graphTypeShown_;
    const int type = graphType_->currentIndex();
    graphTypeShown_ = type;
    if (!manager_.IsDataLoaded()) return;
    // The fixed fall-back position, then what is known.
    GeoPoint at{deg2nrm(10.52441667), deg2nrm(59.02663333)};
    if (type == kMapCentre || type == kVesselPos) {
        if (type == kMapCentre) {
            double lat = 0, lon = 0;
            if (hooks_.centre && hooks_.centre(&lat, &lon)) at = GeoPoint{deg2nrm(lon), deg2nrm(lat)};
        } else {
            manager_.GetOwnShipPosition(&at);
        }
        ShowGraphAtPosition(nrm2deg(at.lat), nrm2deg(at.lon));
        return;
    }
    if (type == kCursorPos) return;  // the chart's mouse moves the graph
    std::vector<TWRoutePoint>& points = type == kRoute1 ? route1_ : route2_;
    if (points.empty()) RefreshRoutePoints();
    std::vector<TWAttribute> attributes;
    std::vector<std::vector<s_TimeSeriesPoint>> series;
    bool made = !points.empty() && manager_.GetRouteTimeSeries(&points, &attributes, &series, true) == S_OK;
    if (made) {
        routeProvider_->Clear();
        for (size_t i = 0; i < attributes.size() && i < series.size(); ++i)
            if (!series[i].empty()) routeProvider_->AddTimeSeries(attributes[i].paramClass, attributes[i].metric, series[i]);
        std::vector<s_TimeSeriesPoint> alarms;
        for (const TWRoutePoint& p : points) alarms.push_back({p.time, static_cast<double>(p.alarmState)});
        routeProvider_->AddTimeSeries(15, 38, std::move(alarms));
        made = graph_->SetDataProvider(routeProvider_);
    }
    if (made) return;
    // No route graph: back to the position shown before.
    graphType_->setCurrentIndex(old > kCursorPos ? kMapCentre : old);
    GraphTypeChanged();
}

void WeatherWindow::ShowAlarms(bool shown) {
    if (alarmsButton_->isChecked() != shown) {
        const QSignalBlocker block(alarmsButton_);
        alarmsButton_->setChecked(shown);
    }
    if (shown) {
        alarms_->Enter();
        rightPages_->setCurrentWidget(alarms_);
    } else if (rightPages_->currentWidget() == alarms_) {
        alarms_->Leave();
        rightPages_->setCurrentWidget(graphPage_);
        RefreshGraph();
    }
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
