// The weather window's graph page: the graph at a position or along a
// route, and the value grid beside it.

#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

#include "platform/geodesy/geodesy.h"
#include "platform/weatherservice/weather_classes.h"
#include "weather/departure_pickers.h"
#include "weather/graph_rows.h"
#include "weather/route_points.h"
#include "weather/ui/graph_control.h"
#include "weather/ui/time_series_provider.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"

namespace weather {

namespace ws = weatherservice;

namespace {

constexpr double kNoValueAbove = 1.797693134862316e300;
// Where the graph looks when no chart centre or ship is known.
constexpr double kFallBackLat = 59.02663333, kFallBackLon = 10.52441667;

// The graph converter's unit name for a class's units code.
struct GraphUnit {
    int32_t paramClass;
    int32_t metric;
    std::vector<std::pair<int32_t, const char*>> names;
    const char* otherwise;
};

const std::vector<GraphUnit>& GraphUnits() {
    static const std::vector<GraphUnit> units = {
        {1, 5, {{1, "hPa"}}, "mmHg"},
        {3, 11, {{16, "kelvin"}, {8, "fahrenheit"}}, "celsius"},
        {4, 15, {{32, "kt"}, {64, "mph"}, {128, "m_s"}}, "beaufort"},
        {6, 18, {{8192, "inch"}}, "mm"},
        {8, 25, {{2048, "ft"}}, "m"},
        {14, 35, {{2048, "ft"}}, "m"},
    };
    return units;
}

}  // namespace

QWidget* WeatherWindow::MakeGraphPage() {
    auto* page = new QWidget(client_);
    page->setObjectName("TabSheetGraph");
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    graphType_ = new QComboBox(page);
    graphType_->setObjectName("cmbGraphType");
    graphType_->addItems({"Map Center", "Vessel Pos", "Cursor Pos", "Route 1", "Route 2"});
    connect(graphType_, &QComboBox::activated, this, [this] { GraphTypeChanged(); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(graphType_, 1);
    graphDays_ = new QSpinBox(page);
    graphDays_->setObjectName("WGudDays");
    graphDays_->setRange(1, 10);
    graphDays_->setValue(3);
    graphDays_->setSuffix(" d");
    connect(graphDays_, &QSpinBox::valueChanged, this, [this](int days) {
        if (manager_.IsDataLoaded()) SetGraphDays(days);
    });
    bar->addWidget(graphDays_);
    fullGraph_ = new QPushButton("Full", page);
    fullGraph_->setObjectName("sbtFullGraph");
    fullGraph_->setCheckable(true);
    connect(fullGraph_, &QPushButton::toggled, this, [this](bool full) {
        left_->setVisible(!full);
        SetGraphDays(graphDays_->value());
    });
    bar->addWidget(fullGraph_);
    left->addLayout(bar);
    grid_ = new QTableWidget(0, 3, page);
    grid_->setObjectName("sgParams");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(21);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setShowGrid(false);
    grid_->setFixedWidth(262);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (updatingControls_ || item->column() != 0 || !(item->flags() & Qt::ItemIsUserCheckable)) return;
        const size_t r = static_cast<size_t>(item->row());
        if (r < rows_.size() && rows_[r].checked != (item->checkState() == Qt::Checked)) ToggleGridRow(item->row());
    });
    left->addWidget(grid_, 1);
    row->addLayout(left);
    graph_ = new WeatherGraph(page);
    graph_->setObjectName("CMWGraph");
    connect(graph_, &WeatherGraph::mouseAction, this, [this](double time) { GraphCursorMoved(time); });
    row->addWidget(graph_, 1);
    provider_ = std::make_shared<TimeSeriesProviderFixedPoint>();
    routeProvider_ = std::make_shared<TimeSeriesProviderArray>();
    graph_->SetUnitConverter(std::make_shared<UnitConverter>());
    for (const auto& [c, m] : AllGraphSeries()) graph_->SetTimeSeriesEnabled(c, m, true);
    return page;
}

void WeatherWindow::OpenGraphPage() {
    if (!manager_.IsDataLoaded()) return;
    double lat = kFallBackLat, lon = kFallBackLon;
    if (hooks_.centre) hooks_.centre(&lat, &lon);
    ShowGraphAtPosition(lat, lon);
    BuildGraphRowsFromParams();
    FillParamGrid();
    graph_->SetCurrentTime(manager_.GetCurrentTimeValue());
    ApplyGraphUnits();
    ApplySeriesVisibility();
    {
        const QSignalBlocker block(fullGraph_);
        fullGraph_->setChecked(false);
        left_->show();
    }
    SetGraphDays(graphDays_->value());
    // The routes' times follow the departure pickers while the page shows.
    FollowDepartures(true);
    routeTime_->show();
    InitRouteDepartureTimes(true);
    RefreshRoutePoints();
    // A planned route is what the mariner most likely wants to see.
    const QSignalBlocker block(graphType_);
    if (graphTypeShown_ < kRoute1 && !route1_.empty()) graphType_->setCurrentIndex(kRoute1);
    else if (graphTypeShown_ < kRoute2 && !route2_.empty()) graphType_->setCurrentIndex(kRoute2);
    GraphTypeChanged();
}

void WeatherWindow::BuildGraphRowsFromParams() {
    if (!manager_.IsDataLoaded()) return;
    if (params_.empty() && manager_.GetParams(&params_) != S_OK) params_.clear();
    if (params_.empty()) return;
    rows_ = BuildGraphRows(params_, rows_, [this](int32_t cls) {
        int32_t units = 0;
        manager_.GetClassUnits(cls, &units);
        return TWAlarmCondition::GetUnitName(units, true);
    });
}

void WeatherWindow::FillParamGrid() {
    const bool was = updatingControls_;
    updatingControls_ = true;
    grid_->clearContents();
    if (rows_.empty()) {
        grid_->setRowCount(1);
        auto* none = new QTableWidgetItem("No Data!");
        none->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(0, 0, none);
        updatingControls_ = was;
        return;
    }
    grid_->setColumnWidth(0, 97);
    grid_->setColumnWidth(1, 50);
    grid_->setColumnWidth(2, 88);
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TWGraphParam& r = rows_[i];
        const int row = static_cast<int>(i);
        auto* caption = new QTableWidgetItem(QString::fromStdString(r.caption));
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        caption->setCheckState(r.checked ? Qt::Checked : Qt::Unchecked);
        const bool alarmRow = r.seriesCount == 1 && r.series[0].paramClass == ws::kClassAlarmZone;
        const QColor shade = palette().color(QPalette::Base).darker(110);
        if (alarmRow) caption->setForeground(QColor(255, 0, 0));
        grid_->setItem(row, 0, caption);
        // The legend samples of the row's curves, drawn by the graph.
        auto* legend = new QTableWidgetItem;
        if (r.seriesCount > 0) {
            QPixmap sample(40, 17);
            sample.fill(Qt::transparent);
            QPainter painter(&sample);
            const bool periods = PeriodsTicked(rows_);
            if (r.seriesCount == 1) {
                graph_->DrawLegend(r.series[0].paramClass, r.series[0].metric, QRect(0, 2, 40, 13), painter);
            } else {
                graph_->DrawLegend(r.series[1].paramClass, r.series[1].metric, QRect(0, 0, 10, 17), painter);
                if (r.seriesCount == 3 && periods) {
                    graph_->DrawLegend(r.series[0].paramClass, r.series[0].metric, QRect(15, 0, 25, 8), painter);
                    graph_->DrawLegend(r.series[2].paramClass, r.series[2].metric, QRect(15, 9, 25, 8), painter);
                } else {
                    graph_->DrawLegend(r.series[0].paramClass, r.series[0].metric, QRect(15, 0, 25, 17), painter);
                }
            }
            painter.end();
            legend->setData(Qt::DecorationRole, sample);
        }
        legend->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(row, 1, legend);
        auto* value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(row, 2, value);
        if (alarmRow)
            for (int c = 0; c < 3; ++c) grid_->item(row, c)->setBackground(shade);
    }
    updatingControls_ = was;
}

