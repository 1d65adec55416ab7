#include "weatherrouting/ui/sw_routing_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <fstream>

#include "weather/ui/graph_control.h"
#include "weather/ui/time_series_provider.h"
#include "weatherrouting/graph_rows.h"
#include "weatherrouting/request_composer.h"
#include "weatherrouting/routing_time.h"
#include "weatherrouting/sw_routing_manager.h"
#include "weatherrouting/table_export.h"
#include "weatherrouting/waypoint_table.h"

namespace SWRouting::ui {

namespace {

QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toLatin1().toStdString(); }

double ToDateTime(const QDateTime& t) {
    const QDate d = t.date();
    const QTime c = t.time();
    return EncodeDateTime(d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second());
}

QLineEdit* NumberEdit(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    return e;
}

const QColor kFixed(210, 220, 240), kOver(255, 180, 180), kBetter(180, 255, 180);

}  // namespace

QRect RoutingWindowPlacement(bool requestPage, const QRect& chartArea, const QRect& frame) {
    if (requestPage) return QRect(chartArea.topLeft(), frame.size());
    return QRect(chartArea.left(), frame.top(), chartArea.width(), frame.height());
}

SWRoutingWindow::SWRoutingWindow(SWRoutingManager& manager, std::filesystem::path programFolder,
                                 RoutingWindowHost host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      manager_(manager),
      programFolder_(std::move(programFolder)),
      host_(std::move(host)) {
    setObjectName("SWRoutingDlg");
    setWindowTitle("SeaWare Routing");
    resize(337, 430);
    stack_ = new QStackedWidget(this);
    stack_->setObjectName("PageControlMain");
    requestPage_ = BuildRequestPage();
    graphPage_ = BuildGraphPage();
    tablePage_ = BuildTablePage();
    stack_->addWidget(requestPage_);
    stack_->addWidget(graphPage_);
    stack_->addWidget(tablePage_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);

    ReadSettings();
    std::error_code ec;
    std::filesystem::create_directories(RoutingFolder(), ec);
    const ExchangeDirectory exchange =
        SettleExchangeDirectory(settings_.navboxDir, programFolder_, std::filesystem::path("/Navbox/Routing"));
    navboxDir_ = exchange.dir;
    demoMode_ = exchange.demoMode;
}

// ---- pages ----

QWidget* SWRoutingWindow::BuildRequestPage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheetRequest");
    auto* form = new QFormLayout;
    routeName_ = new QLineEdit;
    routeName_->setObjectName("edtReqRtName");
    form->addRow("Route name", routeName_);
    departure_ = new QDateTimeEdit;
    departure_->setObjectName("dtpReqDepartDate");
    departure_->setDisplayFormat("d. MMM yyyy HH:mm");
    form->addRow("Departure", departure_);
    priority_ = new QComboBox;
    priority_->setObjectName("cmbReqPriority");
    priority_->addItems({"Evaluate existing route", "Target arrival time", "Shortest sailing time",
                         "Lowest fuel consumption", "Lowest total cost"});
    form->addRow("Optimize for", priority_);

    settingsTabs_ = new QTabWidget;
    settingsTabs_->setObjectName("PageControlReqSet");
    auto* load = new QWidget;
    auto* loadForm = new QFormLayout(load);
    draught_ = NumberEdit("edtReqDraught");
    trim_ = NumberEdit("edtReqTrim");
    displacement_ = NumberEdit("edtReqDispl");
    lcg_ = NumberEdit("edtReqLCG");
    tpi_ = NumberEdit("edtReqTPI");
    containers_ = NumberEdit("edtReqContainers");
    containersLabel_ = new QLabel("Containers in stack");
    loadForm->addRow("Mean draught (m)", draught_);
    loadForm->addRow("Trim (m)", trim_);
    loadForm->addRow("Displacement (m3)", displacement_);
    loadForm->addRow("LCG (m)", lcg_);
    loadForm->addRow("TPI (tonnes / cm3)", tpi_);
    loadForm->addRow(containersLabel_, containers_);
    auto* opt = new QWidget;
    auto* optForm = new QFormLayout(opt);
    arrivalLabel_ = new QLabel("Target arrival");
    arrival_ = new QDateTimeEdit;
    arrival_->setObjectName("dtpReqArriveDate");
    arrival_->setDisplayFormat("d. MMM yyyy HH:mm");
    optForm->addRow(arrivalLabel_, arrival_);
    maxWavesOn_ = new QCheckBox("Maximum wave height");
    maxWavesOn_->setObjectName("chbReqMaxWaves");
    maxWaves_ = new QSpinBox;
    maxWaves_->setObjectName("udReqMaxWaves");
    maxWaves_->setRange(0, 40);
    optForm->addRow(maxWavesOn_, maxWaves_);
    speedMin_ = new QSpinBox;
    speedMin_->setObjectName("udReqSpeedMin");
    speedMin_->setRange(0, 400);
    speedMax_ = new QSpinBox;
    speedMax_->setObjectName("udReqSpeedMax");
    speedMax_->setRange(0, 400);
    optForm->addRow("Speed min (0.1 kn)", speedMin_);
    optForm->addRow("max (0.1 kn)", speedMax_);
    accuracy_ = new QComboBox;
    accuracy_->setObjectName("cmbReqAccuracy");
    accuracy_->addItems({"Low", "Normal", "High"});
    spread_ = new QComboBox;
    spread_->setObjectName("cmbReqGeoSpread");
    spread_->addItems({"Narrow", "Normal", "Wide"});
    optForm->addRow("Accuracy", accuracy_);
    optForm->addRow("Spread", spread_);
    auto* costs = new QWidget;
    auto* costForm = new QFormLayout(costs);
    fuelCosts_ = NumberEdit("edtReqFuelCosts");
    dayCosts_ = NumberEdit("edtReqDayCosts");
    earlyCosts_ = NumberEdit("edtReqEarlyCosts");
    lateCosts_ = NumberEdit("edtReqLateCosts");
    costForm->addRow("Fuel cost /tonne", fuelCosts_);
    costForm->addRow("Day cost /24hrs", dayCosts_);
    costForm->addRow("Early arr. cost /24hrs", earlyCosts_);
    costForm->addRow("Late arr. cost /24hrs", lateCosts_);
    settingsTabs_->addTab(load, "Loading conditions");
    settingsTabs_->addTab(opt, "Optimizer settings");
    settingsTabs_->addTab(costs, "Costs");

    auto* send = new QPushButton("Send Request");
    send->setObjectName("btnReqSend");
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("btnReqCancel");
    connect(send, &QPushButton::clicked, this, [this] { SendRequest(); });
    connect(cancel, &QPushButton::clicked, this, [this] { hide(); });
    connect(priority_, &QComboBox::currentIndexChanged, this, [this](int i) { PriorityChanged(i); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(settingsTabs_);
    layout->addLayout(buttons);
    return page;
}

QWidget* SWRoutingWindow::LimitEditors(QSpinBox** wind, QSpinBox** wave, QLabel** windText, QLabel** waveText) {
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    *wind = new QSpinBox;
    (*wind)->setRange(0, 80);
    (*wind)->setWrapping(true);
    *wave = new QSpinBox;
    (*wave)->setRange(0, 40);
    (*wave)->setWrapping(true);
    *windText = new QLabel("40 kn");
    *waveText = new QLabel("8.0 m");
    row->addWidget(new QLabel("Wind "));
    row->addWidget(*windText);
    row->addWidget(*wind);
    row->addWidget(new QLabel("Waves"));
    row->addWidget(*waveText);
    row->addWidget(*wave);
    connect(*wind, &QSpinBox::valueChanged, this, [this](int v) {
        if (!updatingLimits_) SetWindPosition(v);
    });
    connect(*wave, &QSpinBox::valueChanged, this, [this](int v) {
        if (!updatingLimits_) SetWavePosition(v);
    });
    panel->setVisible(false);
    limitPanels_.push_back(panel);
    return panel;
}

QWidget* SWRoutingWindow::BuildGraphPage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheetGraph");
    params_ = new QTableWidget(0, 3);
    params_->setObjectName("sgParams");
    params_->horizontalHeader()->hide();
    params_->verticalHeader()->hide();
    params_->setFixedWidth(237);
    connect(params_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const int row = item->row();
        if (item->column() != 0 || row < 0 || row >= static_cast<int>(paramRows_.size())) return;
        const bool on = item->checkState() == Qt::Checked;
        paramRows_[row].checked = on;
        if (paramRows_[row].name == "(Rel.Dir)") {
            relativeDirections_ = on;
            FeedGraphData();
        }
        if (paramRows_[row].name == "(Periods)") showPeriods_ = on;
        ApplySeriesVisibility();
        const ParamGridWidths widths = ParamWidths(paramRows_);
        params_->setFixedWidth(widths.panel);
        params_->setColumnWidth(2, widths.valueColumn);
        if (paramRows_[row].name == "(Periods)") DrawLegends();
    });
    graph_ = new weather::WeatherGraph;
    graph_->setObjectName("ZIviWeatherGraph");
    connect(graph_, &weather::WeatherGraph::mouseAction, this, [this](double time) { GraphCursorMoved(time); });
    graphTitle_ = new QLabel;
    graphTitle_->setObjectName("lblGraphTitle");
    days_ = new QSpinBox;
    days_->setObjectName("WGedtDays");
    days_->setRange(1, 15);
    days_->setValue(3);
    connect(days_, &QSpinBox::valueChanged, this, [this](int days) {
        if (manager_.HasRoute(0)) SetDaysShown(days);
    });
    auto* tables = new QPushButton("Tables");
    tables->setObjectName("btnTables");
    connect(tables, &QPushButton::clicked, this, [this] { ShowResultTable(); });
    auto* save = new QPushButton("Save...");
    save->setObjectName("btnGraphSave");
    connect(save, &QPushButton::clicked, this, [this] { ExportGraph(); });
    auto* limits = new QPushButton("Limits");
    limits->setObjectName("sbGraphLimits");
    limits->setCheckable(true);
    connect(limits, &QPushButton::toggled, this, [this](bool on) { ShowLimits(on); });
    auto* left = new QVBoxLayout;
    left->addWidget(params_);
    left->addWidget(LimitEditors(&windGraph_, &waveGraph_, &windGraphText_, &waveGraphText_));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tables);
    buttons->addWidget(save);
    buttons->addWidget(limits);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(graphTitle_, 1);
    top->addWidget(new QLabel("Days"));
    top->addWidget(days_);
    right->addLayout(top);
    right->addWidget(graph_, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    return page;
}

