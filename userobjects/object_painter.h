#pragma once

// Drawing and picking of the stored objects on the chart overlay, the
// active-route painter, object labels and the nearest waypoint of the
// active route. One walk over the stored records serves drawing, hover,
// select, delete and copy, the route list's entries and the route loader.
//
// Action codes: object type plus 0 draw, 100 draw for the object list, 200
// hover or pick test, 300 delete on click, 400 copy on click; 502 is 2
// without the active-route shortcut; 0 loads the active route only.
//
// Main thread only.

#include <QColor>
#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "shell/geometry/route_geometry.h"
#include "shell/route_types.h"
#include "userobjects/raster_lines.h"
#include "userobjects/records.h"
#include "userobjects/route_list.h"
#include "userobjects/route_loader.h"
#include "shell/common/hook_slots.h"

namespace chart::view {
class ChartViewport;
}  // namespace chart::view
class QPainter;

namespace userobjects {

class OverlayPainters;
class TDbObj;

// The user-object display filter (times in seconds since 1970).
struct ObjectFilter {
    bool on = false;
    bool symbols = true, lines = true;
    uint32_t colourMask = 0x3F;  // bit n-1: colour code n shown
    int64_t from = 0, to = 0;
    int64_t after = 315529201;  // before every stored object
    bool showTime = false;      // symbol labels show their date
};

struct TrackFilter {
    int64_t from = 0, to = 0, after = 0, after2 = 0;
    bool showNames = false;  // "Name / date"
    bool timeMarks = false;
    double displayDays = 0;
    bool dialogVisible = false;
};

// What route monitoring and the mouse tell the route painter.
struct RouteMarks {
    int toWaypoint = -1;
    int etaWaypoint = -1;
    int etaList[2] = {-1, -1};
    int warningWaypoint = -1;
    int movedWaypoint = -1;
    int placedWaypoints = 0;
};

// Overlay colour slots used here.
enum ColourSlot : int {
    kSlotHighlight = 5,
    kSlotOwnTracks = 23,
    kSlotInt1Track = 25,
    kSlotRoutes = 28,
    kSlotPrimaryRoute = 40,
    kSlotSecondaryRoute = 41,
    kSlotLabel = 42,
    kSlotCount = 64,
};

// The chart, the main window's state and the settings a pass reads.
#define PELVO_DRAW_ENVIRONMENT_HOOKS(HOOK)             \
    /* The route waypoint dialog repaints its grid. */ \
    HOOK(waypointGridChanged, void())

struct DrawEnvironment {
    PELVO_HOOK_MEMBERS(PELVO_DRAW_ENVIRONMENT_HOOKS)
    chart::view::ChartViewport* view = nullptr;
    int zoomLevel = 10;
    double displayScale = 0;  // 0: nothing is drawn
    double pixelsPerNm = 1;
    double screenScale = 1;
    QRect mapRect;
    GeoRect viewBounds = kWholeWorldGeoRect;
    bool int1 = false, duskOrNight = false;
    std::array<QColor, kSlotCount> colours{};
    bool trackButtonDown = true, symbolButtonDown = true, queryButtonDown = false;
    bool showRoutesWhilePicking = true, showRoutesWhileDrawing = true;
    bool routeIndexButtonDown = false;
    shell::R_typ* active = nullptr;
    const shell::R_typ* primary = nullptr;
    const shell::R_typ* secondary = nullptr;
    int lineEditMode = 0;  // 2 drawing, 3 editing
    int32_t selectedLine = 0;
    int32_t highlighted = 0;
    int lineToolbarColour = 1;
    int placedPoints = 0;  // points placed while a route or line is drawn
    bool waypointListVisible = false;
    bool routeDeleted = false;
    bool weatherWindowsVisible = false;
    int ownShipX = 0, ownShipY = 0;
    bool joinTrackToOwnShip = false;
    int64_t liveTrackStart = INT64_MAX;
    RouteMarks marks;
    ObjectFilter objects;
    TrackFilter tracks;
    RouteLoadSettings load;
    // The turn computation's program-wide values.
    shell::geometry::TurnContext turn;
};

// Where the mouse is and what it found.
struct PickState {
    int mouseX = 0, mouseY = 0;
    int bestDistance = 1024;
    int32_t nearestId = 0;
    int nearestIndex = -1;
    bool objectHit = false, legHit = false, copyHit = false;
    int pickedIndex = -1;
    int legIndex = -1;
    double legBearing = 0;  // reverse rhumb bearing of a picked leg
    bool hoverOnly = false;
    ObjectRecord clipboard{};
};

// "W 12", with " (!)" when waypoint 12 has a remark.
std::string WaypointLabelText(const shell::R_typ* route, int number);

class UserObjectPainter : public shell::HookOwner {
public:
    UserObjectPainter(TDbObj& store, OverlayPainters& painters);