void WeatherWindow::ApplySeriesVisibility() {
    if (!manager_.IsDataLoaded()) return;
    for (const auto& [c, m] : AllGraphSeries()) graph_->SetTimeSeriesProperty(c, m, 0, false);
    for (const auto& [c, m] : VisibleGraphSeries(rows_)) graph_->SetTimeSeriesProperty(c, m, 0, true);
    graph_->update();
}

void WeatherWindow::ApplyGraphUnits() {
    if (!manager_.IsDataLoaded()) return;
    auto converter = std::make_shared<UnitConverter>();
    for (const GraphUnit& u : GraphUnits()) {
        int32_t code = 0;
        manager_.GetClassUnits(u.paramClass, &code);
        const char* name = u.otherwise;
        for (const auto& [c, n] : u.names)
            if (c == code) name = n;
        converter->SetUnit(u.metric, name);
    }
    graph_->SetUnitConverter(converter);
}

void WeatherWindow::ToggleGridRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    TWGraphParam& r = rows_[static_cast<size_t>(row)];
    r.checked = !r.checked;
    if (QTableWidgetItem* item = grid_->item(row, 0); item && (item->checkState() == Qt::Checked) != r.checked) {
        const bool was = updatingControls_;
        updatingControls_ = true;
        item->setCheckState(r.checked ? Qt::Checked : Qt::Unchecked);
        updatingControls_ = was;
    }
    ApplySeriesVisibility();
    if (r.caption == kPeriodsRow) FillParamGrid();  // the wave samples split
    if (r.caption == kRelDirRow) {
        relativeDirections_ = r.checked;
        GraphTypeChanged();  // a route graph is made again
    }
}