QWidget* SWRoutingWindow::BuildTablePage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheetTable");
    summary_ = new QTableWidget;
    summary_->setObjectName("sgRouteSum");
    summary_->verticalHeader()->hide();
    summary_->horizontalHeader()->hide();
    summary_->setSelectionMode(QAbstractItemView::NoSelection);
    waypoints_ = new QTableWidget;
    waypoints_->setObjectName("sgRouteTab");
    waypoints_->verticalHeader()->hide();
    waypoints_->horizontalHeader()->hide();
    waypoints_->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(waypoints_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (isVisible() && stack_->currentWidget() == tablePage_ && waypoints_->rowCount() > 1) PlaceTimeMarkers(row);
    });
    auto* graph = new QPushButton("Graph");
    graph->setObjectName("btnGraph");
    connect(graph, &QPushButton::clicked, this, [this] { ShowGraph(); });
    auto* save = new QPushButton("Save...");
    save->setObjectName("btnTabSave");
    connect(save, &QPushButton::clicked, this, [this] { ExportTables(); });
    auto* limits = new QPushButton("Limits");
    limits->setObjectName("sbTableLimits");
    limits->setCheckable(true);
    connect(limits, &QPushButton::toggled, this, [this](bool on) { ShowLimits(on); });
    auto* left = new QVBoxLayout;
    left->addWidget(summary_, 1);
    left->addWidget(LimitEditors(&windTable_, &waveTable_, &windTableText_, &waveTableText_));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(graph);
    buttons->addWidget(save);
    buttons->addWidget(limits);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addWidget(waypoints_, 1);
    return page;
}

