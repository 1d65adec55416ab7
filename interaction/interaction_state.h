#pragma once

// The chart's interaction state: which mode a click is in, what is being
// drawn or edited, the drag in progress and the points of the two-point
// operations. One record that the click, mouse, key and function-key
// handling and the overlay all read; main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "shell/route_types.h"
#include "userobjects/records.h"

namespace interaction {

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

enum class MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

// Per-axis pixel tolerances of the screen hit tests.
constexpr int kPointTolerance = 10;   // at most: points, handles, symbols
constexpr int kTargetTolerance = 12;  // below: targets and the own ship
constexpr int kFarTolerance = 20;     // below: bearing ends, rendezvous, tide stations
constexpr int kMinPointSpacing = 5;   // a new point differs from the last click by at least this
constexpr int kMaxDrawingPoints = 500;
constexpr int kOwnShipHit = 2048;  // the own ship in the ETA check
constexpr int kTrackPointPick = 272727;

// The functions of the user-data transfer.
constexpr int kDataCopyOut = 0, kDataCopyIn = 1, kDataTransfer = 2, kDataDelete = 3;
// The transfer list's entry of copying in.
constexpr int kDataCopyInEntry = 1;

// Route edit states of R_typ::mode.
constexpr int kRouteEmpty = 0, kRouteLoaded = 1, kRouteDrawing = 2, kRouteEditing = 3;

inline bool WithinPoint(int dx, int dy) {
    return dx >= -kPointTolerance && dx <= kPointTolerance && dy >= -kPointTolerance && dy <= kPointTolerance;
}
inline bool WithinBelow(int dx, int dy, int tolerance) {
    return dx > -tolerance && dx < tolerance && dy > -tolerance && dy < tolerance;
}

// The camera target box: the point the on-chart camera aims at. A click on
// it attaches it to the cursor until a target is chosen; the chosen target
// (the partner) then carries the aim with it and names it in the texts.
struct CameraTargetBox {
    bool on = false;                // the camera control is on
    ScreenPoint anchor;             // the aiming point on the screen
    GeoPoint position;              // and on the chart
    bool choosingPartner = false;   // the aiming point follows the cursor
    int partner = -1;               // the target slot the aim follows; -1 none
    std::string text1, text2;       // its name, and the call sign of an AIS ship
    bool refresh = false;           // the aim moved: the camera is told again
};

struct InteractionState {
    // ---- modes ----
    bool editActive = false;
    int deleteMode = 0;    // 1 track, 2 route, 3 line or area, 5 symbol, 7 restriction line
    int selectMode = 0;    // 1 track, 2 route, 3 line or area
    int lineEditMode = 0;  // 2 drawing, 3 editing
    int lineType = 0;      // 0 line, 1 polygon, 2 circle, 3 rectangle, 4 position line, 5 and 6 currents
    int lineColour = 1;    // 1..6
    int symbolCode = 50, symbolColour = 4;
    bool symbolPlaceMode = false;
    bool symbolMoveMode = false;
    bool trackCutMode = false, trackColourMode = false;
    int trackColour = 1;  // the track dialog's colour
    int indexLineMode = 0;
    int restrictionLineStep = 0;
    int lopPointStep = 0;
    bool eventMarkBearing = false;
    bool bearingOriginSet = false;
    bool bearingEndFixed = false;
    bool areaSelectActive = false, areaSelectForWeather = false;
    bool redrawRequested = false;
    bool chartMoved = false;  // the form's chart-moved flag
    bool chartPickingOfRoutes = true;
    bool followWhileDrawing = false;

    // ---- editing ----
    shell::R_typ* editedRoute = nullptr;
    int pointCount = 0;
    int32_t editedObjectId = 0;
    int32_t savedRouteId = 0;
    // The stored route a picked route is joined to (route add); 0 none.
    int32_t routeToExtend = 0;
    // The monitored route is changed as a copy in the secondary slot while
    // the autopilot steers along it; OK puts the copy back.
    bool routeEditOnCopy = false;
    int movingPoint = -1;
    int insertLeg = -1;
    int turnDragIndex = -1;
    int laneDragIndex = -1;
    int32_t heldSymbolId = 0;
    // The screen points of the line being drawn or edited.
    std::vector<ScreenPoint> linePoints;

    // ---- pick results ----
    bool objectPicked = false;
    bool legHitFlag = false;
    bool routeForward = true;
    userobjects::ObjectRecord picked{};
    int32_t lastPickedId = 0;
    double pickedLegCourse = 0;

    // ---- route monitoring indices read and changed here ----
    int fromWaypoint = 0;
    int toWaypoint = -1;
    int toWaypointShown = -1;
    int etaCheckFrom = -1, etaCheckTo = -1;
    bool monitoringActive = false;

    // ---- points ----
    GeoPoint cursorGeo;
    ScreenPoint cursorPoint;
    GeoPoint anchorGeo;
    ScreenPoint anchorScreen;
    GeoPoint secondGeo;
    // The cross bearing that held the two-point figure's second point in
    // the last overlay pass (1..360); 0 none. The click keeps to it.
    int crossBearing = 0;
    ScreenPoint clickPoint;
    int zoomLevel = 10;
    CameraTargetBox cameraBox;
    // The data-area bounds of a rectangle selection, degrees x 600,000.
    int32_t areaNorth = 0, areaSouth = 0, areaEast = 0, areaWest = 0;

    // ---- mouse hover results ----
    std::vector<int> hoveredLights;
    int hoveredLight = -1;
    int hoveredWaypoint = -1;
    int hoveredInfoLabel = -1;
    bool hoverRepaintLights = false, hoverRepaintWaypoints = false;
    bool cursorMoved = false;
    int waypointGridHover = 0;
};

// The edited route's point-file number of waypoint i (from 0).
inline int StoredPointNumber(const InteractionState& s, int i) {
    if (!s.editedRoute || s.routeForward) return i + 1;
    return s.editedRoute->count - i;
}

}  // namespace interaction