void WeatherWindow::PutGridTexts(const std::vector<std::optional<std::string>>& texts, bool cursorColour) {
    cursorValuesShown_ = cursorColour;
    for (size_t i = 0; i < texts.size() && i < rows_.size(); ++i) {
        QTableWidgetItem* item = grid_->item(static_cast<int>(i), 2);
        if (!item || !texts[i]) continue;
        const QString text = QString::fromStdString(*texts[i]);
        item->setText(text);
        const bool alarmRow = rows_[i].series[0].paramClass == ws::kClassAlarmZone && rows_[i].seriesCount == 1;
        if (alarmRow && (text == "Alarm" || text == "Cyclone!")) item->setForeground(QColor(255, 0, 0));
        else item->setForeground(cursorColour ? QColor(0, 128, 0) : palette().color(QPalette::Text));
    }
}

void WeatherWindow::GraphCursorMoved(double time) {
    cursorValuesShown_ = false;
    if (time > kNoValueAbove) {
        for (int r = 0; r < grid_->rowCount(); ++r)
            if (QTableWidgetItem* item = grid_->item(r, 2)) item->setText("");
        return;
    }
    if (rows_.empty()) return;
    GraphReader reader;
    reader.valueUnderCursor = [this](int32_t c, int32_t m, double* v) { return graph_->GetValueUnderCursor(c, m, v); };
    reader.format = [this](int32_t c, int32_t m) { return graph_->GetTimeSeriesProperty(c, m, 1).toString().toStdString(); };
    PutGridTexts(GraphCursorTexts(rows_, reader, relativeDirections_), false);
}