// ---- settings ----

RequestPageValues SWRoutingWindow::PageValues() const {
    RequestPageValues v = settings_.page;
    v.draught = S(draught_->text());
    v.trim = S(trim_->text());
    v.displacement = S(displacement_->text());
    v.lcg = S(lcg_->text());
    v.tpi = S(tpi_->text());
    v.containers = v.useContainers ? S(containers_->text()) : "";
    v.optimizeFor = priority_->currentIndex();
    v.useMaxWaves = maxWavesOn_->isChecked();
    v.maxWaves = maxWaves_->value();
    v.speedMin = speedMin_->value();
    v.speedMax = speedMax_->value();
    v.accuracy = accuracy_->currentIndex();
    v.geoSpread = spread_->currentIndex();
    v.fuelCosts = S(fuelCosts_->text());
    v.dayCosts = S(dayCosts_->text());
    v.earlyCosts = S(earlyCosts_->text());
    v.lateCosts = S(lateCosts_->text());
    return v;
}

void SWRoutingWindow::SetPageValues(const RequestPageValues& v) {
    draught_->setText(Q(v.draught));
    trim_->setText(Q(v.trim));
    displacement_->setText(Q(v.displacement));
    lcg_->setText(Q(v.lcg));
    tpi_->setText(Q(v.tpi));
    containers_->setText(Q(v.containers));
    containers_->setEnabled(v.useContainers);
    containersLabel_->setEnabled(v.useContainers);
    priority_->setCurrentIndex(v.optimizeFor);
    maxWavesOn_->setChecked(v.useMaxWaves);
    maxWaves_->setValue(v.maxWaves);
    speedMin_->setValue(v.speedMin);
    speedMax_->setValue(v.speedMax);
    accuracy_->setCurrentIndex(v.accuracy);
    spread_->setCurrentIndex(v.geoSpread);
    fuelCosts_->setText(Q(v.fuelCosts));
    dayCosts_->setText(Q(v.dayCosts));
    earlyCosts_->setText(Q(v.earlyCosts));
    lateCosts_->setText(Q(v.lateCosts));
}

