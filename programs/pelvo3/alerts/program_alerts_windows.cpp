#include "programs/pelvo3/alerts/program_alerts_windows.h"

#include <chrono>
#include <cstring>

#include "chart/view/colorref.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_names.h"
#include "shell/globals.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_alert_system.h"
#include "programs/pelvo3/context/program_anti_grounding_check.h"
#include "programs/pelvo3/context/program_context.h"

namespace pelvo3 {

namespace {

// The computer's clock as a day count (days since 1899-12-30).
double DayNow() {
    using namespace std::chrono;
    return 25569.0 + duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

// The list's colours in the scheme in use: the alarm and warning pairs of
// the alert box, the plain rows in the window colours.
alerts::ui::AlertColours ListColours(int scheme) {
    const mainwindow::WindowColours w = mainwindow::MakeWindowColours(scheme);
    const auto pair = [](const mainwindow::ColourPair& p) {
        return alerts::ui::ColourPair{chart::view::ColorRefColour(p.background), chart::view::ColorRefColour(p.text)};
    };
    alerts::ui::AlertColours c;
    c.alarm[0] = pair(w.alarmA);
    c.alarm[1] = pair(w.alarmB);
    c.warning[0] = pair(w.ui[0]);
    c.warning[1] = pair(w.ui[1]);
    c.acknowledgedAlarm = pair(w.ui[7]);
    c.acknowledgedWarning = pair(w.ui[8]);
    c.plain = {chart::view::ColorRefColour(w.window), chart::view::ColorRefColour(w.windowText)};
    return c;
}

}  // namespace

alerts::ui::RouteCheckColours RouteCheckColoursOfScheme(int scheme) {
    const mainwindow::WindowColours w = mainwindow::MakeWindowColours(scheme);
    const auto colour = [](uint32_t ref) { return chart::view::ColorRefColour(ref); };
    const auto sys = [&](mainwindow::SysColour s) { return colour(w.Sys(s)); };
    return alerts::ui::RouteCheckColours{colour(w.listedDanger.background),
                                         colour(w.listedDanger.text),
                                         colour(w.listedCaution.background),
                                         colour(w.listedCaution.text),
                                         sys(mainwindow::SysColour::BtnFace),
                                         sys(mainwindow::SysColour::WindowText),
                                         sys(mainwindow::SysColour::Highlight),
                                         sys(mainwindow::SysColour::HighlightText)};
}

ProgramAlertWindows::ProgramAlertWindows(ProgramContext& context, QWidget* mainWindow)
    : context_(context), windows_(*context.windows), mainWindow_(mainWindow) {
    windows_.Register(mainwindow::windowname::kAlertList, [this] { return MakeAlertList(); });
    windows_.Register(mainwindow::windowname::kDangerResults, [this] { return MakeRouteCheck(); });
    blink_.setInterval(kBlinkMs);
    QObject::connect(&blink_, &QTimer::timeout, [this] {
        auto* list = madeAlertList();
        if (!list || !list->isVisible()) return;
        // A colour scheme chosen while the list shows reaches it too.
        if (const alerts::ui::AlertColours now = ListColours(shell::colourScheme);
            list->colours.plain.background != now.plain.background) {
            list->colours = now;
            list->FillGrid();
        }
        list->NextColourPhase();
    });
    blink_.start();
    // A result's or an alert's object goes to the chart object inspector.
    selectObject = [this](const std::array<uint8_t, 16>& objectId, const std::string& database) {
        if (ObjectInspection* inspection = context_.services.objectInspection)
            inspection->InspectObject(objectId, database);
    };
}

ProgramAlertWindows::~ProgramAlertWindows() {
    blink_.stop();
    windows_.Unregister(mainwindow::windowname::kDangerResults);
    windows_.Unregister(mainwindow::windowname::kAlertList);
}

namespace {

// Closing the main window ends the program even while these are open.
void PlaceBeside(QWidget& window, QWidget* mainWindow) {
    window.setAttribute(Qt::WA_QuitOnClose, false);
    if (mainWindow) window.move(mainWindow->geometry().topLeft() + QPoint(40, 80));
}

}  // namespace

std::unique_ptr<QWidget> ProgramAlertWindows::MakeAlertList() {
    if (!context_.alerts || !context_.alerts->manager()) return nullptr;
    auto list = std::make_unique<alerts::ui::AlertListWindow>(*context_.alerts->manager());
    PlaceBeside(*list, mainWindow_);
    // Opened from the alert box, a key or the tool bar: the alerts of now, in the scheme's colours.
    list->beforeShow = [raw = list.get()] {
        raw->colours = ListColours(shell::colourScheme);
        raw->FillGrid();
    };
    QObject::connect(list.get(), &alerts::ui::AlertListWindow::ownShipResultsRequested,
                     [this] { ShowOwnShipResults(); });
    QObject::connect(list.get(), &alerts::ui::AlertListWindow::areaObjectRequested,
                     [this](const QByteArray& id, const QString& database) { OnAreaObject(id, database); });
    return list;
}

std::unique_ptr<QWidget> ProgramAlertWindows::MakeRouteCheck() {
    auto results = std::make_unique<alerts::ui::RouteCheckWindow>();
    PlaceBeside(*results, mainWindow_);
    results->schemeColours = [] { return RouteCheckColoursOfScheme(shell::colourScheme); };
    QObject::connect(results.get(), &alerts::ui::RouteCheckWindow::resultSelected,
                     [this](int row, bool centre) { OnResultSelected(row, centre); });
    return results;
}

alerts::ui::AlertListWindow* ProgramAlertWindows::alertList() {
    return windows_.Get<alerts::ui::AlertListWindow>(mainwindow::windowname::kAlertList);
}

alerts::ui::RouteCheckWindow& ProgramAlertWindows::routeCheck() {
    return *windows_.Get<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults);
}

alerts::ui::AlertListWindow* ProgramAlertWindows::madeAlertList() const {
    return windows_.Find<alerts::ui::AlertListWindow>(mainwindow::windowname::kAlertList);
}

void ProgramAlertWindows::OnAlertsChanged() {
    if (auto* list = madeAlertList(); list && list->isVisible()) {
        list->colours = ListColours(shell::colourScheme);
        list->FillGrid();
    }
}

void ProgramAlertWindows::TakeOwnShipResults(std::vector<alerts::RouteCheckRecord>& first,
                                             std::vector<alerts::RouteCheckRecord>& second) {
    alerts::ui::RouteCheckWindow& results = routeCheck();
    results.results().SetResults(first, second);
    if (results.isVisible() && results.results().mode == 0) FillOwnShipList();
}

void ProgramAlertWindows::ShowAlertList() {
    alerts::ui::AlertListWindow* list = alertList();
    if (!list) return;
    if (list->isVisible()) list->beforeShow();
    list->show();
    list->raise();
}

void ProgramAlertWindows::ShowOwnShipResults() {
    routeCheck().results().mode = 0;
    FillOwnShipList();
    routeCheck().show();
    routeCheck().raise();
}

void ProgramAlertWindows::FillOwnShipList() {
    alerts::RouteCheckResults::FillContext ctx;
    ctx.now = DayNow();
    routeCheck().FillResults(ctx, nullptr);
}

void ProgramAlertWindows::OnResultSelected(int row, bool centre) {
    const alerts::RouteCheckResults& results = routeCheck().results();
    const auto& rows = results.rows;
    if (row < 1 || row > static_cast<int>(rows.size())) return;
    const alerts::RouteCheckRecord& r = rows[static_cast<std::size_t>(row - 1)];
    AntiGroundingCheck* chart = context_.chartAlerts;
    // Failure, "no ENC" and "route clear" rows name no chart object: the highlight goes.
    if (alerts::IsCheckFailureClass(r.objectClass) || r.objectClass == alerts::kRouteClearClass ||
        r.objectClass == alerts::kNoEncClass) {
        if (chart) chart->ClearHighlight();
        return;
    }
    // An ordinary result also goes to the object inspector.
    if (!r.isDanger && selectObject) selectObject(r.objectId, r.databaseName);
    if (!chart) return;
    bool centred = false;
    if (centre) {
        const int32_t mode = results.mode;
        centred = chart->CentreOnObject(r.objectId, r.isDanger, mode, mode == 0 ? 0 : r.leg, mode == 0 ? 0 : r.part);
    }
    chart->HighlightObject(r.objectId, centre && !centred, r.isDanger ? nullptr : &r.soundings);
}

void ProgramAlertWindows::OnAreaObject(const QByteArray& objectId, const QString& database) {
    std::array<uint8_t, 16> id{};
    if (objectId.size() != static_cast<qsizetype>(id.size())) return;
    std::memcpy(id.data(), objectId.constData(), id.size());
    if (selectObject) selectObject(id, database.toStdString());
}

}  // namespace pelvo3
