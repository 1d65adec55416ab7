#pragma once

// The route check: the pieces of a route (a turn area round each waypoint
// and corridor pieces along each leg, cut by the main window) are checked
// for dangers in every chart database of the view. It produces two record
// lists for the alert list (taken by exchange) and, per route, a danger set
// of the pieces' collectors for the highlight drawing. A pass that fails,
// wholly or for a piece, says so: "Check failure" records, failed
// collectors and a report with status Failed; the worker then waits for the
// next check instead of ending.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "chart/dangers/danger_check_host.h"
#include "chart/dangers/safety_session.h"
#include "chart/dangers/zone_danger_objects.h"
#include "platform/win/worker_thread.h"

namespace chart::dangers {

struct TRouteCheckLeg {
    int32_t leg = 0;    // waypoint index
    int32_t piece = 0;  // 0 the turn area, 1.. the leg's corridor pieces
    uint8_t turnPiece = 0;
    double width = 0;              // corridor half-width, NM
    std::vector<GeoPoint> points;  // closed ring
    int32_t pointCount = 0;        // how many of points form the ring
};

// Leg number -> piece number -> collector of the piece.
using RouteDangerSet = std::map<int32_t, std::map<int32_t, chartkernel::ComPtr<ZoneDangerObjects>>>;

// Above this many records the route highlighting is switched off.
constexpr size_t kMaxHighlightedRouteRecords = 5000;

class RouteCheck {
public:
    explicit RouteCheck(DangerCheckHost& host);
    ~RouteCheck();
    RouteCheck(const RouteCheck&) = delete;
    RouteCheck& operator=(const RouteCheck&) = delete;

    chartkernel::HRESULT Init(const SafetyKernelMaker& maker = MakeSafetyKernelObjects);

    void ClearRouteCheckLegs();
    // 1 for a missing leg, else 0.
    int32_t AddRouteCheckLeg(const TRouteCheckLeg* leg);
    // Empties the route's danger set and arms a pass; with startWorker the
    // worker thread is started (its first pass runs at once).
    int32_t StartRouteCheck(bool route1, bool startWorker = true);
    // The view calls this after each drawing pass: an armed check runs now.
    void AfterDrawingPass();
    bool Armed() const { return armed_.load(); }

    // One pass as the worker runs it (for tools and tests without a worker).
    void RunPass();

    // 1 for a missing vector; else both lists handed out by exchange.
    int32_t TakeRouteCheckResults(std::vector<TDangerObject>* first, std::vector<TDangerObject>* second);
    // 1, 2, or any other value for the active set.
    void ClearRouteDangers(int32_t which);
    void SetRouteDangerSet(int32_t route);
    int32_t ActiveDangerSet() const { return activeSet_.load(); }
    void SetAlwaysHighlightRoutes(bool both);
    bool AlwaysHighlightRoutes() const { return bothSets_.load(); }
    // Standby: the safety depth instead of the safety contour.
    void SetRouteDangerFlag(bool standby) { standby_ = standby; }
    void SwapRouteDangerSets();
    // A counted copy of a danger set (1 or 2), taken under the route-danger lock.
    RouteDangerSet CopyDangerSet(int32_t which);

    void SetShipHeight(int32_t metres) { shipHeight_ = metres; }
    void SetSkipNonEnc(bool skip) { skipNonEnc_ = skip; }
    int32_t RouteHighlightMask() const { return routeMask_.load(); }
    void SetRouteHighlightMask(int32_t mask) { routeMask_ = mask; }

    bool StartWorker();
    void StopWorker();

private:
    void CheckPiece(const TRouteCheckLeg& leg, double safetyValue, const std::vector<DangerDatabase>& databases,
                    RouteDangerSet* set, SafetyFailures* passFailures);
    void EvaluateLegDangers(bool dangerKind, const std::vector<goGUID>& hits, int32_t leg, int32_t piece,
                            const ZoneDangerObjects* collector);
    void PublishPass(RouteDangerSet* set, const SafetyFailures& failures, bool wholePassFailed);
    ordan::util::CritSection& LegLock();
    ordan::util::CritSection& ResultLock();
    ordan::util::CritSection& DangerLock();

    DangerCheckHost& host_;
    SafetyKernelObjects kernel_;
    chartkernel::HRESULT initResult_ = chartkernel::E_UNEXPECTED;

    ordan::util::CritSection ownLegLock_, ownResultLock_, ownDangerLock_;
    std::vector<TRouteCheckLeg> legs_;
    std::vector<TDangerObject> first_;
    std::vector<TDangerObject> second_;
    RouteDangerSet set1_, set2_;

    std::atomic<bool> armed_{false};
    std::atomic<bool> checkedRoute1_{true};
    std::atomic<int32_t> activeSet_{1};
    std::atomic<bool> bothSets_{false};
    std::atomic<bool> standby_{false};
    std::atomic<int32_t> shipHeight_{10};
    std::atomic<bool> skipNonEnc_{false};
    std::atomic<int32_t> routeMask_{-1};

    std::atomic<bool> stopRequested_{false};  // a running check ends after its current database
    // The first pass runs as soon as the worker starts; then one after each armed drawing pass.
    win::WorkerThread worker_{{.runAtStart = true}, [this] {
                                  armed_ = false;
                                  RunPass();
                              }};
};

}  // namespace chart::dangers