void SWRoutingWindow::ReadSettings() {
    settings_ = ReadRoutingSettings(programFolder_ / "SWRouting.ini", &manager_);
    if (!settings_.readError.empty() && host_.message) host_.message(settings_.readError, "");
    SetPageValues(settings_.page);
    updatingLimits_ = true;
    for (QSpinBox* w : {windTable_, windGraph_}) w->setValue(static_cast<int>(std::floor(manager_.GetWindLimit())));
    for (QSpinBox* w : {waveTable_, waveGraph_}) w->setValue(static_cast<int>(std::floor(manager_.GetWaveLimit() * 2)));
    char text[32];
    std::snprintf(text, sizeof text, "%.0f kn", manager_.GetWindLimit());
    windTableText_->setText(text);
    windGraphText_->setText(text);
    std::snprintf(text, sizeof text, "%.01f m", manager_.GetWaveLimit());
    waveTableText_->setText(text);
    waveGraphText_->setText(text);
    updatingLimits_ = false;
}

void SWRoutingWindow::WriteSettings() {
    settings_.page = PageValues();
    WriteRoutingSettings(programFolder_ / "SWRouting.ini", settings_, &manager_);
}

// ---- showing ----

bool SWRoutingWindow::IsRequestPageShown() const { return stack_->currentWidget() == requestPage_; }

void SWRoutingWindow::showEvent(QShowEvent* event) {
    if (host_.weatherWindowVisible && host_.weatherWindowVisible() && host_.closeWeatherWindow)
        host_.closeWeatherWindow();
    if (host_.routingButton) host_.routingButton(true);
    QWidget::showEvent(event);
}

void SWRoutingWindow::hideEvent(QHideEvent* event) {
    if (host_.timeMarker) {
        host_.timeMarker(1, false, {});
        host_.timeMarker(2, false, {});
    }
    Redraw();
    if (host_.routingButton) host_.routingButton(false);
    WriteSettings();
    QWidget::hideEvent(event);
}

void SWRoutingWindow::Redraw() {
    if (host_.redraw) host_.redraw();
}

void SWRoutingWindow::SelectRoute(int slot) {
    manager_.SelectRoute(slot);
    if (isVisible() && manager_.HasRoute(slot)) {
        if (stack_->currentWidget() == graphPage_)
            ShowGraph();
        else
            ShowResultTable();
    } else {
        hide();
    }
    selectedSlot_ = manager_.GetSelectedRoute();
}

void SWRoutingWindow::RefreshResults() {
    manager_.SwapRoutes();
    if (isVisible() && manager_.HasRoute(selectedSlot_)) {
        if (stack_->currentWidget() == graphPage_)
            ShowGraph();
        else
            ShowResultTable();
    } else {
        hide();
    }
}

void SWRoutingWindow::ShowRequestPage() {
    resize(337, 430);
    stack_->setCurrentWidget(requestPage_);
    settingsTabs_->setCurrentIndex(0);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime departure(now.date(), now.time().addSecs(3600));
    departure_->setDateTime(departure);
    arrival_->setDateTime(QDateTime(now.date().addDays(7), departure.time()));
    const shell::R_typ* route = host_.activeRoute ? host_.activeRoute() : nullptr;
    routeName_->setText(route ? QString::fromLatin1(route->name, static_cast<qsizetype>(strnlen(route->name, sizeof route->name)))
                              : QString());
    PriorityChanged(priority_->currentIndex());
    show();
    PlaceForPage();
}

void SWRoutingWindow::PlaceForPage() {
    if (!IsRequestPageShown()) {
        if (const QScreen* monitor = screen()) {
            const QRect frame = frameGeometry();
            move(frame.left(), monitor->geometry().bottom() + 1 - frame.height());
        }
    }
    if (host_.layoutPanels) host_.layoutPanels();
}

void SWRoutingWindow::PriorityChanged(int item) {
    settingsTabs_->setTabVisible(1, item != 0);
    settingsTabs_->setTabVisible(2, item == 4);
    if (item != 0) {
        const bool arrival = item == 1 || item == 4;
        arrivalLabel_->setVisible(arrival);
        arrival_->setVisible(arrival);
    }
    settingsTabs_->setCurrentIndex(item == 0 ? 0 : 1);
}

