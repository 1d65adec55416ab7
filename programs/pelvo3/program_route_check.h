#pragma once

// The route safety check in the running program: the check areas of the
// route are handed to the main view's route check, one route at a time; the
// view's end notice is taken over by the one-second tick; a check that brings
// no results within its 60 seconds is reported as failed to the mariner
// instead of just disappearing. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "routemonitor/route_check_runs.h"

struct ProgramContext;
class MapViewDangerChecks;

class ProgramRouteCheck {
public:
    // notice shows a line to the mariner; an empty line ends the shown one.
    ProgramRouteCheck(ProgramContext& context, std::function<void(const std::string&)> notice);
    ~ProgramRouteCheck();
    ProgramRouteCheck(const ProgramRouteCheck&) = delete;
    ProgramRouteCheck& operator=(const ProgramRouteCheck&) = delete;

    // Checks route 1 (primary) or 2.
    void RequestCheck(int route);
    // The main view reported the end of a check.
    void CheckEnded() { runs_.CheckEnded(); }
    void Tick1s();

    const routemonitor::RouteCheckRuns& runs() const { return runs_; }

private:
    MapViewDangerChecks* Checks() const;
    routemonitor::RouteCheckHooks MakeHooks();

    ProgramContext& context_;
    std::function<void(const std::string&)> notice_;
    routemonitor::RouteCheckRuns runs_;
};
