#include "programs/pelvo3/routes/program_route_check.h"

#include <QAbstractButton>
#include <QStatusBar>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <utility>

#include "alerts/ui/route_check_window.h"
#include "chart/view/map_view.h"
#include "chart/view/map_view_danger_checks.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/alerts/program_alerts_chart.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_route_standards.h"
#include "routemonitor/route_enc_coverage.h"
#include "shell/geometry/route_geometry.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "userobjects/checked_route.h"
#include "userobjects/object_store.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "programs/pelvo3/context/program_standby_mode.h"
#include "programs/pelvo3/context/program_mariner_objects.h"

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
    // Standby checks against the safety depth instead of the safety contour.
    h.startViewCheck = [this](bool primary) {
        chart::view::MapViewDangerChecks* checks = Checks();
        if (!checks) return;
        checks->Route().SetRouteDangerFlag(context_.standby && context_.standby->On());
        checks->Route().StartRouteCheck(primary);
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

void ProgramRouteCheck::ShowDangerSet(int route) {
    if (chart::view::MapViewDangerChecks* checks = Checks()) checks->Route().SetRouteDangerSet(route);
    // The results window, opened again, lists the selected route's results.
    alerts::RouteCheckResults& results = Results();
    if ((results.mode == 1 || results.mode == 2) && results.mode != route && (route == 1 || route == 2)) {
        results.mode = route;
        ShowRowsOf(route);
    }
}

void ProgramRouteCheck::SwapDangerSets() {
    if (chart::view::MapViewDangerChecks* checks = Checks()) checks->Route().SwapRouteDangerSets();
    // The listed results change places with their routes too, and the rows
    // show the results of the route now in the slot shown.
    alerts::RouteCheckResults& results = Results();
    results.SwapRouteResults();
    std::swap(checkedRoute_[1], checkedRoute_[2]);
    // Route 1 is the active route after a swap.
    if (results.mode == 1 || results.mode == 2) {
        results.mode = 1;
        ShowRowsOf(1);
    }
}

void ProgramRouteCheck::ShowRowsOf(int slot) {
    auto* window = context_.windows
                       ? context_.windows->Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults)
                       : nullptr;
    alerts::RouteCheckResults& results = window ? window->results() : detached_;
    // A route never checked has no rows ("Route clear" would say it was checked).
    if (checkedRoute_[slot] == 0) {
        if (window) window->ClearRows();
        else results.rows.clear();
        return;
    }
    const shell::R_typ& r = slot == 2 ? context_.records.secondaryRoute : context_.records.primaryRoute;
    if (window) window->FillResults(MakeFillContext(r), nullptr);
    else results.FillResults(MakeFillContext(r), nullptr);
}

alerts::RouteCheckResults& ProgramRouteCheck::Results() {
    auto* window = context_.windows
                       ? context_.windows->Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults)
                       : nullptr;
    return window ? window->results() : detached_;
}

void ProgramRouteCheck::ForgetResultsOfGoneRoutes() {
    auto* window = context_.windows
                       ? context_.windows->Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults)
                       : nullptr;
    alerts::RouteCheckResults& results = window ? window->results() : detached_;
    for (int slot : {1, 2}) {
        const shell::R_typ& r = slot == 2 ? context_.records.secondaryRoute : context_.records.primaryRoute;
        if (checkedRoute_[slot] == 0 || checkedRoute_[slot] == r.routeId) continue;
        checkedRoute_[slot] = 0;
        results.ClearRouteResults(slot);
        if (results.mode != slot) continue;
        // The rows shown were that route's: none are left to show.
        ShowRowsOf(slot);
        if (window && window->isVisible()) window->hide();
    }
}

alerts::RouteCheckResults::FillContext ProgramRouteCheck::MakeFillContext(const shell::R_typ& route) {
    alerts::RouteCheckResults::FillContext ctx;
    ctx.waypointCount = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    ctx.now = 25569.0 + std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() /
                            86400.0;  // days since 1899-12-30
    // Without a view or with the route highlighting off, every row is listed.
    const int32_t mask = context_.records.settingsFile.mainWindow.route_highlight;
    if (chart::view::MapViewDangerChecks* checks = Checks(); checks && mask != 0)
        ctx.listed = [checks, mask](const alerts::RouteCheckRecord& r) {
            return checks->IsDangerHighlighted(GuidFromBytes(r.objectId), mask, r.objectClass, r.databaseName);
        };
    return ctx;
}

void ProgramRouteCheck::AddLegsWithoutEnc(alerts::RouteCheckResults& results, int route, const shell::R_typ& r) {
    chart::view::MapView* view = context_.mainView;
    if (!view || !view->IsReady()) return;
    const std::vector<int> legs = routemonitor::LegsWithoutEnc(r, [view](const shell::ChartPoint& p) {
        GeoPoint at{p.lon, p.lat};
        return view->EncAvailableAt(&at);
    });
    std::vector<alerts::RouteCheckRecord>& areas = route == 2 ? results.routeAreas2 : results.routeAreas1;
    const double now = MakeFillContext(r).now;
    for (int leg : legs) {
        alerts::RouteCheckRecord row;
        row.objectClass = alerts::kNoEncClass;
        row.isDanger = true;
        row.leg = leg;
        row.foundAt = now;
        areas.push_back(row);
    }
}

