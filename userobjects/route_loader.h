#pragma once

// Loading a stored route into the active route. The drawing of stored
// objects hands every point it reads of the route to Point and calls
// EndBatch after each batch; the loader fills the waypoints and the header,
// reverses a route chosen with Retour, interpolates great-circle legs into
// waypoints of at most about 300 NM, places the critical points and splices
// a route picked in append mode into the route already in the editor.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/route_types.h"
#include "userobjects/records.h"
#include "userobjects/waypoint_standards.h"

namespace chart::view {
class ChartViewport;
}  // namespace chart::view

namespace userobjects {

class TDbObj;

struct RouteLoadSettings {
    bool forward = true;      // Select (forward) or Retour
    bool interpolate = true;  // great-circle legs split into waypoints
    // The loader's own defaults, for a route that carries none. A load
    // replaces each by the store's standard (TDbObj::Standards) when that
    // is above 0.
    int16_t defaultTurnRadius = 10, defaultLane = 10, defaultSpeed = 100;
    std::string retourCaption = "Retour";
};

// The settings with the standards as the defaults of a route that carries
// none; a standard of 0 or less keeps the default the settings hold.
RouteLoadSettings WithStandards(RouteLoadSettings settings, const WaypointStandards& standards);

// Waypoint of the route among its first `first` waypoints nearest to the
// position within 0.2 NM (the first smallest below 9 NM), or -1.
int NearestRouteWaypoint(const shell::R_typ& route, const shell::ChartPoint& position, int first);

class RouteLoader {
public:
    explicit RouteLoader(TDbObj& store) : store_(store) {}

    // Starts a load into the route; in append mode the waypoints present
    // stay and the new route is spliced in. isPrimary: the route is the
    // primary route (its id is remembered as the last selected one).
    void Begin(shell::R_typ& route, const ObjectRecord& object, const RouteLoadSettings& settings, bool isPrimary,
               chart::view::ChartViewport* view);
    // One point read (batch index j of a batch of batchCount points).
    void Point(const PointRecord& point, int j, int batchCount);
    void EndBatch();
    bool active() const { return route_ != nullptr; }
    void Finish() { route_ = nullptr; }

    // The last selected primary route (settings keys last_sel_r1_route and
    // last_sel_r1_wptour), when a primary route with a real id is loaded.
    std::function<void(int32_t id, bool forward)> rememberPrimary;
    // The route's default speed (the ETA-check up-downs show it).
    std::function<void(int16_t speed)> defaultSpeedLoaded;
    shell::ChartPoint lastLoadedPosition;

private:
    void AddWaypointSlot(int slot, const PointRecord& p, int j);
    void Interpolate(const shell::ChartPoint& to);
    void ApplyReverse();
    void ComputeLegs();
    void PlaceCriticalPoints();
    void Splice();
    void HideCriticalPoints(int fromIndex, int toIndex);
    void ScreenPoint(shell::WP_typ& wp);

    TDbObj& store_;
    shell::R_typ* route_ = nullptr;
    chart::view::ChartViewport* view_ = nullptr;
    ObjectRecord object_{};
    RouteLoadSettings settings_;
    bool isPrimary_ = false;
    int m_ = 0;  // waypoints present before the load
    int u_ = -1, v_ = -1, w_ = -1, c_ = -1;
    bool greatCirclePending_ = false;
};

}  // namespace userobjects
