#pragma once

// The route safety check in the running program: the check areas of the
// route are handed to the main view's route check, one route at a time; the
// view's end notice is taken over by the one-second tick, and the results go
// to the route-check results window and, as leg-danger flags, onto the
// route's waypoints and into its stored records; a leg with no ENC under it
// is a result of its own; a check that brings no results within its 60
// seconds is reported as failed to the mariner instead of just disappearing.
// The chart shows the dangers of the active route. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "programs/pelvo3/context/program_steps.h"
#include "alerts/route_check_results.h"
#include "programs/pelvo3/context/program_services.h"
#include "chart/dangers/danger_object.h"
#include "routemonitor/route_check_runs.h"

namespace chart::view {
class MapViewDangerChecks;
}  // namespace chart::view

namespace pelvo3 {

struct ProgramContext;

// The two result lists of a finished check of route 1 or 2 become that
// route's rows (the results are switched to the route's mode); the fill's
// leg-danger flags are written onto the route's waypoints, those of every
// waypoint that has none cleared.
void StoreRouteCheckResults(alerts::RouteCheckResults& results, int route,
                            const std::vector<chart::dangers::TDangerObject>& dangers,
                            const std::vector<chart::dangers::TDangerObject>& areas);
void ApplyLegFlags(shell::R_typ& route, const std::vector<uint8_t>& flags);

class ProgramRouteCheck : public RouteChecks {
public:
    // notice shows a line to the mariner; an empty line ends the shown one.
    ProgramRouteCheck(ProgramContext& context, std::function<void(const std::string&)> notice);
    // The line on the main window's status bar.
    explicit ProgramRouteCheck(ProgramContext& context);
    ~ProgramRouteCheck();
    ProgramRouteCheck(const ProgramRouteCheck&) = delete;
    ProgramRouteCheck& operator=(const ProgramRouteCheck&) = delete;

    // Checks route 1 (primary) or 2.
    void RequestCheck(int route) override;
    void ShowDangerSet(int route) override;
    void SwapDangerSets() override;
    // The shown route results again, through the route-highlight mask as it
    // is now; the selected result stays selected.
    void RefillResults() override;
    // "Check" on the route bar: with results for the shown route (1 or 2)
    // their window opens or closes; without, the route is checked, as
    // Activate checks it, and its results come up when the check ends.
    void CheckPressed() override;
    // The main view reported the end of a check.
    void CheckEnded() { runs_.CheckEnded(); }
    // Takes a reported end of a check, then counts the second.
    void Tick1s();
    // The route bar's Check hint says what a press will do: show the shown
    // route's results, or check it.
    void ShowCheckButtonHint();

    const routemonitor::RouteCheckRuns& runs() const { return runs_; }

private:
    chart::view::MapViewDangerChecks* Checks() const;
    routemonitor::RouteCheckHooks MakeHooks();
    void ShowResults(int route);
    // What a fill of route 1 or 2 needs: its waypoints and which classes are listed.
    alerts::RouteCheckResults::FillContext MakeFillContext(const shell::R_typ& route);
    // A row for every leg with a part that no ENC covers.
    void AddLegsWithoutEnc(alerts::RouteCheckResults& results, int route, const shell::R_typ& r);
    // The checked legs and the check's stamp into the stored route.
    void WriteBack(const shell::R_typ& route);
    // The results window, or the detached results without one.
    alerts::RouteCheckResults& Results();
    // Results belong to the route they were found for: those of a route
    // that left its slot (deleted, replaced, another loaded) go with it.
    void ForgetResultsOfGoneRoutes();
    // The rows of slot 1 or 2 as its results now stand (none for a route not checked).
    void ShowRowsOf(int slot);

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    std::function<void(const std::string&)> notice_;
    routemonitor::RouteCheckRuns runs_;
    // Where the leg flags are worked out while the results window is not there.
    alerts::RouteCheckResults detached_;
    // The route each slot's results were found for (its id; 0 none), by slot 1 and 2.
    int32_t checkedRoute_[3] = {0, 0, 0};
};

}  // namespace pelvo3
