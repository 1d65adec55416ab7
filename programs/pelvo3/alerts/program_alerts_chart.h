#pragma once

// The own-ship anti-grounding check on the main chart view and its road to
// the alert manager: the zone check runs on the view's worker every two
// seconds with own ship's position, course and speed from the sensors;
// each time it publishes, the main thread takes both result lists, lets the
// manager raise or clear the chart-area alerts from them and hands them on
// to the route-check results window.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alerts/alarm_manager.h"
#include "alerts/route_check_results.h"
#include "chart/dangers/danger_check_host.h"
#include "chart/dangers/danger_object.h"

#include "chart/view/map_view_state.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_anti_grounding_check.h"
#include "shell/common/hook_slots.h"

namespace chart::view {
class MapView;
class MapViewDangerChecks;
}  // namespace chart::view

namespace pelvo3 {

struct ProgramContext;
struct ProgramRecords;

// One result record as the alert side reads it.
alerts::DangerObject ToAlertDanger(const chart::dangers::TDangerObject& record);
alerts::RouteCheckRecord ToRouteCheckRecord(const chart::dangers::TDangerObject& record);
std::array<uint8_t, 16> GuidBytes(const chartkernel::GUID& guid);
chartkernel::GUID GuidFromBytes(const std::array<uint8_t, 16>& bytes);

// A check that did not run through is never taken for a clean one: its area
// list gets the "Check failure" record when it holds no failure record yet.
void MarkFailedCheck(chart::dangers::DangerCheckStatus status, std::vector<alerts::DangerObject>& areas);

// Look-ahead seconds and zone half-width (NM) of the two choice lists, by
// their stored index; an index out of range takes the nearest end.
int32_t LookAheadSeconds(int index);
double ZoneHalfWidthNm(int index);

// The main window's switches the chart-area check reads.
struct ChartAlertSwitches {
    bool checkNonEncBases = false;  // "Check non-ENC bases"
    bool standbyMode = false;
    bool anchorWatchWindow = false;  // anchor watch on with its window present
    bool anchorAlertRaised = false;
};

class ChartAlertCheck : public shell::HookOwner, public AntiGroundingCheck {
public:
    static constexpr int32_t kIntervalMs = 2000;

    explicit ChartAlertCheck(ProgramContext& context);
    ~ChartAlertCheck();
    ChartAlertCheck(const ChartAlertCheck&) = delete;
    ChartAlertCheck& operator=(const ChartAlertCheck&) = delete;

    // Plugs the checks into a ready view, sets the zone parameters from the
    // settings and starts the own-ship worker; the context has the check
    // from now on. False, with the reason, when the view is not ready or the
    // check objects could not be made.
    bool Attach(chart::view::MapView& view, std::string* why, int32_t intervalMs = kIntervalMs);
    // Stops the own-ship worker and the reports; safe to call twice.
    void Detach();
    bool attached() const { return view_ != nullptr; }
    // The look-ahead, sector and non-ENC choice of the settings block go to
    // the running check (a choice on the Safety page takes effect at once).
    void ApplySettings() override;

    // Main thread: own ship into the check; an invalid position clears it.
    void SetOwnShip(bool valid, int32_t lon, int32_t lat, double course, double speed);
    // The same from the sensors' own-ship state (once a second), until the
    // own-ship update hands over the ship itself.
    void SetOwnShipFromSensors();
    // The own-ship update's ship: its reference position, the vector's
    // course and turn, whether the view picks its charts by it. From the
    // first call on the sensors' handover above stands aside.
    void TakeOwnShip(bool show, int32_t lon, int32_t lat, double course, double speed, bool picksChart,
                     double turn) override;

    // Main thread, every cycle: when a check has published since the last
    // call, its lists go to the manager (when there is one) and to
    // `ownShipResults`. True when lists were taken.
    bool TakeResults(alerts::AlarmManager* manager, const ChartAlertSwitches& switches);

    // The own-ship check's zone: the overlay and the mini map outline it.
    const DangerZone& Zone() const override { return zone_; }

    // The mariner's own danger lines and areas against the area the ship
    // sweeps in the look-ahead time (half the sector to either side):
    // alert 1267/267 raised or cleared. Runs after each own-ship result.
    static constexpr int32_t kUserDangerKey = 1267, kUserDangerCode = 267;
    void MarinerDangerCheck(alerts::AlarmManager& manager, const chart::view::OwnShipState& ship);

    // The lists of the last check for the results window (own-ship mode).
    PELVO_HOOK_SLOT(ownShipResults, void(std::vector<alerts::RouteCheckRecord>&, std::vector<alerts::RouteCheckRecord>&));

    // Centres the view on an object of the last own-ship check.
    bool CentreOnObject(const std::array<uint8_t, 16>& objectId, bool firstList, int32_t source, int32_t leg,
                        int32_t part) override;
    // Highlights the object on the main chart (only the listed soundings of a
    // sounding object); redraws when asked.
    bool HighlightObject(const std::array<uint8_t, 16>& objectId, bool redraw,
                         const std::vector<int32_t>* soundings) override;
    // Clears the chart's object highlight.
    void ClearHighlight() override;

    chart::view::MapViewDangerChecks* checks() { return checks_.get(); }
    int reportsSeen() const { return reports_.load(); }
    // A route check has ended since the last call (its results wait in the view).
    bool TakeRouteCheckEnded() override { return routeCheckEnded_.exchange(false); }

private:
    ProgramContext& context_;
    chart::view::MapView* view_ = nullptr;
    std::shared_ptr<chart::view::MapViewDangerChecks> checks_;
    std::atomic<bool> published_{false};
    std::atomic<int32_t> lastStatus_{0};
    DangerZone zone_;
    std::atomic<int> reports_{0};
    std::atomic<bool> routeCheckEnded_{false};
    bool ownShipFromUpdate_ = false;
};

}  // namespace pelvo3
