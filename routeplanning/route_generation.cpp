#include "routeplanning/route_generation.h"

#include <algorithm>
#include <cmath>


namespace routeplanning {

int32_t CRoutesManager::Initialize(const std::string& name, chartkernel::IGeoDatabase* database) {
    databaseName_.clear();
    if (!database) return static_cast<int32_t>(0x80004003);  // E_POINTER
    if (!planner_.Bind(database, name)) return static_cast<int32_t>(0x80004005);
    databaseName_ = name;
    return 0;
}

void CRoutesManager::Release() {
    planner_.Release();
    databaseName_.clear();
    ClearResult();
}

void CRoutesManager::SetDraught(double metres) {
    if (std::isfinite(metres) && metres >= 0) draught_ = metres;
}

void CRoutesManager::SetSpecifiedPosition(const GeoPoint& at) {
    specified_ = at;
    specifiedSet_ = true;
}

void CRoutesManager::AddRestriction(const GeoPoint& a, const GeoPoint& b) {
    if (a == b) return;
    restrictions_.push_back({a, b});
}

double CRoutesManager::DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

void CRoutesManager::ClearResult() {
    result = false;
    previewLegs.clear();
    passages.clear();
}

bool CRoutesManager::Generate(const GeoPoint& from, const GenerationOptions& options) {
    ClearResult();
    error_.clear();
    if (databaseName_.empty()) {
        error_ = "No chart database is bound to the route generation (CRoutes.ini, [Config] use_database)";
        return false;
    }
    if (!specifiedSet_) {
        error_ = "Click the destination on the chart first";
        return false;
    }
    routegen::ChartRouteRequest request;
    request.from = from;
    request.to = specified_;
    request.draughtM = draught_;
    request.ignoreDraught = options.ignoreDraught;
    request.safetyDepthM = options.safetyDepthM;
    if (options.deepWater) request.underKeelM += kDeepWaterExtraM;
    request.clearanceNm = std::max(options.inshore ? kInshoreClearanceNm : kDefaultClearanceNm,
                                   std::max(0.0, options.laneNm) + kLaneMarginNm);
    for (const RouteLeg& r : restrictions_) request.restrictions.emplace_back(r.from, r.to);
    const routegen::ChartRoutePlan plan = planner_.Plan(request);
    if (!plan.ok) {
        error_ = plan.error;
        return false;
    }
    for (size_t i = 0; i + 1 < plan.points.size(); ++i) previewLegs.push_back({plan.points[i], plan.points[i + 1]});
    passages.push_back(Passage{true, plan.points});
    result = true;
    return true;
}

std::vector<GeoPoint> CRoutesManager::RoutePoints() const {
    for (const Passage& p : passages)
        if (p.selected) return p.points;
    return {};
}

}  // namespace routeplanning