void WeatherWindow::UpdateCursorValues(double lat, double lon) {
    if (!manager_.IsDataLoaded() || rows_.empty() || !GraphShown()) return;
    const GeoPoint at{deg2nrm(lon), deg2nrm(lat)};
    if (manager_.GetGraphParamValues(&at, &rows_) != S_OK) {
        for (int r = 0; r < grid_->rowCount(); ++r)
            if (QTableWidgetItem* item = grid_->item(r, 2)) item->setText("");
        return;
    }
    GraphReader reader;
    reader.format = [this](int32_t c, int32_t m) { return graph_->GetTimeSeriesProperty(c, m, 1).toString().toStdString(); };
    PutGridTexts(ChartCursorTexts(rows_, reader), true);
    if (graphTypeShown_ == kCursorPos) ShowGraphAtPosition(lat, lon);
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
    // While the graph shows, the routes sail from their pickers' departures; otherwise from now.
    const double now = DateTimeToOle(QDateTime::currentDateTimeUtc());
    for (int r : {1, 2}) {
        std::vector<TWRoutePoint>& points = r == 1 ? route1_ : route2_;
        const shell::R_typ* route = hooks_.route ? hooks_.route(r) : nullptr;
        const double set = Departure(r);
        const double departure = GraphShown() && set != kDepartureNotSet ? set : now;
        if (!route || ComputeWeatherRoutePoints(*route, departure, from, to, &points) <= 0) points.clear();
        if (!points.empty()) manager_.CheckRouteAlarms(&points);
    }
}