bool SWRoutingWindow::SendRequest() {
    bool ok = false;
    std::string why;
    if (!navboxDir_.empty() && isVisible() && IsRequestPageShown()) {
        RequestInputs in;
        in.page = PageValues();
        in.routeName = S(routeName_->text());
        in.departure = ToDateTime(departure_->dateTime());
        in.targetArrival = ToDateTime(arrival_->dateTime());
        const SendResult sent = SendRoutingRequest(host_.activeRoute ? host_.activeRoute() : nullptr, in, navboxDir_,
                                                   demoMode_, programFolder_ / "Routing Demo");
        ok = sent.ok;
        why = sent.error;
    }
    if (host_.message) {
        if (ok)
            host_.message("Request has been created and sent to SeaWare.", "You will receive the response in a few minutes.");
        else
            host_.message("Request was not saved successfully", why);
    }
    hide();
    return ok;
}

// ---- tables page ----

void SWRoutingWindow::ShowResultTable() {
    if (!manager_.HasRoute(0)) return;
    if (height() < 332 || IsRequestPageShown()) resize(width() < 900 ? 900 : width(), 332);
    stack_->setCurrentWidget(tablePage_);
    Redraw();
    FillRouteSummary();
    RefreshWaypointTable();
    show();
    PlaceForPage();
    PlaceTimeMarkers(waypoints_->currentRow());
}

void SWRoutingWindow::FillRouteSummary() {
    std::vector<std::string> titles, first, second;
    std::vector<int> marks;
    if (!manager_.HasRoute(0) || !manager_.GetRouteSummary(&titles, &first, &second, &marks)) return;
    const int columns = second.empty() ? 2 : 3;
    summary_->clear();
    summary_->setRowCount(static_cast<int>(titles.size()));
    summary_->setColumnCount(columns);
    // The result not shown is drawn darker with grey text.
    const int dimmed = columns == 3 ? (selectedSlot_ == 2 ? 1 : 2) : -1;
    for (int r = 0; r < static_cast<int>(titles.size()); ++r) {
        const std::string texts[3] = {titles[r], r < static_cast<int>(first.size()) ? first[r] : "",
                                      r < static_cast<int>(second.size()) ? second[r] : ""};
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem(Q(texts[c]));
            QColor background = Qt::white;
            if (c == 0 || marks[r] == -1) background = kFixed;
            else if ((marks[r] == 1 && c == 1) || (marks[r] == 2 && c == 2)) background = kBetter;
            if (c == dimmed) {
                background = QColor((background.red() - 23) & 0xFF, (background.green() - 23) & 0xFF,
                                    (background.blue() - 23) & 0xFF);
                item->setForeground(QColor(100, 100, 100));
            }
            item->setBackground(background);
            item->setData(Qt::UserRole, c == 0 ? 0 : marks[r] == -1 ? 5 : (marks[r] == c ? 2 : 0));
            summary_->setItem(r, c, item);
        }
    }
    summary_->resizeColumnsToContents();
}

void SWRoutingWindow::RefreshWaypointTable() {
    WaypointTable table;
    if (!manager_.FillWaypointTable(&table)) return;
    const int row = std::max(0, waypoints_->currentRow());
    waypoints_->clear();
    waypoints_->setRowCount(table.rows);
    waypoints_->setColumnCount(table.columns);
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) {
            auto* item = new QTableWidgetItem(Q(table.Cell(r, c)));
            item->setTextAlignment(Qt::AlignCenter);
            const int mark = table.Mark(r, c);
            item->setBackground(mark == 1 ? kOver : (r == 0 || c == 0) ? kFixed : QColor(Qt::white));
            item->setData(Qt::UserRole, mark);
            waypoints_->setItem(r, c, item);
        }
    waypoints_->resizeColumnsToContents();
    waypoints_->setCurrentCell(std::min(std::max(row, 1), table.rows - 1), 0);
}

void SWRoutingWindow::PlaceTimeMarkers(int row) {
    const double t = manager_.GetWaypointTime(row - 1);
    if (t < 0 || !host_.timeMarker) return;
    bool any = false;
    for (int route : {1, 2}) {
        GeoPoint at;
        const bool shown = host_.routeId && host_.routeId(route) != 0 && manager_.HasRoute(route) &&
                           manager_.GetPositionAtTime(route, &at, t);
        host_.timeMarker(route, shown, at);
        any = any || shown;
    }
    if (any) Redraw();
}

// ---- limits ----

