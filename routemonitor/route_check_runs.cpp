#include "routemonitor/route_check_runs.h"

#include <algorithm>

namespace routemonitor {

void RouteCheckRuns::Start(int which, shell::R_typ& route, bool routeForward) {
    if (route.routeId == 0 || route.count <= 0) return;
    const int self = Index(which), other = 1 - self;
    if (counters_[other] > 0) {
        counters_[self] = kPending;
        return;
    }
    counters_[self] = kCheckSeconds;
    running_ = self + 1;
    panelShown_ = true;
    if (hooks_.showPanel) hooks_.showPanel(self == 0 ? "Checking route 1" : "Checking route 2");
    if (hooks_.clearLegs) hooks_.clearLegs();
    if (hooks_.recomputeTurns) hooks_.recomputeTurns(route);
    std::vector<RouteCheckArea> areas;
    const int count = std::min(route.count, shell::kRouteMaxWaypoints);
    for (int i = 0; i < count; ++i) BuildRouteCheckAreas(route, i, areas);
    if (hooks_.addLeg)
        for (const RouteCheckArea& area : areas) hooks_.addLeg(area);
    directionAtStart_ = routeForward;
    if (hooks_.startViewCheck) hooks_.startViewCheck(self == 0);
}

void RouteCheckRuns::HidePanel() {
    panelShown_ = false;
    if (hooks_.hidePanel) hooks_.hidePanel();
}

void RouteCheckRuns::StartPending(shell::R_typ& primary, shell::R_typ& secondary, bool routeForward) {
    if (counters_[0] == kPending) {
        counters_[0] = 0;
        Start(1, primary, routeForward);
    }
    if (counters_[1] == kPending) {
        counters_[1] = 0;
        Start(2, secondary, routeForward);
    }
}

void RouteCheckRuns::Tick1s(shell::R_typ& primary, shell::R_typ& secondary, bool routeForward) {
    if (resultsReady_) {
        resultsReady_ = false;
        if (hooks_.redrawMainView) hooks_.redrawMainView();
        const int self = counters_[1] > 0 ? 1 : (counters_[0] > 0 ? 0 : -1);
        if (self >= 0) {
            counters_[self] = 0;
            running_ = 0;
            if (hooks_.showResults) hooks_.showResults(self + 1, true);
            HidePanel();
            if (routeForward != directionAtStart_) {
                Start(self + 1, self == 0 ? primary : secondary, routeForward);
            } else {
                StartPending(primary, secondary, routeForward);
            }
        }
    }
    bool expired[2] = {false, false};
    for (int i = 0; i < 2; ++i)
        if (counters_[i] > 0) expired[i] = --counters_[i] == 0;
    for (int i = 0; i < 2; ++i) {
        if (!expired[i]) continue;
        // No results within the time: the mariner is told the check failed,
        // and a check waiting for this one starts now.
        running_ = 0;
        HidePanel();
        if (hooks_.showResults) hooks_.showResults(i + 1, false);
        StartPending(primary, secondary, routeForward);
    }
}

}  // namespace routemonitor
