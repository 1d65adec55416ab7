#include "programs/pelvo3/routes/program_route_check.h"

#include <QStatusBar>
#include <algorithm>
#include <chrono>

#include "alerts/ui/route_check_window.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_danger_checks.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/alerts/program_alerts_chart.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/geometry/route_geometry.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

void StoreRouteCheckResults(alerts::RouteCheckResults& results, int route,
                            const std::vector<chart::dangers::TDangerObject>& dangers,
                            const std::vector<chart::dangers::TDangerObject>& areas) {
    std::vector<alerts::RouteCheckRecord>& toDangers = route == 2 ? results.routeDangers2 : results.routeDangers1;
    std::vector<alerts::RouteCheckRecord>& toAreas = route == 2 ? results.routeAreas2 : results.routeAreas1;
    toDangers.clear();
    toAreas.clear();
    toDangers.reserve(dangers.size());
    toAreas.reserve(areas.size());
    for (const chart::dangers::TDangerObject& r : dangers) toDangers.push_back(ToRouteCheckRecord(r));
    for (const chart::dangers::TDangerObject& r : areas) toAreas.push_back(ToRouteCheckRecord(r));
    results.mode = route == 2 ? 2 : 1;
}

void ApplyLegFlags(shell::R_typ& route, const std::vector<uint8_t>& flags) {
    const int count = std::clamp(route.count, 0, shell::kRouteSlots);
    for (int i = 0; i < count; ++i)
        route.wp[i].legFlags = i < static_cast<int>(flags.size()) ? flags[static_cast<std::size_t>(i)] : 0;
}

namespace {

void ShowOnStatusLine(mainwindow::MainWindow* window, const std::string& text) {
    if (!window) return;
    if (text.empty()) window->statusBar()->clearMessage();
    else window->statusBar()->showMessage(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

ProgramRouteCheck::ProgramRouteCheck(ProgramContext& context)
    : ProgramRouteCheck(context, [&context](const std::string& text) { ShowOnStatusLine(context.mainWindow, text); }) {}

ProgramRouteCheck::ProgramRouteCheck(ProgramContext& context, std::function<void(const std::string&)> notice)
    : context_(context), notice_(std::move(notice)), runs_(MakeHooks()) {
    context_.services.routeChecks = this;
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.second, SecondOrder::kRouteCheck, "route check", [this] {
        if (CycleControl* cycles = context_.services.cycles; cycles && cycles->TakeRouteCheckEnded()) CheckEnded();
        Tick1s();
    });
    // Route monitoring stops without asking for a route check.
    steps_.Join(steps.stop, StopOrder::kRouteCheck, "route check", [this] {
        if (context_.services.routeChecks == this) context_.services.routeChecks = nullptr;
    });
}

ProgramRouteCheck::~ProgramRouteCheck() {
    if (context_.services.routeChecks == this) context_.services.routeChecks = nullptr;
}

chart::view::MapViewDangerChecks* ProgramRouteCheck::Checks() const {
    if (!context_.mainView) return nullptr;
    return dynamic_cast<chart::view::MapViewDangerChecks*>(context_.mainView->Dangers().DangerPlugin());
}

routemonitor::RouteCheckHooks ProgramRouteCheck::MakeHooks() {
    routemonitor::RouteCheckHooks h;
    h.clearLegs = [this] {
        if (chart::view::MapViewDangerChecks* checks = Checks()) checks->Route().ClearRouteCheckLegs();
    };
    h.addLeg = [this](const routemonitor::RouteCheckArea& area) {
        chart::view::MapViewDangerChecks* checks = Checks();
        if (!checks) return;
        chart::dangers::TRouteCheckLeg leg;
        leg.leg = area.leg;
        leg.piece = area.piece;
        leg.turnPiece = area.turn ? 1 : 0;
        leg.width = area.width;
        for (const shell::ChartPoint& p : area.points) leg.points.push_back(GeoPoint{p.lon, p.lat});
        leg.pointCount = static_cast<int32_t>(leg.points.size());
        checks->Route().AddRouteCheckLeg(&leg);
    };
    // Without a view check the run still counts down and is reported failed.
    h.startViewCheck = [this](bool primary) {
        if (chart::view::MapViewDangerChecks* checks = Checks()) checks->Route().StartRouteCheck(primary);
    };
    h.recomputeTurns = [](shell::R_typ& route) {
        const shell::geometry::TurnContext turns;
        for (int i = 0; i < route.count && i < shell::kRouteMaxWaypoints; ++i) shell::geometry::ComputeWheelOver(&route, i, turns);
        shell::geometry::RouteFlagOpenWaypoint(&route);
    };
    h.showPanel = [this](const std::string& text) {
        if (notice_) notice_(text);
    };
    h.hidePanel = [this] {
        if (notice_) notice_("");
    };
    h.showResults = [this](int route, bool completed) {
        if (completed) {
            ShowResults(route);
        } else if (notice_) {
            notice_("Route check of route " + std::to_string(route) + " failed: no result within 60 s");
        }
    };
    h.redrawMainView = [this] {
        if (context_.mainView) context_.mainView->Redraw();
    };
    return h;
}

void ProgramRouteCheck::RequestCheck(int route) {
    shell::R_typ& r = route == 2 ? context_.records.secondaryRoute : context_.records.primaryRoute;
    runs_.Start(route, r, true);
}

void ProgramRouteCheck::ShowResults(int route) {
    std::vector<chart::dangers::TDangerObject> dangers, areas;
    if (chart::view::MapViewDangerChecks* checks = Checks()) checks->Route().TakeRouteCheckResults(&dangers, &areas);
    shell::R_typ& r = route == 2 ? context_.records.secondaryRoute : context_.records.primaryRoute;
    alerts::RouteCheckResults::FillContext ctx;
    ctx.waypointCount = std::clamp(r.count, 0, shell::kRouteMaxWaypoints);
    ctx.now = 25569.0 + std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() /
                            86400.0;  // days since 1899-12-30
    std::vector<uint8_t> flags;
    auto* window = context_.windows
                       ? context_.windows->Get<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults)
                       : nullptr;
    if (window) {
        StoreRouteCheckResults(window->results(), route, dangers, areas);
        window->FillResults(ctx, &flags);
        window->show();
        window->raise();
    } else {
        StoreRouteCheckResults(detached_, route, dangers, areas);
        detached_.FillResults(ctx, &flags);
    }
    ApplyLegFlags(r, flags);
}

void ProgramRouteCheck::Tick1s() {
    if (context_.chartAlerts && context_.chartAlerts->TakeRouteCheckEnded()) runs_.CheckEnded();
    runs_.Tick1s(context_.records.primaryRoute, context_.records.secondaryRoute, true);
}

}  // namespace pelvo3