    DrawEnvironment env;
    PickState pick;
    RouteListModel routeList;
    RouteLoader loader;
    // The object list of the route list window: 1 tracks, 3 lines waiting;
    // 101, 103 filled; 0 closed.
    int listFillState = 0;
    std::vector<std::string> objectListLines;
    int shownTrackCount = 0;
    double shownTrackLength = 0;
    bool trackToDelete = false, lineToDelete = false;
    bool redrawRequested = false;
    int redrawReason = 0;
    // Objects whose geometry cannot be drawn are reported, never removed.
    PELVO_HOOK_SLOT(reportUnusable, void(const ObjectRecord& object, const char* why));
    // A route finished loading; the caller may queue it for the peer.
    PELVO_HOOK_SLOT(routeLoaded, void(shell::R_typ& route));
    // A waypoint list row (1-based number, position texts) and the end of a fill.
    PELVO_HOOK_SLOT(waypointRow, void(int row, int number, const std::string& lat, const std::string& lon));
    PELVO_HOOK_SLOT(waypointListFilled, void(int points));

    void DrawObjectsOfType(QPainter* canvas, int code);
    void DrawStoredObject(QPainter* canvas, int code, bool noLines, int32_t id);
    bool PickRouteWaypoint(int code, int x, int y);
    void DrawObjectOutline(QPainter* canvas, int32_t id);
    void DrawActiveRoute(QPainter* canvas);
    void DrawObjectLabel(QPainter* canvas, int x, int labelNumber, int y);
    int NearestRouteWaypoint(const shell::ChartPoint& position) const;

    // The buffers' size: a batch of points and one slot to close a polygon.
    static constexpr int kBatch = 500;

private:
    struct Drawn {
        QPoint screen;
        shell::ChartPoint chart;
        int32_t time = 0;
        uint16_t course = 0, marker = 0, extra = 0;
        uint8_t legFlag = 0;
        int number = 0;
    };
    bool ToScreen(const shell::ChartPoint& p, int* x, int* y) const;
    bool InMap(int x, int y) const;
    QColor SlotColour(int slot) const;
    void Hit(int code, const ObjectRecord& rec, int index, bool onLeg, double legBearing);
    void DrawPolyline(QPainter& p, std::span<const Drawn> points, int type, bool longLegs, double limitNm,
                      double referenceStep);
    void PointObject(QPainter* canvas, const ObjectRecord& r, int t, bool copy, bool del, bool list);

    // Chart and screen positions of the points of objects drawn lately,
    // kept while the view and the stored points stay as they were.
    struct ViewKey {
        GeoPoint centre;
        double scale = 0, rotation = 0;
        int32_t width = 0, height = 0;
        uint64_t pointWrites = 0;
        bool operator==(const ViewKey&) const = default;
    };
    struct Placed {
        std::vector<shell::ChartPoint> chart;
        std::vector<QPoint> screen;
    };
    const Placed& PlacesOf(int32_t id, const std::vector<PointRecord>& points);
    ViewKey viewKey_;
    std::unordered_map<int32_t, Placed> placeCache_;

    WideLinePainter wideLines_;
    TDbObj& store_;
    OverlayPainters& painters_;
    int drawnCount_ = -1;
    double measured_ = 0;
    bool stopCall_ = false;
};

}  // namespace userobjects