void ProgramRouteCheck::WriteBack(const shell::R_typ& route) {
    userobjects::TDbObj* store = context_.userObjects ? context_.userObjects->store() : nullptr;
    if (!store) return;
    const userobjects::RouteCheckInForce check = RouteCheckInForceOf(context_.records.settings);
    const int32_t stamp = userobjects::RouteCheckStamp(check.checkValue, check.checkNonEncBases);
    userobjects::WriteCheckedRoute(*store, route, stamp);
}

void ProgramRouteCheck::ShowResults(int route) {
    std::vector<chart::dangers::TDangerObject> dangers, areas;
    if (chart::view::MapViewDangerChecks* checks = Checks()) checks->Route().TakeRouteCheckResults(&dangers, &areas);
    shell::R_typ& r = route == 2 ? context_.records.secondaryRoute : context_.records.primaryRoute;
    auto* window = context_.windows
                       ? context_.windows->Get<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults)
                       : nullptr;
    alerts::RouteCheckResults& results = window ? window->results() : detached_;
    StoreRouteCheckResults(results, route, dangers, areas);
    checkedRoute_[route == 2 ? 2 : 1] = r.routeId;
    AddLegsWithoutEnc(results, route, r);
    const alerts::RouteCheckResults::FillContext ctx = MakeFillContext(r);
    std::vector<uint8_t> flags;
    if (window) {
        window->FillResults(ctx, &flags);
        window->show();
        window->raise();
    } else {
        detached_.FillResults(ctx, &flags);
    }
    ApplyLegFlags(r, flags);
    WriteBack(r);
}

void ProgramRouteCheck::RefillResults() {
    auto* window = context_.windows
                       ? context_.windows->Find<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults)
                       : nullptr;
    if (!window || !window->isVisible()) return;
    alerts::RouteCheckResults& results = window->results();
    if (results.mode != 1 && results.mode != 2) return;
    // The selected result is looked for again among the new rows.
    const int selected = window->grid()->currentRow() + 1;
    const bool wasSelected = selected >= 1 && selected <= static_cast<int>(results.rows.size());
    alerts::RouteCheckRecord before;
    if (wasSelected) before = results.rows[static_cast<std::size_t>(selected - 1)];
    const shell::R_typ& r = results.mode == 2 ? context_.records.secondaryRoute : context_.records.primaryRoute;
    window->FillResults(MakeFillContext(r), nullptr);
    const int row = wasSelected ? results.FindRow(before.objectId, &before.leg, &before.inTurn) : 0;
    if (row > 0) window->grid()->selectRow(row - 1);
}

void ProgramRouteCheck::CheckPressed() {
    const int slot = context_.records.editedRoute == &context_.records.secondaryRoute ? 2 : 1;
    shell::R_typ& route = slot == 2 ? context_.records.secondaryRoute : context_.records.primaryRoute;
    ForgetResultsOfGoneRoutes();
    auto* window = context_.windows
                       ? context_.windows->Get<alerts::ui::RouteCheckWindow>(mainwindow::windowname::kDangerResults)
                       : nullptr;
    alerts::RouteCheckResults& results = window ? window->results() : detached_;
    const bool listsSlot = results.mode == slot;
    if (window && window->isVisible() && listsSlot) {
        window->hide();
        return;
    }
    if (checkedRoute_[slot] != 0 && checkedRoute_[slot] == route.routeId) {
        if (!listsSlot) {
            results.mode = slot;
            ShowRowsOf(slot);
        }
        if (window) {
            window->show();
            window->raise();
        }
        return;
    }
    const bool checkable = route.routeId != 0 && route.count >= 2 && route.mode != 2 && route.mode != 3;
    if (!checkable) {
        if (notice_)
            notice_(route.count >= 2 && route.routeId != 0
                        ? "Route " + std::to_string(slot) + " is being drawn or changed: finish it first (OK)"
                        : "Route " + std::to_string(slot) + " has no route to check");
        return;
    }
    // A check of the route under way brings its results by itself.
    if (runs_.Counter(slot) != 0) {
        if (notice_) notice_("Checking route " + std::to_string(slot));
        return;
    }
    RequestCheck(slot);
}

void ProgramRouteCheck::Tick1s() {
    ForgetResultsOfGoneRoutes();
    if (context_.chartAlerts && context_.chartAlerts->TakeRouteCheckEnded()) runs_.CheckEnded();
    runs_.Tick1s(context_.records.primaryRoute, context_.records.secondaryRoute, true);
    ShowCheckButtonHint();
}

void ProgramRouteCheck::ShowCheckButtonHint() {
    if (!context_.mainWindow) return;
    const mainwindow::Controls& controls = context_.mainWindow->WindowControls();
    const int slot = controls.IsChecked("btnR1") ? 1 : controls.IsChecked("btnR2") ? 2 : 0;
    const shell::R_typ& route = slot == 2 ? context_.records.secondaryRoute : context_.records.primaryRoute;
    // A press shows the results of the route shown when it has them, else checks it.
    const bool results = slot != 0 && checkedRoute_[slot] != 0 && checkedRoute_[slot] == route.routeId;
    const LanguageTexts* texts = context_.services.texts;
    std::string hint = texts ? texts->Text("BtnHint", results ? "23" : "23b") : std::string();
    if (hint.empty()) hint = results ? "Route check results" : "Check the route";
    auto* button = shell::NamedChild<QAbstractButton*>(*context_.mainWindow, "btnRtDng");
    const QString text = QString::fromLatin1(hint.data(), static_cast<qsizetype>(hint.size()));
    if (button && button->toolTip() != text) button->setToolTip(text);
}

}  // namespace pelvo3