void SWRoutingWindow::ShowLimits(bool shown) {
    limitsShown_ = shown;
    for (QWidget* panel : limitPanels_) panel->setVisible(shown);
    for (auto* button : findChildren<QPushButton*>())
        if (button->isCheckable() && button->isChecked() != shown) {
            const QSignalBlocker block(button);
            button->setChecked(shown);
        }
}

void SWRoutingWindow::SetWindPosition(int position) {
    updatingLimits_ = true;
    windTable_->setValue(position);
    windGraph_->setValue(position);
    const QString text = QString::number(position) + " kn";
    windTableText_->setText(text);
    windGraphText_->setText(text);
    updatingLimits_ = false;
    manager_.SetWindLimit(position != 0 ? position : 99);
    LimitsChanged();
}

void SWRoutingWindow::SetWavePosition(int position) {
    updatingLimits_ = true;
    waveTable_->setValue(position);
    waveGraph_->setValue(position);
    const QString text = QString::asprintf("%.01f m", position * 0.5);
    waveTableText_->setText(text);
    waveGraphText_->setText(text);
    updatingLimits_ = false;
    manager_.SetWaveLimit(position != 0 ? position * 0.5 : 99);
    LimitsChanged();
}

void SWRoutingWindow::LimitsChanged() {
    RefreshWaypointTable();
    FeedGraphData();
    Redraw();
}

// ---- graph page ----

void SWRoutingWindow::ShowGraph() {
    if (height() < 332 || IsRequestPageShown()) resize(width() < 900 ? 900 : width(), 332);
    stack_->setCurrentWidget(graphPage_);
    Redraw();
    show();
    PlaceForPage();
    SetUpGraph();
    if (const std::vector<TWParam>* layers = manager_.GetSelectedLayers())
        paramRows_ = BuildParamRows(*layers, paramRows_, relativeDirections_, showPeriods_);
    FillParamGrid();
    double departure = 0;
    if (manager_.HasRoute(0) && manager_.GetDepartureTime(&departure)) {
        // The display time marks the departure; no mouse action while it is set.
        graph_->SetGraphProperty(29, true);
        graph_->SetCurrentTime(departure);
        graph_->SetGraphProperty(29, false);
    }
    SetGraphUnits();
    ApplySeriesVisibility();
    FeedGraphData();
    FitDaysToData();
}

void SWRoutingWindow::SetUpGraph() {
    if (graphSetUp_) return;
    graphSetUp_ = true;
    static const int kEnabled[][2] = {{1, 5},  {5, 15}, {5, 14},  {6, 18},  {13, 11}, {8, 25}, {8, 24},
                                      {8, 28}, {10, 25}, {10, 24}, {10, 28}, {4, 15},  {4, 14}, {15, 38}};
    for (const auto& key : kEnabled) graph_->SetTimeSeriesEnabled(key[0], key[1], true);
    graph_->SetGraphProperty(0, 3);
    graph_->SetGraphProperty(10, 2);
    graph_->SetGraphProperty(21, QString("%a %d/%m"));
    graph_->SetGraphProperty(28, QString("%d/%m %H:%M"));
    provider_ = std::make_shared<weather::TimeSeriesProviderArray>();
    graph_->SetUnitConverter(std::make_shared<weather::UnitConverter>());
}

void SWRoutingWindow::SetGraphUnits() {
    if (!manager_.HasRoute(0)) return;
    std::shared_ptr<weather::UnitConverter> units = graph_->GetUnitConverter();
    if (!units) return;
    for (int attribute : {5, 11, 15, 18, 25, 35}) units->SetUnit(attribute, GraphUnitName(attribute));
    graph_->SetUnitConverter(units);
}

void SWRoutingWindow::ApplySeriesVisibility() {
    if (!manager_.HasRoute(0)) return;
    static const int kHidden[][2] = {{1, 5},   {4, 15}, {4, 14}, {5, 15}, {5, 14}, {6, 18}, {10, 25}, {10, 24},
                                     {10, 28}, {8, 25}, {8, 24}, {8, 28}, {9, 25}, {9, 24}, {9, 28}};
    for (const auto& key : kHidden) graph_->SetTimeSeriesProperty(key[0], key[1], 0, false);
    graph_->SetTimeSeriesProperty(kClassAlarmZone, 38, 0, true);
    for (const TWGraphParam& row : paramRows_) {
        if (row.seriesCount == 0 || !row.checked) continue;
        for (int k = 0; k < row.seriesCount; ++k) {
            const TWGraphParam::Series& series = row.series[k];
            if (k == 2 && !showPeriods_) continue;  // a wave row's period
            graph_->SetTimeSeriesProperty(series.classCode, series.attributeCode, 0, true);
        }
    }
    graph_->update();
}