void WeatherWindow::GraphTypeChanged() {
    const int old = graphTypeShown_;
    const int type = graphType_->currentIndex();
    graphTypeShown_ = type;
    if (!manager_.IsDataLoaded()) return;
    if (type == kMapCentre || old == kMapCentre) OverlayChanged();
    // The fixed fall-back position, then what is known.
    GeoPoint at{deg2nrm(kFallBackLon), deg2nrm(kFallBackLat)};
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
    routeProvider_->Clear();
    if (points.empty()) RefreshRoutePoints();
    std::vector<TWAttribute> attributes;
    std::vector<std::vector<s_TimeSeriesPoint>> series;
    bool made = !points.empty() &&
                manager_.GetRouteTimeSeries(&points, &attributes, &series, relativeDirections_) == S_OK;
    if (made) {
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
    graphTypeShown_ = old > kCursorPos ? kMapCentre : old;
    GraphTypeChanged();
}

// ---- departure pickers ---------------------------------------------------------------------

double WeatherWindow::Departure(int route) const {
    if (route != 1 && route != 2) return 0.0;
    if (hooks_.weatherDeparture) return hooks_.weatherDeparture(route);
    return departures_[static_cast<size_t>(route - 1)];
}

void WeatherWindow::SetDeparture(int route, double departure) {
    if (route != 1 && route != 2) return;
    if (hooks_.setWeatherDeparture) hooks_.setWeatherDeparture(route, departure);
    else departures_[static_cast<size_t>(route - 1)] = departure;
}

void WeatherWindow::FollowDepartures(bool on) {
    if (hooks_.weatherDepartures) hooks_.weatherDepartures(on);
}

void WeatherWindow::MarkRouteTimes(double time) {
    if (hooks_.routePositionAtTime) hooks_.routePositionAtTime(3, time);
}

void WeatherWindow::InitRouteDepartureTimes(bool askRecompute) {
    const int zone = hooks_.zoneSteps ? hooks_.zoneSteps() : 0;
    const double localNow = DateTimeToOle(QDateTime::currentDateTimeUtc()) - zone / 144.0;
    const double next = NextFullHour(localNow);
    const bool was = updatingControls_;
    updatingControls_ = true;
    bool set = false;
    for (int r = 0; r < 2; ++r) {
        const size_t i = static_cast<size_t>(r);
        const bool present = hooks_.route && hooks_.route(r + 1);
        departureDates_[i]->setVisible(present);
        departureTimes_[i]->setVisible(present);
        departureLabels_[i]->setVisible(present);
        if (!present) continue;
        if (Departure(r + 1) == kDepartureNotSet) {
            SetDeparture(r + 1, StoredDeparture(next, next - std::floor(next), zone));
            set = true;
        }
        const double shown = ShownDeparture(Departure(r + 1), zone);
        const QDateTime at = OleToDateTime(shown);
        departureDates_[i]->setDate(at.date());
        departureTimes_[i]->setTime(QTime(at.time().hour(), at.time().minute()));
        departureHours_[i] = at.time().hour();
    }
    const bool first = hooks_.route && hooks_.route(1);
    departureLabels_[1]->setText(first ? "Rt.2" : "Depart Rt.2");
    updatingControls_ = was;
    if (set && askRecompute && hooks_.refreshRouteTable) hooks_.refreshRouteTable();
}

void WeatherWindow::RouteTableRefreshed(int route, bool resample) {
    if (!isVisible() || !GraphShown() || (route != 1 && route != 2)) return;
    InitRouteDepartureTimes(false);
    if (resample) RefreshRoutePoints();
    {
        const QSignalBlocker block(graphType_);
        graphType_->setCurrentIndex(route == 1 ? kRoute1 : kRoute2);
    }
    GraphTypeChanged();
}

void WeatherWindow::DeparturePickerChanged(int route, bool timePicker) {
    if (updatingControls_ || (route != 1 && route != 2)) return;
    const size_t i = static_cast<size_t>(route - 1);
    if (timePicker) {
        const int hour = departureTimes_[i]->time().hour();
        const int days = DaysAcrossMidnight(departureHours_[i], hour);
        departureHours_[i] = hour;
        if (days != 0) {
            const bool was = updatingControls_;
            updatingControls_ = true;
            departureDates_[i]->setDate(departureDates_[i]->date().addDays(days));
            updatingControls_ = was;
        }
    }
    const int zone = hooks_.zoneSteps ? hooks_.zoneSteps() : 0;
    for (size_t k = 0; k < 2; ++k) {
        if (!departureDates_[k]->isVisibleTo(routeTime_)) continue;
        const double date = DateTimeToOle(QDateTime(departureDates_[k]->date(), QTime(0, 0), QTimeZone::utc()));
        const QTime t = departureTimes_[k]->time();
        SetDeparture(static_cast<int>(k) + 1, StoredDeparture(date, (t.hour() * 60 + t.minute()) / 1440.0, zone));
    }
    RefreshRoutePoints();
    if (graphTypeShown_ >= kRoute1) GraphTypeChanged();
    OverlayChanged();
    // The editor's ETAs count from the new departure.
    if (hooks_.refreshRouteTable) hooks_.refreshRouteTable();
}

// ---- days and the picture --------------------------------------------------------------------

void WeatherWindow::SetGraphDays(int days) {
    if (!manager_.IsDataLoaded()) return;
    days = GraphDays(days);
    graph_->SetGraphProperty(0, days);
    graph_->SetGraphProperty(10, GraphDaysStep(days, fullGraph_->isChecked()));
    graph_->update();
}

bool WeatherWindow::SaveGraphImage() {
    if (!GraphShown()) return false;
    const QDateTime now = QDateTime::currentDateTime();
    const std::string proposed =
        (hooks_.screensFolder / GraphImageName(now.date().year(), now.date().month(), now.date().day(),
                                               now.time().hour(), now.time().minute()))
            .string();
    std::string file;
    if (hooks_.chooseGraphFile) {
        file = hooks_.chooseGraphFile(proposed);
    } else {
        file = QFileDialog::getSaveFileName(this, "Save Weather Graph Image", QString::fromStdString(proposed),
                                            "JPEG Image (*.jpg)")
                   .toStdString();
    }
    if (file.empty()) return false;
    return graph_->grab().save(QString::fromStdString(file), "JPG");
}

void WeatherWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_S && (event->modifiers() & Qt::ControlModifier)) {
        SaveGraphImage();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace weather
