// The view's side of the danger checks: the plugged-in checks, the locks
// made for them, the own ship they read and the highlight settings.

#include "chart/view/map_view_danger_host.h"

#include <exception>
#include <utility>

#include "chart/manager/map_view_link.h"
#include "chart/view/map_view.h"

namespace chart::view {

using namespace chartkernel;

void MapViewDangerHost::SetDangerPlugin(std::shared_ptr<MapViewDangerPlugin> plugin) {
    std::shared_ptr<MapViewDangerPlugin> old;
    {
        std::lock_guard<std::mutex> lock(pluginMutex_);
        old = std::exchange(plugin_, std::move(plugin));
    }
    // The old plugin is released outside the lock: its destructor may wait for its workers.
}

std::shared_ptr<MapViewDangerPlugin> MapViewDangerHost::DangerPluginRef() const {
    std::lock_guard<std::mutex> lock(pluginMutex_);
    return plugin_;
}

int32_t MapViewDangerHost::SetOwnShip(int32_t lon, int32_t lat, double course, double speed, uint8_t chartSelection,
                                      double) {
    if (!view_.IsReady() || !view_.CanvasProjection() || !view_.Renderer().IsRunning()) return 1;
    view_.BeginUpdate();
    view_.State().ChangeOwnShip([&](OwnShipState& ship) {
        ship.position = GeoPoint{lon, lat};
        if (speed > 0.2) ship.course = course;
        ship.speed = speed;
        ship.picksChart = chartSelection != 0;
        ship.set = true;
    });
    view_.EndUpdate(false);
    return 0;
}

void MapViewDangerHost::ClearOwnShip() {
    const bool was = view_.State().ChangeOwnShip([](OwnShipState& ship) { return std::exchange(ship.set, false); });
    if (was) {
        view_.BeginUpdate();
        view_.EndUpdate(false);
    }
}

OwnShipState MapViewDangerHost::OwnShip() const { return view_.State().OwnShip(); }

void MapViewDangerHost::SetHighlightMasks(int32_t groundingMask, int32_t routeMask) {
    const bool changed = routeMask != routeMask_;
    groundingMask_ = groundingMask;
    routeMask_ = routeMask;
    if (view_.IsReady() && changed) view_.Redraw();
}

void MapViewDangerHost::SetDangerOverlays(uint8_t routeOverlay, uint8_t alarmListOverlay) {
    // While the radar overlay shows, both danger overlays stay off.
    routeOverlay_ = !view_.RadarOverlay() && routeOverlay != 0;
    alarmListOverlay_ = !view_.RadarOverlay() && alarmListOverlay != 0;
    if (view_.IsReady()) view_.Redraw();
}

void MapViewDangerHost::MakeLocks() {
    routeLegLock_ = std::make_unique<ordan::util::CritSection>();
    ownShipResultLock_ = std::make_unique<ordan::util::CritSection>();
    routeResultLock_ = std::make_unique<ordan::util::CritSection>();
    routeDangerLock_ = std::make_unique<ordan::util::CritSection>();
}

void MapViewDangerHost::ReleaseLocks() {
    routeLegLock_.reset();
    ownShipResultLock_.reset();
    routeResultLock_.reset();
    routeDangerLock_.reset();
}

void MapViewDangerHost::SetUpForKind(int32_t kind) {
    if (kind != kMapViewOverview) return;
    alarmListOverlay_ = true;
    routeOverlay_ = false;
    datasetClipping_ = false;
}

void MapViewDangerHost::ApplyInitialValues(const chart::manager::TMapViewInitialValues& v) {
    groundingMask_ = v.groundingHighlightMask;
    routeMask_ = v.routeHighlightMask;
    zoneHalfWidth_ = v.zoneHalfWidth;
    shipHeight_ = v.shipHeight;
    resultHoldTime_ = v.resultHoldTime;
}

void MapViewDangerHost::RadarOverlaySwitched() {
    routeOverlay_ = false;
    alarmListOverlay_ = false;
}

void MapViewDangerHost::StopChecks() {
    if (auto plugin = DangerPluginRef()) {
        try {
            plugin->Stop(view_);
        } catch (const std::exception&) { view_.LogDebug(0, "<MapView::UnInit> Danger check stop exception"); }
    }
}

HRESULT MapViewDangerHost::SetWorkerOption(int32_t kind, int32_t value) {
    // The own-ship worker belongs to the danger checks; without them there
    // is no worker and nothing to do.
    if (auto plugin = DangerPluginRef()) {
        try {
            return plugin->SetWorkerOption(view_, kind, value);
        } catch (const std::exception&) { return E_UNEXPECTED; }
    }
    return S_OK;
}

}  // namespace chart::view