void SWRoutingWindow::FeedGraphData() {
    if (!manager_.HasRoute(0) || !provider_) return;
    provider_->Clear();
    std::vector<TWAttribute> attributes;
    std::vector<TimeSeries> series;
    if (!manager_.BuildWeatherGraphSeries(&attributes, &series, relativeDirections_)) return;
    for (size_t k = 0; k < attributes.size() && k < series.size(); ++k) {
        if (series[k].empty()) continue;
        if (!provider_->AddTimeSeries(attributes[k].classCode, attributes[k].attributeCode, std::move(series[k])))
            break;
    }
    graph_->SetDataProvider(provider_);
    ApplySeriesVisibility();
}

void SWRoutingWindow::FitDaysToData() {
    if (!manager_.HasRoute(0) || !provider_) return;
    double first = 1e300, last = -1e300;
    for (const weather::SeriesKey& key : provider_->Keys())
        for (const weather::s_TimeSeriesPoint& p : provider_->Series(key.first, key.second)) {
            first = std::min(first, p.time);
            last = std::max(last, p.time);
        }
    if (first > last) return;
    const int days = DaysForSpan(last - first);
    if (days_->value() == days)
        SetDaysShown(days);
    else
        days_->setValue(days);  // reaches SetDaysShown through the edit
}

void SWRoutingWindow::SetDaysShown(int days) {
    if (!manager_.HasRoute(0)) return;
    const GraphDays shown = GraphDaysFor(days, graph_->width());
    graph_->SetGraphProperty(21, QString::fromStdString(shown.labelFormat));
    graph_->SetGraphProperty(10, shown.step);
    graph_->SetGraphProperty(0, shown.days);
    graph_->update();
}

void SWRoutingWindow::GraphCursorMoved(double oleDate) {
    if (oleDate > 1.797693134862316e300) {
        for (int r = 0; r < params_->rowCount(); ++r) params_->setItem(r, 2, new QTableWidgetItem);
        return;
    }
    if (paramRows_.empty() || params_->rowCount() > static_cast<int>(paramRows_.size()) + 1) return;
    const double cursor = VariantTimeToDateTime(oleDate);
    if (cursor > 0 && host_.timeMarker) {
        bool any = false;
        for (int route : {1, 2}) {
            GeoPoint at;
            const bool shown = host_.routeId && host_.routeId(route) != 0 && manager_.HasRoute(route) &&
                               manager_.GetPositionAtTime(route, &at, cursor);
            host_.timeMarker(route, shown, at);
            any = any || shown;
        }
        if (any) Redraw();
    }
    graphTitle_->setText(Q(FormatLongDateTime(cursor)));
    const double windLimit = manager_.GetWindLimit() - 0.01, waveLimit = manager_.GetWaveLimit() - 0.01;
    const TWGraphParam& lastRow = paramRows_.back();
    const bool periods = lastRow.seriesCount == 0 && lastRow.checked;
    auto read = [this](const TWGraphParam::Series& series) -> std::optional<double> {
        double v = 0;
        if (!graph_->GetValueUnderCursor(series.classCode, series.attributeCode, &v)) return std::nullopt;
        return v;
    };
    const QSignalBlocker block(params_);
    for (int r = 0; r < params_->rowCount() && r < static_cast<int>(paramRows_.size()); ++r) {
        const TWGraphParam& row = paramRows_[r];
        if (row.seriesCount == 0) continue;
        CursorReadings readings;
        readings.main = read(row.series[0]);
        const int c = row.series[0].classCode;
        if (readings.main && c == kClassWind) windAlarm_ = *readings.main > windLimit;
        if (readings.main && c == kClassTotalWaves) waveAlarm_ = *readings.main > waveLimit;
        if (row.seriesCount == 3) readings.period = read(row.series[2]);
        if (row.seriesCount >= 2) readings.direction = read(row.series[1]);
        const QVariant format = graph_->GetTimeSeriesProperty(row.series[0].classCode, row.series[0].attributeCode, 1);
        const std::string text = CursorCellText(row, S(format.toString()), readings, periods, relativeDirections_,
                                                manager_.GetRelativeDirectionMode());
        params_->setItem(r, 2, new QTableWidgetItem(Q(text)));
        if (QTableWidgetItem* name = params_->item(r, 0)) {
            const bool alarm = (c == kClassWind && windAlarm_) || (c == kClassTotalWaves && waveAlarm_);
            name->setForeground(alarm ? QColor(Qt::red) : palette().color(QPalette::Text));
        }
    }
}

