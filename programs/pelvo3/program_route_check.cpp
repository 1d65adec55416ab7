#include "programs/pelvo3/program_route_check.h"

#include "chart/view/map_view.h"
#include "chart/view/map_view_danger_checks.h"
#include "programs/pelvo3/program_context.h"
#include "shell/geometry/route_geometry.h"

ProgramRouteCheck::ProgramRouteCheck(ProgramContext& context, std::function<void(const std::string&)> notice)
    : context_(context), notice_(std::move(notice)), runs_(MakeHooks()) {}

ProgramRouteCheck::~ProgramRouteCheck() = default;

MapViewDangerChecks* ProgramRouteCheck::Checks() const {
    if (!context_.mainView) return nullptr;
    return dynamic_cast<MapViewDangerChecks*>(context_.mainView->Dangers().DangerPlugin());
}

routemonitor::RouteCheckHooks ProgramRouteCheck::MakeHooks() {
    routemonitor::RouteCheckHooks h;
    h.clearLegs = [this] {
        if (MapViewDangerChecks* checks = Checks()) checks->Route().ClearRouteCheckLegs();
    };
    h.addLeg = [this](const routemonitor::RouteCheckArea& area) {
        MapViewDangerChecks* checks = Checks();
        if (!checks) return;
        chart::dangers::TRouteCheckLeg leg;
        leg.leg = area.leg;
        leg.piece = area.piece;
        leg.turnPiece = area.turn ? 1 : 0;
        leg.width = area.width;
        for (const ChartPoint& p : area.points) leg.points.push_back(GeoPoint{p.lon, p.lat});
        leg.pointCount = static_cast<int32_t>(leg.points.size());
        checks->Route().AddRouteCheckLeg(&leg);
    };
    // Without a view check the run still counts down and is reported failed.
    h.startViewCheck = [this](bool primary) {
        if (MapViewDangerChecks* checks = Checks()) checks->Route().StartRouteCheck(primary);
    };
    h.recomputeTurns = [](R_typ& route) {
        const shell::geometry::TurnContext turns;
        for (int i = 0; i < route.count && i < kRouteMaxWaypoints; ++i) shell::geometry::ComputeWheelOver(&route, i, turns);
        shell::geometry::RouteFlagOpenWaypoint(&route);
    };
    h.showPanel = [this](const std::string& text) {
        if (notice_) notice_(text);
    };
    h.hidePanel = [this] {
        if (notice_) notice_("");
    };
    h.showResults = [this](int route, bool completed) {
        if (!completed && notice_)
            notice_("Route check of route " + std::to_string(route) + " failed: no result within 60 s");
    };
    h.redrawMainView = [this] {
        if (context_.mainView) context_.mainView->Redraw();
    };
    return h;
}

void ProgramRouteCheck::RequestCheck(int route) {
    R_typ& r = route == 2 ? context_.records.secondaryRoute : context_.records.primaryRoute;
    runs_.Start(route, r, true);
}

void ProgramRouteCheck::Tick1s() {
    runs_.Tick1s(context_.records.primaryRoute, context_.records.secondaryRoute, true);
}
