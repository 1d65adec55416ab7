#pragma once

// The view's side of the danger checks (own-ship zone, route check): the
// slot they plug into, the locks the view makes for them, the own ship they
// read, the highlight masks and the danger overlays. The checks themselves
// live with their own code (MapViewDangerChecks) and reach the view only
// through MapViewDangerPlugin's hand-over points; the view stops them before
// it releases its kernel objects.

#include <QPainter>
#include <cstdint>
#include <memory>
#include <mutex>

#include "chart/manager/map_view_initial_values.h"
#include "chart/manager/view_scene.h"
#include "chart/view/map_view_state.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/win/locks.h"

namespace chart::view {

class MapView;

// The danger checks as the view sees them. Every call is guarded by the
// view: an exception thrown here is caught and logged.
class MapViewDangerPlugin {
public:
    virtual ~MapViewDangerPlugin() = default;
    // Drawing pass, before the play: route dangers drawn by the kernel
    // presentation (pass table in force, the scene's drawn-objects record set).
    virtual void DrawRouteDangersThroughPresentation(MapView& /*view*/, chartkernel::GeoCanvas& /*canvas*/,
                                                     const chartkernel::CMDispParams& /*pass*/, chart::manager::Scene& /*scene*/) {}
    // Drawing pass, after the play: route-danger object highlights.
    virtual void DrawRouteDangerHighlights(MapView& /*view*/, QPainter& /*dc*/, chartkernel::GeoCanvas& /*canvas*/) {}
    // Presenting: own-ship danger highlights into the composed picture
    // (view's canvas with the composition painter). True when drawn.
    virtual bool DrawPresentDangers(MapView& /*view*/, QPainter& /*dc*/, chartkernel::GeoCanvas& /*canvas*/) {
        return false;
    }
    // After every drawing pass (the armed route check runs now).
    virtual void AfterDrawingPass(MapView& /*view*/) {}
    // The view is being released: stop every worker, drop kernel references.
    virtual void Stop(MapView& /*view*/) {}
    // Own-ship worker switches reaching the view as options 7 (start/stop)
    // and 9 (interval in ms, -1 wait without time-out).
    virtual chartkernel::HRESULT SetWorkerOption(MapView& /*view*/, int32_t /*kind*/, int32_t /*value*/) {
        return chartkernel::S_OK;
    }
};

class MapViewDangerHost {
public:
    explicit MapViewDangerHost(MapView& view) : view_(view) {}
    MapViewDangerHost(const MapViewDangerHost&) = delete;
    MapViewDangerHost& operator=(const MapViewDangerHost&) = delete;

    void SetDangerPlugin(std::shared_ptr<MapViewDangerPlugin> plugin);
    MapViewDangerPlugin* DangerPlugin() const { return DangerPluginRef().get(); }
    // A held copy: the plugin may be swapped while the drawing thread or a worker uses it.
    std::shared_ptr<MapViewDangerPlugin> DangerPluginRef() const;

    // Own ship as the danger side sets it (1 when the view is not ready or does not draw).
    int32_t SetOwnShip(int32_t lon, int32_t lat, double course, double speed, uint8_t chartSelection, double turn);
    void ClearOwnShip();
    OwnShipState OwnShip() const;

    void SetHighlightMasks(int32_t groundingMask, int32_t routeMask);
    int32_t GroundingHighlightMask() const { return groundingMask_; }
    int32_t RouteHighlightMask() const { return routeMask_; }
    // Own-ship check values of the last initial-values record.
    double ZoneHalfWidth() const { return zoneHalfWidth_; }
    int32_t ShipHeight() const { return shipHeight_; }
    int32_t ResultHoldTime() const { return resultHoldTime_; }
    void SetDangerOverlays(uint8_t routeOverlay, uint8_t alarmListOverlay);
    bool RouteCheckOverlay() const { return routeOverlay_; }
    bool AlarmListOverlay() const { return alarmListOverlay_; }
    bool DatasetClipping() const { return datasetClipping_; }

    // Locks made by the view's Init (null before it and after UnInit).
    ordan::util::CritSection* OwnShipResultLock() const { return ownShipResultLock_.get(); }
    ordan::util::CritSection* RouteLegLock() const { return routeLegLock_.get(); }
    ordan::util::CritSection* RouteResultLock() const { return routeResultLock_.get(); }
    ordan::util::CritSection* RouteDangerLock() const { return routeDangerLock_.get(); }

private:
    friend class MapView;
    void MakeLocks();
    void ReleaseLocks();
    // The view kind's overlay defaults (the overview shows the alarm list).
    void SetUpForKind(int32_t kind);
    void ApplyInitialValues(const chart::manager::TMapViewInitialValues& values);
    // The radar overlay came on or went off: both danger overlays go off.
    void RadarOverlaySwitched();
    // Stops the checks' workers (the view is being released).
    void StopChecks();
    chartkernel::HRESULT SetWorkerOption(int32_t kind, int32_t value);

    MapView& view_;
    mutable std::mutex pluginMutex_;
    std::shared_ptr<MapViewDangerPlugin> plugin_;  // under pluginMutex_; read via DangerPluginRef
    int32_t groundingMask_ = -1;
    int32_t routeMask_ = -1;
    double zoneHalfWidth_ = 0.1;
    int32_t shipHeight_ = 10;
    int32_t resultHoldTime_ = 10;
    bool routeOverlay_ = false;
    bool alarmListOverlay_ = false;
    bool datasetClipping_ = true;
    std::unique_ptr<ordan::util::CritSection> ownShipResultLock_;
    std::unique_ptr<ordan::util::CritSection> routeLegLock_;
    std::unique_ptr<ordan::util::CritSection> routeResultLock_;
    std::unique_ptr<ordan::util::CritSection> routeDangerLock_;
};

}  // namespace chart::view