void SWRoutingWindow::FillParamGrid() {
    const QSignalBlocker block(params_);
    params_->clear();
    if (paramRows_.empty()) {
        params_->setRowCount(1);
        params_->setItem(0, 0, new QTableWidgetItem("No Data!"));
        return;
    }
    params_->setRowCount(static_cast<int>(paramRows_.size()));
    for (int r = 0; r < static_cast<int>(paramRows_.size()); ++r) {
        const TWGraphParam& row = paramRows_[r];
        auto* item = new QTableWidgetItem(Q(row.name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
        params_->setItem(r, 0, item);
        params_->setItem(r, 1, new QTableWidgetItem);
        params_->setItem(r, 2, new QTableWidgetItem);
    }
    params_->setColumnWidth(0, 80);
    params_->setColumnWidth(1, 50);
    params_->setColumnWidth(2, 88 + (showPeriods_ ? 20 : 0) + (relativeDirections_ ? 20 : 0));
    DrawLegends();
}

// Each parameter row's legend cell: the curves' colours, a wave row's
// period in the lower half while the periods show.
void SWRoutingWindow::DrawLegends() {
    if (paramRows_.empty()) return;
    const TWGraphParam& lastRow = paramRows_.back();
    const bool periods = lastRow.seriesCount == 0 && lastRow.checked;
    const int width = params_->columnWidth(1);
    for (int r = 0; r < params_->rowCount() && r < static_cast<int>(paramRows_.size()); ++r) {
        const TWGraphParam& row = paramRows_[r];
        if (row.seriesCount == 0) continue;
        const int height = params_->rowHeight(r);
        QPixmap picture(width, height);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        for (const LegendBox& box : LegendBoxes(row, periods, 0, 0, width, height)) {
            const TWGraphParam::Series& series = row.series[box.series];
            graph_->DrawLegend(series.classCode, series.attributeCode,
                               QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)), painter);
        }
        painter.end();
        auto* legend = new QLabel;
        legend->setObjectName(QString("legend%1").arg(r));
        legend->setContentsMargins(0, 0, 0, 0);
        legend->setPixmap(picture);
        params_->setCellWidget(r, 1, legend);
    }
}

// ---- exports ----

std::string SWRoutingWindow::ProposedTableFile() const {
    return manager_.GetRouteName() + " routing data " + S(QLocale::system().toString(QDate::currentDate(), "d.MMM")) + ".csv";
}

std::string SWRoutingWindow::ProposedGraphFile() const {
    return manager_.GetRouteName() + " weather graph " + S(QLocale::system().toString(QDate::currentDate(), "d.MMM")) +
           ".jpg";
}

void SWRoutingWindow::ExportTables() { Export(true); }

void SWRoutingWindow::ExportGraph() { Export(false); }

void SWRoutingWindow::Export(bool table) {
    if (!isVisible() || !manager_.HasRoute(0) || stack_->currentWidget() != (table ? tablePage_ : graphPage_)) return;
    const std::filesystem::path proposed = programFolder_ / "Screens" / (table ? ProposedTableFile() : ProposedGraphFile());
    const std::string title = table ? "Save routing table data" : "Save weather graph image";
    const std::string filter = table ? "CSV File (*.csv)" : "JPEG Image (*.jpg)";
    std::filesystem::path chosen;
    if (host_.chooseSaveFile) {
        chosen = host_.chooseSaveFile(title, proposed, filter);
    } else {
        const QString name = QFileDialog::getSaveFileName(this, Q(title), QString::fromStdString(proposed.string()), Q(filter));
        chosen = std::filesystem::path(name.toStdString());
    }
    if (chosen.empty()) return;
    const bool saved = table ? SaveTableData(chosen) : SaveGraphImage(chosen);
    if (!host_.message) return;
    if (table)
        host_.message(saved ? "Routing data has been saved successfully." : "Failed to save routing data!", "");
    else
        host_.message(saved ? "Weather graph image has been saved successfully." : "Failed to save weather graph image!",
                      "");
}

bool SWRoutingWindow::SaveTableData(const std::filesystem::path& file) {
    if (!isVisible() || !manager_.HasRoute(0) || stack_->currentWidget() != tablePage_) return false;
    WaypointTable table;
    if (!manager_.FillWaypointTable(&table) || table.rows <= 1 || table.columns <= 1) return false;
    SummaryColumns summary;
    manager_.GetRouteSummary(&summary.titles, &summary.first, &summary.second, &summary.marks);
    const std::string text = TableExportText(table, summary, selectedSlot_);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

bool SWRoutingWindow::SaveGraphImage(const std::filesystem::path& file) {
    if (!isVisible() || stack_->currentWidget() != graphPage_) return false;
    return graph_->grab().save(QString::fromStdString(file.string()), "JPG", 90);
}

}  // namespace SWRouting::ui
