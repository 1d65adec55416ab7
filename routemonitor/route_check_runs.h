#pragma once

// The route safety check as the main window runs it: one route at a time,
// the other one pending until the first one's results are taken; the check
// panel shown while a check runs; the end reported by the chart view and
// taken over by the one-second tick; a check that never completes reported
// as failed after its 60 seconds instead of silently dropped.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "routemonitor/route_check_areas.h"
#include "shell/common/hook_slots.h"

namespace routemonitor {

#define PELVO_ROUTE_CHECK_HOOKS(HOOK)                                              \
    HOOK(clearLegs, void())                                                        \
    HOOK(addLeg, void(const RouteCheckArea&))                                      \
    HOOK(startViewCheck, void(bool primary))                                       \
    HOOK(showPanel, void(const std::string& text)) /* "Checking route 1" */        \
    HOOK(hidePanel, void())                                                        \
    /* The results of route 1 or 2 for the alert list; completed false when the */ \
    /* check ran out of time without results. */                                   \
    HOOK(showResults, void(int route, bool completed))                             \
    HOOK(redrawMainView, void())                                                   \
    /* Turn geometry of every waypoint, recomputed before the areas are built. */  \
    HOOK(recomputeTurns, void(shell::R_typ& route))

struct RouteCheckHooks {
    PELVO_HOOK_MEMBERS(PELVO_ROUTE_CHECK_HOOKS)
};

class RouteCheckRuns : public shell::HookOwner {
public:
    static constexpr int kCheckSeconds = 60;
    static constexpr int kPending = -1;

    explicit RouteCheckRuns(RouteCheckHooks hooks) : hooks_(std::move(hooks)) { ReportHooks("RouteCheckHooks", hooks_); }

    // Starts the check of route 1 (primary) or 2; pending while the other runs.
    void Start(int which, shell::R_typ& route, bool routeForward);
    // The chart view reported the end of a check (any thread may set it).
    void CheckEnded() { resultsReady_ = true; }
    // The one-second tick. routes[0] primary, routes[1] secondary.
    void Tick1s(shell::R_typ& primary, shell::R_typ& secondary, bool routeForward);

    int Counter(int which) const { return counters_[Index(which)]; }
    bool PanelShown() const { return panelShown_; }

private:
    static int Index(int which) { return which == 2 ? 1 : 0; }
    void StartPending(shell::R_typ& primary, shell::R_typ& secondary, bool routeForward);
    void HidePanel();

    RouteCheckHooks hooks_;
    std::array<int, 2> counters_{0, 0};
    bool resultsReady_ = false;
    bool panelShown_ = false;
    bool directionAtStart_ = true;
    int running_ = 0;  // the route whose check runs, 0 none
};

}  // namespace routemonitor
