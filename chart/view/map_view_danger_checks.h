#pragma once

// The danger checks of one chart view, plugged into the view: the view's
// databases, display properties and locks feed the own-ship zone check and
// the route check; the view's drawing pass and presenting step call back
// here to draw the route and own-ship highlights, and its drawing pass arms
// the route check. Results reach the alert side through the report hook.

#include <functional>
#include <memory>

#include "chart/dangers/danger_check_host.h"
#include "chart/dangers/danger_highlight.h"
#include "chart/dangers/own_ship_zone_check.h"
#include "chart/dangers/route_check.h"
#include "chart/view/map_view.h"

namespace chart::view {

// Route-check highlights are drawn only when a corridor is this wide on screen.
constexpr int32_t kMinCorridorPixels = 21;

class MapViewDangerChecks : public MapViewDangerPlugin, public chart::dangers::DangerCheckHost {
public:
    explicit MapViewDangerChecks(MapView& view, chart::dangers::OwnShipDangerData* shared = &chart::dangers::MapAGNDData());
    ~MapViewDangerChecks() override;

    // Makes both checks' kernel objects; the first failure is returned (and reported).
    chartkernel::HRESULT Init(const chart::dangers::SafetyKernelMaker& maker = chart::dangers::MakeSafetyKernelObjects);
    chart::dangers::OwnShipZoneCheck& OwnShip() { return ownShip_; }
    chart::dangers::RouteCheck& Route() { return route_; }
    chart::dangers::OwnShipDangerData& Shared() { return *shared_; }

    // The view's own-ship call, passed on to the zone check when the view took it.
    int32_t SetOwnShip(int32_t lon, int32_t lat, double course, double speed, uint8_t chartSelection, double turn);
    void ClearOwnShip();

    // The rest of the program's calls on the own-ship check (main thread).
    // 1 when the view is not ready.
    int32_t SetZoneDangerParams(int32_t shipHeight, int32_t lookAheadSeconds, double halfWidthNm, int32_t holdSeconds,
                                double minimumSpeed, uint8_t skipNonEnc);
    // Starts the worker with the interval (ms); the zone half-width goes to 0
    // until the next SetZoneDangerParams.
    int32_t StartZoneDangerCheck(int32_t intervalMs);
    // The published zone polygon; empty when not ready or none.
    std::vector<GeoPoint> GetZoneDangerPoints();
    // Centres the view on a danger of the own-ship collector (source 0) or of
    // a route piece (source 1 or 2 with leg and piece). True when centred.
    bool CentreOnDangerObject(const chartkernel::GUID& object, bool firstList, int32_t source, int32_t leg,
                              int32_t piece);

    // Whether a result's object class is enabled in the highlight mask.
    // Class 0 and restricted areas (whose bit follows their attributes) are
    // read from the object, looked for in the view's databases (the one named
    // first). True when the view is not ready or the object cannot be read,
    // so that a result whose class is unknown stays listed.
    bool IsDangerHighlighted(const chartkernel::GUID& object, int32_t mask, int32_t classCode,
                             const std::string& database = {});

    // Where reports go (the alert side); called on the checks' threads.
    void SetReportHook(std::function<void(const chart::dangers::DangerCheckReport&)> hook);

    // DangerCheckHost
    std::vector<chart::dangers::DangerDatabase> DangerDatabases() override;
    chartkernel::HRESULT GetKernelProperty(int32_t id, chartkernel::Variant* out) override;
    void Redraw() override;
    void Report(const chart::dangers::DangerCheckReport& report) override;
    ordan::util::CritSection* OwnShipResultLock() override { return view_.Dangers().OwnShipResultLock(); }
    ordan::util::CritSection* RouteLegLock() override { return view_.Dangers().RouteLegLock(); }
    ordan::util::CritSection* RouteResultLock() override { return view_.Dangers().RouteResultLock(); }
    ordan::util::CritSection* RouteDangerLock() override { return view_.Dangers().RouteDangerLock(); }

    // MapViewDangerPlugin
    void DrawRouteDangersThroughPresentation(MapView& view, chartkernel::GeoCanvas& canvas,
                                             const chartkernel::CMDispParams& pass, chart::manager::Scene& scene) override;
    void DrawRouteDangerHighlights(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas) override;
    bool DrawPresentDangers(MapView& view, QPainter& dc, chartkernel::GeoCanvas& canvas) override;
    void AfterDrawingPass(MapView& view) override;
    void Stop(MapView& view) override;

private:
    chart::dangers::HighlightColours Colours();
    std::vector<chart::dangers::RouteDangerSet> ShownRouteSets();

    MapView& view_;
    chart::dangers::OwnShipDangerData* shared_;
    chart::dangers::OwnShipZoneCheck ownShip_;
    chart::dangers::RouteCheck route_;
    std::mutex hookMutex_;
    std::function<void(const chart::dangers::DangerCheckReport&)> hook_;
};

}  // namespace chart::view
