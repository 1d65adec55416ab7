#include "interaction/chart_click.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "interaction/camera_target_box.h"
#include "interaction/edit_overlay.h"
#include "interaction/route_loading.h"
#include "shell/geometry/route_geometry.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"
#include "userobjects/track_simplify.h"

namespace interaction {

using userobjects::ObjectRecord;
using userobjects::PointRecord;
using userobjects::ToStoreUnits;

namespace {

bool IsStored(const shell::R_typ* r) { return r && r->routeId != 0 && r->routeId != shell::geometry::kExternalRouteId; }

}  // namespace

void EtaCheckClick(int h, int* from, int* to, int P, int toWaypoint) {
    int& F = *from;
    int& T = *to;
    auto clear = [&] { F = T = -1; };
    if (F == -1) {
        F = h;
        T = toWaypoint;
    } else if (T == -1 || T == toWaypoint) {
        T = h;
    } else if (h == kOwnShipHit) {
        if (T < P) {
            T = h;
        } else if (h == F || h == T) {
            clear();
        } else {
            F = h;
        }
    } else if (F == kOwnShipHit) {
        if (h == T) {
            clear();
        } else if (h >= P) {
            T = h;
        } else {
            F = h;
            T = kOwnShipHit;
        }
    } else if (T == kOwnShipHit) {
        if (h == F) {
            clear();
        } else if (h >= P) {
            F = kOwnShipHit;
            T = h;
        } else {
            F = h;
        }
    } else if (T < h) {
        T = h;
    } else if (h < F) {
        F = h;
    } else if (h == F || h == T) {
        clear();
    } else if (std::abs(h - F) < std::abs(T - h)) {
        F = h;
    } else if (F == toWaypoint) {
        F = h;
    } else {
        T = h;
    }
    if (F == T) clear();
    if (F == -1 || T == -1) return;
    const bool swap =
        (F != kOwnShipHit && T != kOwnShipHit && T < F) || (F == kOwnShipHit && T < P) || (T == kOwnShipHit && F >= P);
    if (swap) std::swap(F, T);
}

ChartClickHandler::ChartClickHandler(InteractionState& state, userobjects::TDbObj& store,
                                     chart::view::ChartViewport& view, ChartHost& host)
    : s_(state), store_(store), view_(view), host_(host), editor_(store, state, host), picker_(store, view) {}

double ChartClickHandler::PixelsPerNm() {
    const chart::view::ClientRect area = view_.ScreenArea();
    const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
    GeoPoint a, b;
    if (!view_.ToGeo(cx, cy, &a) || !view_.ToGeo(cx, cy + 100, &b)) return 1;
    double d = 0, c = 0;
    shell::geometry::RhumbDistBearing(&d, &c, shell::ChartPoint{b.lon, b.lat}, shell::ChartPoint{a.lon, a.lat});
    return d > 0 ? 100.0 / d : 1;
}

bool ChartClickHandler::CentreAtScreen(int x, int y) {
    GeoPoint g;
    if (!view_.ToGeo(x, y, &g) || !view_.SetCentre(g)) return false;
    host_.ChartMoved();
    return true;
}

void ChartClickHandler::ChartClick(bool sender, MouseButton button, int x, int y) {
    host_.NoteOperatorActivity();
    if (!host_.StartupDone() || x > host_.ScreenWidth()) return;
    if (button == MouseButton::kMiddle && host_.AcknowledgeAlarms(1, 0, 0)) return;
    s_.clickPoint = ScreenPoint{x, y};
    sender_ = sender;
    if (sender) {
        // A real click is where the mouse is; a simulated one keeps the
        // position it was given (the typed position stays exact).
        s_.cursorPoint = s_.clickPoint;
        GeoPoint g;
        // Off the chart (beyond a pole): nothing is placed at a stale position.
        if (!view_.ToGeo(x, y, &g)) return;
        s_.cursorGeo = g;
    }
    if (host_.MoveCursorShown()) {
        CentreAtScreen(x, y);
        host_.SetDown("AutoBtn", false);
        s_.chartMoved = true;
        return;
    }
    if (host_.NoticeClick(x, y, button)) return;
    ScreenPoint own;
    ownShipHit_ = host_.OwnShipScreen(&own) && WithinBelow(x - own.x, y - own.y, kTargetTolerance);
    switch (button) {
        case MouseButton::kLeft: LeftClick(sender); break;
        case MouseButton::kRight: RightClick(sender); break;
        case MouseButton::kMiddle: MiddleClick(); break;
    }
}

void ChartClickHandler::CommonTail(MouseButton button) {
    host_.WeatherGraphAtClick(s_.cursorGeo);
    if (button == MouseButton::kMiddle || host_.AutoReleasesOnClick()) host_.SetDown("AutoBtn", false);
    s_.chartMoved = true;
}

// ---- left button ----

void ChartClickHandler::LeftClick(bool sender) {
    if (host_.IsShown("CRoutesDlg")) host_.SpecifiedPosition(s_.cursorGeo);
    // A pick the mariner armed in a tool window comes before the chart's own modes.
    if (host_.ToolClick(ClickTool::kWindowPicks, MouseButton::kLeft, s_.clickPoint.x, s_.clickPoint.y)) return;
    if (s_.areaSelectActive) return AreaSelect();
    if (host_.IsDown("QueryBtn")) return QueryPick();
    if (s_.deleteMode == 1 || s_.deleteMode == 3 || s_.deleteMode == 5) return DeletePick();
    if (s_.deleteMode == 7 && !host_.IsShown("CRoutesDlg")) s_.deleteMode = 0;
    if (s_.deleteMode == 7 && host_.DeleteRestrictionAtCursor(s_.clickPoint.x, s_.clickPoint.y)) return;
    if (s_.trackColourMode) {
        const PickHit hit = picker_.Pick(userobjects::kTrack, s_.clickPoint);
        if (hit.picked) {
            ObjectRecord rec;
            if (store_.ReadObject(userobjects::kTrack, hit.record.id, &rec) == 0) {
                rec.style = static_cast<int16_t>(s_.trackColour);
                store_.RewriteObject(rec);
            }
            s_.redrawRequested = true;
        }
    }
    if (s_.symbolPlaceMode) return PlaceSymbol();
    if (s_.symbolMoveMode) return MoveSymbol();
    if (s_.selectMode != 0 &&
        !(s_.selectMode == 2 && !s_.chartPickingOfRoutes && (host_.IsDown("btnPickRt") || host_.IsDown("btnAddRt"))))
        return SelectPick(sender);
    if (s_.restrictionLineStep >= 1) {
        if (s_.restrictionLineStep == 1) {
            s_.anchorGeo = s_.cursorGeo;
            s_.anchorScreen = s_.clickPoint;
            s_.restrictionLineStep = 2;
        } else {
            s_.secondGeo = s_.cursorGeo;
            if (host_.IsShown("CRoutesDlg") && host_.IsDown("SpdBtnNewRestrict"))
                host_.RestrictionLine(s_.anchorGeo, s_.secondGeo);
            s_.restrictionLineStep = 1;
        }
        return;
    }
    const bool bearingTool = host_.IsDown("BearingBtn") && !s_.eventMarkBearing;
    if (bearingTool) return BearingLeftClick();
    if (host_.ToolClick(ClickTool::kRendezvous, MouseButton::kLeft, s_.clickPoint.x, s_.clickPoint.y)) return;
    if (host_.PlaceNameClick(s_.cursorGeo)) return;

    const shell::R_typ* r = s_.editedRoute;
    if (host_.IsShown("LineBar") && s_.editActive && s_.lineType >= 2) return TwoPointFigure();
    if ((r && r->mode == kRouteDrawing) || s_.lineEditMode == 2) return DrawPoint();
    if ((r && r->mode == kRouteEditing) || s_.lineEditMode == 3) return EditClick();
    if (host_.IsDown("btnRtIndex")) return IndexLineClick();
    if (DefaultLeftClick(sender)) CommonTail(MouseButton::kLeft);
}

// ---- the bearing tool ----

void ChartClickHandler::BearingLeftClick() {
    if (host_.AcknowledgeAlarms(0, 0, 0)) return;
    if (ownShipHit_) {
        // Back to a bearing from the own ship that follows the mouse.
        s_.bearingOriginSet = false;
        s_.bearingEndFixed = false;
        host_.SetShown("edCross", false);
        if (host_.OwnShipSpeed() > 1) host_.SetShown(host_.Setting("show_bearing_cpa") ? "CpaPanel" : "EtaPanel", true);
    } else {
        s_.bearingOriginSet = true;
        s_.bearingEndFixed = false;
        if (host_.Setting("show_bearing_cpa")) {
            host_.SetShown("CpaPanel", false);
            host_.SetShown("EtaPanel", true);
        }
        s_.anchorGeo = s_.cursorGeo;
        s_.anchorScreen = s_.clickPoint;
        host_.PaintOverlay();
    }
}

void ChartClickHandler::BearingRightClick() {
    if (host_.AcknowledgeAlarms(0, 0, 0)) return;
    if (ownShipHit_) s_.bearingEndFixed = s_.bearingOriginSet;
    if (s_.bearingOriginSet) {
        if (!ownShipHit_) RouteFromBearingLine();
    } else if (!ownShipHit_) {
        s_.bearingEndFixed = true;  // the line stays where the cursor is
    }
    s_.secondGeo = s_.cursorGeo;
    s_.redrawRequested = true;
}

void ChartClickHandler::RouteFromBearingLine() {
    shell::R_typ* r = s_.editedRoute;
    if (!r || !host_.AskYesNo("???", auxText ? auxText(4) : std::string())) return;
    if (endRouteMonitoring && !endRouteMonitoring()) return;
    // An unstored route: the own ship, the bearing origin and the cursor.
    ResetRoute(*r);
    const GeoPoint points[] = {host_.OwnShipPosition(), s_.anchorGeo, s_.cursorGeo};
    int n = 0;
    for (const GeoPoint& g : points) {
        if (n > 0 && r->wp[n - 1].lon == g.lon && r->wp[n - 1].lat == g.lat) continue;
        r->wp[n].lon = g.lon;
        r->wp[n].lat = g.lat;
        ScreenPoint sp;
        if (ScreenOf(g, &sp)) {
            r->wp[n].screenX = sp.x;
            r->wp[n].screenY = sp.y;
        }
        ++n;
    }
    r->count = n;
    r->routeId = shell::geometry::kExternalRouteId;
    r->mode = kRouteLoaded;
    r->modified = r->recompute = 1;
    RecomputeLegs(*r);
    s_.routeForward = true;
    s_.bearingOriginSet = s_.bearingEndFixed = false;
    host_.StartRouteCheck();
    host_.SetDown("BearingBtn", false);
    host_.SetDown("RouteBtn", true);
    for (const char* panel : {"edCross", "EtaPanel", "CpaPanel", "pnBrgHint"}) host_.SetShown(panel, false);
}

bool ChartClickHandler::NearRadarCursor() const {
    ScreenPoint radar;
    return host_.RadarCursorTarget(&radar) &&
           WithinBelow(s_.clickPoint.x - radar.x, s_.clickPoint.y - radar.y, kFarTolerance);
}

// False when the click was the radar cursor's (no redraw asked).
bool ChartClickHandler::BearingMiddleClick() {
    // While the calculator takes lines of position the bearings go there, not to the list.
    const bool lopPage = host_.CalculatorLopPage();
    if (s_.bearingOriginSet) {
        if (!lopPage) host_.AddBearing(2, s_.anchorGeo, s_.cursorGeo);
        host_.SetShown("edCross", false);
        return true;
    }
    if (NearRadarCursor()) {
        host_.AddBearing(4, host_.OwnShipPosition(), s_.cursorGeo);
        return false;
    }
    if (!lopPage) host_.AddBearing(1, host_.OwnShipPosition(), s_.cursorGeo);
    return true;
}

void ChartClickHandler::AreaSelect() {
    s_.pointCount += 1;
    if (s_.pointCount == 1) {
        s_.anchorGeo = s_.cursorGeo;
        s_.anchorScreen = s_.clickPoint;
        return;
    }
    const GeoPoint a = s_.anchorGeo, b = s_.cursorGeo;
    s_.areaEast = ToStoreUnits(std::max(a.lon, b.lon));
    s_.areaWest = ToStoreUnits(std::min(a.lon, b.lon));
    s_.areaNorth = ToStoreUnits(std::max(a.lat, b.lat));
    s_.areaSouth = ToStoreUnits(std::min(a.lat, b.lat));
    s_.pointCount = 0;
    host_.PaintOverlay();
    const bool weather = s_.areaSelectForWeather;
    if (weather) s_.areaSelectActive = false;
    host_.DataAreaSelected(weather);
    s_.areaSelectForWeather = false;
}

void ChartClickHandler::QueryPick() {
    if (host_.AcknowledgeAlarms(0, 0, 0)) return;
    host_.HideObjectQuery();
    auto pickAll = [&](int32_t skip) -> PickHit {
        std::vector<int> kinds;
        if (host_.IsDown("SymbolBtn"))
            kinds = {userobjects::kSymbol, userobjects::kZone, userobjects::kField, userobjects::kPositionLine};
        kinds.push_back(userobjects::kRoute);
        if (host_.IsDown("SymbolBtn") || s_.lineEditMode != 0) kinds.push_back(userobjects::kLine);
        if (host_.IsDown("TrackBtn")) kinds.push_back(userobjects::kTrack);
        for (int kind : kinds) {
            const PickHit hit = picker_.Pick(kind, s_.clickPoint, skip);
            if (hit.picked) return hit;
        }
        return {};
    };
    PickHit hit = pickAll(s_.lastPickedId);
    if (!hit.picked && s_.lastPickedId != 0) {
        // Every object under the click was the one shown last: start again.
        s_.lastPickedId = 0;
        hit = pickAll(0);
    }
    s_.secondGeo = s_.cursorGeo;
    if (hit.picked) {
        s_.lastPickedId = hit.record.id;
        s_.picked = hit.record;
        host_.ShowObjectQueryAt(hit.record, hit.index, hit.legHit);
        s_.objectPicked = false;
        return;
    }
    s_.lastPickedId = 0;
    // The notice overlay's features, then the chart objects.
    if (host_.ToolClick(ClickTool::kAioFeatures, MouseButton::kLeft, s_.clickPoint.x, s_.clickPoint.y)) {
        host_.HideObjectQuery();
        s_.objectPicked = false;
        return;
    }
    host_.ShowChartPickReport(s_.cursorGeo, kPointTolerance);
    host_.PaintOverlay();
    s_.objectPicked = false;
}

void ChartClickHandler::DeletePick() {
    std::vector<int> kinds;
    if (s_.deleteMode == 1) kinds = {userobjects::kTrack};
    if (s_.deleteMode == 3)
        kinds = {userobjects::kLine,         userobjects::kZone,       userobjects::kField,
                 userobjects::kPositionLine, userobjects::kFileObject, userobjects::kRouteLinked};
    if (s_.deleteMode == 5) kinds = {userobjects::kSymbol};
    for (int kind : kinds) {
        const PickHit hit = picker_.Pick(kind, s_.clickPoint);
        if (!hit.picked) continue;
        store_.DeleteObject(kind, hit.record.id);
        s_.redrawRequested = true;
        return;
    }
}

void ChartClickHandler::PlaceSymbol() {
    // The own-ship record is not touched: a mark is a user object only.
    editor_.SaveMarkObject(s_.cursorGeo, s_.symbolCode, 0, s_.symbolColour);
    s_.redrawRequested = true;
    if (host_.IsDown("btnMarkEP")) {
        s_.symbolPlaceMode = false;
        host_.SetDown("btnMarkEP", false);
    }
}

void ChartClickHandler::MoveSymbol() {
    if (s_.heldSymbolId != 0) {
        // The held symbol follows the cursor: this click drops it here.
        ObjectRecord rec;
        if (store_.ReadObject(userobjects::kSymbol, s_.heldSymbolId, &rec) == 0) {
            rec.lat1 = rec.lat2 = ToStoreUnits(s_.cursorGeo.lat);
            rec.lon1 = rec.lon2 = ToStoreUnits(s_.cursorGeo.lon);
            rec.style = static_cast<int16_t>(s_.symbolColour);
            rec.time = static_cast<int32_t>(host_.Now() != 0 ? host_.Now() : store_.Now());
            rec.valueB = static_cast<uint16_t>(s_.symbolCode);
            store_.RewriteObject(rec);
        }
        s_.heldSymbolId = 0;
        s_.objectPicked = false;
        s_.redrawRequested = true;
        host_.SetShown("RoutePanel", false);
        return;
    }
    const PickHit hit = picker_.Pick(userobjects::kSymbol, s_.clickPoint);
    if (!hit.picked) return;
    s_.heldSymbolId = hit.record.id;
    s_.symbolCode = hit.record.valueB != 0 ? hit.record.valueB : s_.symbolCode;
    s_.symbolColour = hit.record.style != 0 ? hit.record.style : s_.symbolColour;
    s_.objectPicked = true;
    s_.anchorGeo = s_.cursorGeo;
    host_.SetShown("RoutePanel", true);
}

void ChartClickHandler::SelectPick(bool sender) {
    const int kind = s_.selectMode == 1   ? userobjects::kTrack
                     : s_.selectMode == 2 ? userobjects::kRoute
                                          : userobjects::kLine;
    PickHit hit = picker_.Pick(kind, s_.clickPoint);
    // A route picked while none is edited may come from a past track, reduced to a new stored route.
    const int deviation = trackToRouteDeviation ? trackToRouteDeviation() : -1;
    if (s_.selectMode == 2 && s_.editedRoute && s_.editedRoute->routeId == 0 && deviation >= 0) {
        const PickHit track = picker_.Pick(userobjects::kTrack, s_.clickPoint);
        if (track.picked) {
            store_.PickBuffer = track.record;
            const int32_t route = userobjects::SimplifyTrack(store_, deviation);
            userobjects::ObjectRecord made;
            if (route != 0 && store_.ReadObject(userobjects::kRoute, route, &made) == 0) {
                hit.picked = true;
                hit.record = made;
            }
        }
    }
    s_.objectPicked = hit.picked;
    if (hit.picked) s_.picked = hit.record;
    if (s_.selectMode == 2 && s_.editedRoute) {
        shell::R_typ& r = *s_.editedRoute;
        if (hit.picked) {
            const int repaired = RepairRouteNumbering(store_, hit.record.id);
            if (repaired != 0) {
                char text[96];
                std::snprintf(text, sizeof text, "WP %d is repaired. Check route onward from this wp!", repaired);
                host_.Message("Warning !", text);
            }
            const int mode = r.mode;
            r.mode = 0;
            // A route picked to add is joined to the waypoints of the route it extends.
            const bool append = s_.routeToExtend != 0 && hit.record.id != s_.routeToExtend;
            s_.routeToExtend = 0;
            LoadStoredRoute(store_, r, hit.record.id, sender, &view_, append);
            r.mode = mode == kRouteEmpty ? kRouteLoaded : std::max(mode, kRouteLoaded);
            if (r.mode == kRouteEditing || r.mode == kRouteDrawing) r.mode = kRouteLoaded;
            s_.routeForward = sender;
            r.modified = 1;
            host_.SetDown("btnPickRt", false);
            host_.SetDown("btnAddRt", false);
            s_.editActive = false;
        } else if (r.routeId == 0 && s_.savedRouteId != 0) {
            s_.routeToExtend = 0;
            LoadStoredRoute(store_, r, s_.savedRouteId, true, &view_);
            r.mode = kRouteLoaded;
        }
        host_.RefreshRouteTable();
    }
    if (s_.selectMode == 3 && hit.picked && lineSelected) lineSelected(hit.record.id);
    if (s_.selectMode == 3 && hit.picked && s_.lineEditMode != 0) {
        s_.editedObjectId = hit.record.id;
        const int style = hit.record.style;
        s_.lineColour = style > 10 ? style - 10 : style;
        s_.lineType = style > 10 ? 1 : 0;
        s_.linePoints.clear();
        for (const PointRecord& p : store_.Points(hit.record.id)) {
            ScreenPoint sp;
            ScreenOf(StoreToGeo(p.lat, p.lon), &sp);
            s_.linePoints.push_back(sp);
        }
        s_.pointCount = static_cast<int>(s_.linePoints.size());
    }
    if (hit.picked) {
        host_.SetShown("DbObj", false);
        s_.objectPicked = false;
        s_.selectMode = 0;
        s_.redrawRequested = true;
    }
}

void ChartClickHandler::TwoPointFigure() {
    s_.pointCount += 1;
    if (s_.pointCount == 1) {
        s_.anchorGeo = s_.cursorGeo;
        s_.anchorScreen = s_.clickPoint;
        host_.SetShown("RoutePanel", true);
        if (s_.lineType == 4) host_.SetShown("CrossPanel", true);
        return;
    }
    if (WithinBelow(s_.clickPoint.x - s_.anchorScreen.x, s_.clickPoint.y - s_.anchorScreen.y, kMinPointSpacing)) {
        s_.pointCount -= 1;
        return;
    }
    // A typed cross bearing holds the second point where the preview showed it.
    if (s_.crossBearing >= 1 && s_.crossBearing <= 360)
        s_.cursorGeo = CrossBearingPoint(s_.anchorGeo, s_.cursorGeo, s_.crossBearing);
    ObjectRecord rec;
    rec.type = static_cast<int16_t>(s_.lineType + 4);
    rec.id = store_.NewObjectId(userobjects::kLine);
    rec.lat1 = ToStoreUnits(s_.anchorGeo.lat);
    rec.lon1 = ToStoreUnits(s_.anchorGeo.lon);
    rec.lat2 = ToStoreUnits(s_.cursorGeo.lat);
    rec.lon2 = ToStoreUnits(s_.cursorGeo.lon);
    rec.time = static_cast<int32_t>(host_.Now() != 0 ? host_.Now() : store_.Now());
    rec.style = static_cast<int16_t>(s_.lineColour);
    double d = 0, c = 0;
    shell::geometry::RhumbDistBearing(&d, &c, shell::ChartPoint{s_.cursorGeo.lon, s_.cursorGeo.lat},
                                      shell::ChartPoint{s_.anchorGeo.lon, s_.anchorGeo.lat});
    rec.valueA = static_cast<uint16_t>(c * 10);
    const int rc = store_.AddObject(&rec);
    s_.pointCount = 0;
    host_.SetShown("CrossPanel", false);
    if (rc != 0) {
        host_.Message("User objects", "The figure could not be stored (store error " + std::to_string(rc) + ").");
        return;
    }
    if (s_.lineColour >= 1 && s_.lineColour <= 6) host_.ShowColour(s_.lineColour, false);
    s_.redrawRequested = true;
    host_.ShowObjectQuery(rec);
}

void ChartClickHandler::FinishDrawing() {
    if (s_.lineEditMode == 2) {
        host_.RunCommand("LiOkExecute");
    } else {
        host_.RunCommand("RtOkExecute");
    }
}

void ChartClickHandler::DrawPoint() {
    // A mouse click close to the last point adds nothing. A typed position
    // is clicked where the chart was centred on it, the same pixel each
    // time: it is refused only when it is the last point's position.
    if (s_.pointCount > 0 && (sender_ ? WithinBelow(s_.clickPoint.x - s_.anchorScreen.x,
                                                    s_.clickPoint.y - s_.anchorScreen.y, kMinPointSpacing)
                                      : s_.cursorGeo == s_.anchorGeo))
        return;
    if (s_.pointCount >= kMaxDrawingPoints) return FinishDrawing();
    s_.pointCount += 1;
    const bool line = s_.lineEditMode == 2;
    if (!editor_.CreateUserObjectAt(s_.cursorGeo, line ? kCreateLine : kCreateRoute, false)) {
        s_.pointCount -= 1;
        return;
    }
    s_.redrawRequested = true;
    if (!line) {
        shell::R_typ& r = *s_.editedRoute;
        host_.RefreshRouteTable();
        r.routeZoomStep = static_cast<int16_t>(s_.zoomLevel);
        if (s_.followWhileDrawing && s_.pointCount >= 2) {
            ScreenPoint centre;
            const double course = r.wp[s_.pointCount - 2].legCourse - host_.DrawnChartRotation(view_);
            if (NeedsRouteRecentre(recentre, s_.clickPoint, course, &centre) && CentreAtScreen(centre.x, centre.y))
                host_.SetDown("AutoBtn", false);
        }
    }
    s_.anchorScreen = s_.clickPoint;
    s_.anchorGeo = s_.cursorGeo;
    host_.SetShown("RoutePanel", true);
    // The last point a drawing can hold ends it.
    if (s_.pointCount >= kMaxDrawingPoints) FinishDrawing();
}

bool ChartClickHandler::WaypointProtected(int i) const {
    if (!host_.EditUnderTrackControl()) return false;
    const int f = s_.fromWaypoint;
    if (i >= f - 1 && i <= f + 1) return true;
    return host_.TrackControlMode2() && i == f + 2;
}

bool ChartClickHandler::LegProtected(int leg) const {
    if (!host_.EditUnderTrackControl()) return false;
    const int f = s_.fromWaypoint;
    if (leg >= f - 1 && leg <= f) return true;
    return host_.TrackControlMode2() && leg == f + 1;
}

void ChartClickHandler::WritePointField(int waypoint, bool turn) {
    StoreWaypointValue(store_, s_, waypoint, turn ? WaypointValue::kTurnRadius : WaypointValue::kLaneWidth);
}

void ChartClickHandler::EditClick() {
    const bool line = s_.lineEditMode == 3;
    shell::R_typ* r = line ? nullptr : s_.editedRoute;
    if (r && s_.turnDragIndex >= 0) {
        if (s_.turnDragIndex < r->count - 1) WritePointField(s_.turnDragIndex, true);
        s_.redrawRequested = true;
        host_.RefreshRouteTable();
        s_.turnDragIndex = -1;
        s_.movingPoint = -1;
        return;
    }
    if (r && s_.laneDragIndex >= 0) {
        if (s_.laneDragIndex < r->count - 1) WritePointField(s_.laneDragIndex, false);
        s_.redrawRequested = true;
        host_.RefreshRouteTable();
        s_.laneDragIndex = -1;
        s_.movingPoint = -1;
        return;
    }
    if (s_.movingPoint >= 1) return DropPoint();

    if (r) {
        for (int i = 0; i < std::min(r->count, shell::kRouteMaxWaypoints); ++i) {
            ScreenPoint sp;
            if (!ScreenOf(GeoPoint{r->wp[i].lon, r->wp[i].lat}, &sp)) continue;
            if (!WithinPoint(s_.clickPoint.x - sp.x, s_.clickPoint.y - sp.y)) continue;
            if (WaypointProtected(i)) return;
            s_.movingPoint = i + 1;
            s_.redrawRequested = true;
            host_.SetShown("RoutePanel", true);
            s_.anchorGeo = GeoPoint{r->wp[i].lon, r->wp[i].lat};
            return;
        }
        if (IsStored(r) && r->count >= 3) {
            const int turn =
                shell::geometry::FindTurnNearPoint(r, shell::ChartPoint{s_.cursorGeo.lon, s_.cursorGeo.lat}, PixelsPerNm());
            if (turn >= 0) {
                s_.turnDragIndex = turn;
                s_.movingPoint = turn == r->count - 1 ? turn : turn + 1;
                s_.redrawRequested = true;
                return;
            }
        }
    }
    s_.insertLeg = -1;
    s_.legHitFlag = false;
    PickHit hit;
    if (r) {
        hit = picker_.PickRoute(*r, s_.clickPoint);
    } else if (s_.editedObjectId != 0) {
        hit = picker_.PickObject(userobjects::kLine, s_.editedObjectId, s_.clickPoint);
    }
    if (hit.picked) {
        s_.insertLeg = hit.index;
        s_.legHitFlag = hit.legHit;
        host_.SetShown("RoutePanel", true);
        s_.objectPicked = false;
        if (r && hit.legHit && LegProtected(hit.index)) {
            s_.insertLeg = -1;
            return;
        }
        if (hit.legHit) {
            const int n = r && !s_.routeForward ? r->count - s_.insertLeg - 1 : s_.insertLeg + 1;
            if (!editor_.RenumberRouteWpsInDb(n, true)) {
                s_.insertLeg = -1;
                return;
            }
            s_.movingPoint = s_.insertLeg + 2;
            s_.pointCount += 1;
            const int inserted = s_.insertLeg + 1;
            if (r) {
                // Monitoring keeps steering to the same physical waypoints.
                if (inserted <= s_.toWaypoint) ++s_.toWaypoint, ++s_.toWaypointShown;
                if (r == host_.PrimaryRoute() && s_.monitoringActive && inserted <= s_.fromWaypoint) ++s_.fromWaypoint;
                host_.RefreshRouteTable();
            }
        } else {
            s_.movingPoint = s_.insertLeg + 1;
        }
        s_.insertLeg = -1;
        s_.redrawRequested = true;
    } else if (r && IsStored(r) && r->count >= 2 && host_.IsDown("ckShowLanes") && !host_.IsShown("WeatherDlg")) {
        const int leg =
            shell::geometry::FindLegNearPoint(r, shell::ChartPoint{s_.cursorGeo.lon, s_.cursorGeo.lat}, PixelsPerNm());
        if (leg >= 0) {
            s_.laneDragIndex = leg;
            s_.movingPoint = leg + 1;
            s_.redrawRequested = true;
            return;
        }
    }
    if (s_.movingPoint >= 1) {
        if (r && s_.movingPoint - 1 < r->count) {
            s_.anchorGeo = GeoPoint{r->wp[s_.movingPoint - 1].lon, r->wp[s_.movingPoint - 1].lat};
        }
    }
}

void ChartClickHandler::DropPoint() {
    const bool line = s_.lineEditMode == 3;
    shell::R_typ* r = line ? nullptr : s_.editedRoute;
    const int m = s_.movingPoint;
    if (r) {
        if (host_.IsShown("WpPanel") && host_.IsShown("WpErrPanel")) return;
        if (m - 1 >= r->count) {
            s_.movingPoint = -1;
            return;
        }
        shell::WP_typ& wp = r->wp[m - 1];
        wp.screenX = s_.clickPoint.x;
        wp.screenY = s_.clickPoint.y;
        wp.lon = s_.cursorGeo.lon;
        wp.lat = s_.cursorGeo.lat;
        StoreWaypointValue(store_, s_, m - 1, WaypointValue::kPosition);
        r->routeZoomStep = static_cast<int16_t>(s_.zoomLevel);
        for (int i = std::max(0, m - 2); i < std::min(m, r->count - 1); ++i) {
            double d = 0, c = 0;
            shell::geometry::RhumbDistBearing(&d, &c, shell::ChartPoint{r->wp[i + 1].lon, r->wp[i + 1].lat},
                                              shell::ChartPoint{r->wp[i].lon, r->wp[i].lat});
            r->wp[i].legDistance = static_cast<float>(d);
            r->wp[i].legCourse = static_cast<float>(c);
        }
        if (IsStored(r)) DeleteIndexLinesAround(store_, r->routeId, m - 1);
        r->modified = 1;
    } else if (line && s_.editedObjectId != 0) {
        PointRecord p;
        if (store_.ReadPoint(s_.editedObjectId, m, &p) == 0) {
            p.lat = ToStoreUnits(s_.cursorGeo.lat);
            p.lon = ToStoreUnits(s_.cursorGeo.lon);
            store_.SavePoint(p);
        }
        if (static_cast<std::size_t>(m) <= s_.linePoints.size())
            s_.linePoints[static_cast<std::size_t>(m - 1)] = s_.clickPoint;
    }
    s_.movingPoint = -1;
    s_.redrawRequested = true;
    host_.RefreshRouteTable();
    s_.anchorGeo = host_.OwnShipPosition();
}

void ChartClickHandler::IndexLineClick() {
    if (s_.indexLineMode == 1 || s_.indexLineMode == 2) {
        shell::R_typ* r = s_.editedRoute;
        // The ends are those of the line as drawn (parallel to its leg).
        ObjectRecord rec;
        rec.type = userobjects::kRouteLinked;
        rec.id = store_.NewObjectId(userobjects::kSymbol);
        rec.lat1 = ToStoreUnits(s_.anchorGeo.lat);
        rec.lon1 = ToStoreUnits(s_.anchorGeo.lon);
        rec.lat2 = ToStoreUnits(s_.secondGeo.lat);
        rec.lon2 = ToStoreUnits(s_.secondGeo.lon);
        if (s_.indexLineMode == 1 && r) {
            rec.style = static_cast<int16_t>(s_.insertLeg);
            rec.time = r->routeId;
            rec.valueB = static_cast<uint16_t>(s_.pickedLegCourse);
            const shell::WP_typ& wp = r->wp[std::clamp(s_.insertLeg, 0, std::max(0, r->count - 1))];
            double d = 0, b = 0;
            shell::geometry::RhumbDistBearing(&d, &b, shell::ChartPoint{s_.cursorGeo.lon, s_.cursorGeo.lat},
                                              shell::ChartPoint{wp.lon, wp.lat});
            rec.valueA =
                static_cast<uint16_t>(std::fabs(std::sin((b - s_.pickedLegCourse) * M_PI / 180) * d) * 100 + 0.5);
        } else {
            rec.style = s_.picked.style;
            rec.time = s_.picked.time;
            rec.valueA = s_.picked.valueA;
            rec.valueB = s_.picked.valueB;
        }
        store_.AddObject(&rec);
        s_.indexLineMode = 0;
        s_.redrawRequested = true;
        return;
    }
    s_.insertLeg = -1;
    s_.legHitFlag = false;
    const PickHit line = picker_.Pick(userobjects::kRouteLinked, s_.clickPoint);
    if (line.picked) {
        s_.picked = line.record;
        store_.DeleteObject(userobjects::kRouteLinked, line.record.id);
        s_.anchorGeo = s_.cursorGeo;
        s_.indexLineMode = 2;
        return;
    }
    shell::R_typ* r = s_.editedRoute;
    if (!r || r->mode != kRouteLoaded) return;
    const PickHit hit = picker_.PickRoute(*r, s_.clickPoint);
    if (hit.picked && hit.legHit && r->wp[hit.index].legFlags == 0) {
        s_.insertLeg = hit.index;
        s_.legHitFlag = true;
        s_.pickedLegCourse = hit.legCourse;
        s_.anchorGeo = s_.cursorGeo;
        s_.indexLineMode = 1;
    }
}

// The monitored route rejoined from the own ship: a clicked waypoint k
// becomes waypoint 1 (the own ship waypoint 0); a clicked leg k puts
// waypoint 1 at the click on it. The waypoints before are dropped.
bool ChartClickHandler::RerouteFromOwnShip(shell::R_typ& route) {
    const PickHit hit = picker_.PickRoute(route, s_.clickPoint);
    ScreenPoint own;
    if (!hit.picked || !host_.OwnShipScreen(&own)) return false;
    const int n = std::min(route.count, shell::kRouteMaxWaypoints);
    const int k = hit.index;
    const int count = n - k + 1;
    if (k < 0 || k >= n || count > shell::kRouteMaxWaypoints) return false;
    const std::vector<shell::WP_typ> kept(route.wp + k, route.wp + n);
    // The own ship's waypoint takes the settings of the leg it starts.
    shell::WP_typ start = kept.front();
    start.name.clear();
    start.dbId = 0;
    start.number = 0;
    start.delay = 0;
    start.criticalPoint = 0;
    start.indexMark = start.linkedObject = 0;
    start.forward = route.wp[0].forward;
    const GeoPoint ship = host_.OwnShipPosition();
    start.lon = ship.lon;
    start.lat = ship.lat;
    start.screenX = own.x;
    start.screenY = own.y;
    route.wp[0] = std::move(start);
    for (int i = 0; i < static_cast<int>(kept.size()); ++i) route.wp[i + 1] = kept[static_cast<std::size_t>(i)];
    for (int i = count; i < n; ++i) route.wp[i] = shell::WP_typ{};
    if (hit.legHit) {
        route.wp[1].lon = s_.cursorGeo.lon;
        route.wp[1].lat = s_.cursorGeo.lat;
        route.wp[1].screenX = s_.clickPoint.x;
        route.wp[1].screenY = s_.clickPoint.y;
    }
    route.count = count;
    RecomputeLegs(route);
    route.modified = route.recompute = 1;
    host_.StartRouteCheck();
    host_.RefreshRouteTable();
    s_.toWaypoint = count - 1;
    s_.redrawRequested = true;
    return true;
}

bool ChartClickHandler::DefaultLeftClick(bool sender) {
    CameraTargetBox& box = s_.cameraBox;
    // The camera's aiming point lies on the own ship or a target as often as not: it comes first.
    const auto cameraBoxClick = [&] {
        if (!OnCameraBox(box, s_.clickPoint.x, s_.clickPoint.y)) return false;
        ToggleCameraPartnerChoice(box);
        host_.PaintOverlay();
        return true;
    };
    if (host_.IsDown("AisBtn") && ownShipHit_) {
        if (!cameraBoxClick()) host_.ShowOwnShipTarget();
        return false;
    }
    if (host_.TargetClick(s_.clickPoint.x, s_.clickPoint.y)) {
        // The target chosen for the camera, or the camera's target let go.
        CameraBoxTargetClick(box, host_.SelectedTarget());
        host_.PaintOverlay();
        return false;
    }
    if (cameraBoxClick()) return false;
    if (host_.NavtexClick(s_.clickPoint.x, s_.clickPoint.y)) return false;
    const shell::R_typ* primary = host_.PrimaryRoute();
    shell::R_typ* rerouted = host_.RerouteRequested() ? host_.PrimaryRouteToChange() : nullptr;
    if (rerouted && rerouted->mode == kRouteLoaded) {
        if (RerouteFromOwnShip(*rerouted)) return false;
    } else if (primary && primary->mode == kRouteLoaded) {
        for (int i = 0; i < std::min(primary->count, shell::kRouteMaxWaypoints); ++i) {
            ScreenPoint sp;
            if (!ScreenOf(GeoPoint{primary->wp[i].lon, primary->wp[i].lat}, &sp)) continue;
            if (!WithinPoint(s_.clickPoint.x - sp.x, s_.clickPoint.y - sp.y)) continue;
            if (i >= s_.fromWaypoint) {
                s_.toWaypoint = i;
                s_.redrawRequested = true;
            }
            s_.toWaypointShown = s_.toWaypoint;
            return false;
        }
    }
    const int x = s_.clickPoint.x, y = s_.clickPoint.y;
    if (host_.ToolClick(ClickTool::kCurvedEbl, MouseButton::kLeft, x, y)) return true;
    if (host_.ToolClick(ClickTool::kTideStations, MouseButton::kLeft, x, y)) return false;
    if (host_.ToolClick(ClickTool::kManualUpdate, MouseButton::kLeft, x, y)) return false;
    if (host_.ToolClick(ClickTool::kOtherTools, MouseButton::kLeft, x, y)) return false;
    const shell::R_typ* edited = s_.editedRoute;
    if ((!edited || edited->mode < kRouteDrawing) && host_.ToggleLightSectorsAt(0, x, y)) return false;
    if (host_.AcknowledgeAlarms(0, 0, 0)) return false;
    if (sender && s_.zoomLevel >= 1) {
        s_.zoomLevel -= 1;
        host_.ApplyZoomLevel(s_.zoomLevel);
        CentreAtScreen(s_.clickPoint.x, s_.clickPoint.y);
    }
    return true;
}

// ---- right button ----

void ChartClickHandler::RightClick(bool sender) {
    if (host_.IsShown("CRoutesDlg")) host_.SpecifiedPosition(s_.cursorGeo);
    if (s_.restrictionLineStep >= 1) {
        s_.restrictionLineStep = -1;
        host_.SetDown("SpdBtnNewRestrict", false);
        return;
    }
    if (s_.deleteMode == 7) {
        s_.deleteMode = 0;
        host_.SetDown("SpdBtnDelRestrict", false);
        return;
    }
    if (s_.selectMode == 2) {
        if (s_.deleteMode != 2) {
            // The route under the cursor, loaded reversed.
            LeftClick(false);
        } else {
            host_.RunCommand("RtOkExecute");
        }
        return;
    }
    if (s_.symbolPlaceMode || s_.symbolMoveMode || s_.deleteMode == 5) {
        host_.SetDown("btnSyOk", true);
        host_.RunCommand("SyOkExecute");
        return;
    }
    const shell::R_typ* r = s_.editedRoute;
    if (s_.editActive) {
        if ((r && r->mode == kRouteDrawing) || s_.deleteMode == 2) {
            host_.RunCommand("RtOkExecute");
            return;
        }
        if (host_.IsShown("LineBar") && (s_.lineEditMode == 2 || s_.deleteMode == 3 || s_.lineType >= 2)) {
            host_.SetDown("btnLiOk", true);
            host_.RunCommand("LiOkExecute");
            return;
        }
        if (s_.selectMode == 3) {
            host_.RunCommand("LiOkExecute");
            return;
        }
    }
    // A re-anchor or move armed in the bearing list or the calculator is released.
    if (host_.ToolClick(ClickTool::kWindowPicks, MouseButton::kRight, s_.clickPoint.x, s_.clickPoint.y)) return;
    if (host_.IsDown("QueryBtn")) {
        host_.SetDown("QueryBtn", false);
        host_.HideObjectQuery();
        host_.SetShown("Inspector", false);
        s_.redrawRequested = true;
        return;
    }
    if (s_.deleteMode == 1 || s_.trackCutMode || s_.trackColourMode) {
        s_.deleteMode = 0;
        s_.trackCutMode = s_.trackColourMode = false;
        return;
    }
    if (r && r->mode == kRouteEditing && s_.lineEditMode != 3) {
        // A point or a drag that follows the mouse is put down where it
        // shows: the edit is kept and the chart stays.
        if (s_.movingPoint >= 1 || s_.turnDragIndex >= 0 || s_.laneDragIndex >= 0) return EditClick();
        RouteEditRightClick();
        return;
    }
    if (s_.lineEditMode == 3) return LineEditRightClick();
    if (s_.selectMode == 1 || s_.selectMode == 3) {
        s_.selectMode = 0;
        return;
    }
    if (host_.IsDown("BearingBtn") && !s_.eventMarkBearing) return BearingRightClick();
    // Deleting area by area: the right button ends it, the transfer goes back to copying in.
    if (host_.DataTransferFunction() == kDataDelete) {
        host_.SelectDataTransferEntry(kDataCopyInEntry);
        host_.SetShown("pnBrgHint", false);
        s_.pointCount = 0;
        return;
    }
    if (host_.IsDown("btnRtIndex")) {
        const PickHit hit = picker_.Pick(userobjects::kRouteLinked, s_.clickPoint);
        if (hit.picked) {
            store_.DeleteObject(userobjects::kRouteLinked, hit.record.id);
            s_.redrawRequested = true;
        }
        return;
    }
    if (EtaCheckRightClick()) return;
    if (host_.ToggleLightSectorsAt(1, s_.clickPoint.x, s_.clickPoint.y)) return;
    if (host_.ToolClick(ClickTool::kManualUpdate, MouseButton::kRight, s_.clickPoint.x, s_.clickPoint.y)) return;
    if (host_.AcknowledgeAlarms(0, 0, 0)) return;
    if (s_.zoomLevel < 20) {
        // While the chart follows the ship with the following picture, it
        // zooms out about the ship as the zoom-out button does.
        if (host_.IsDown("AutoBtn") && !host_.AutoReleasesOnClick()) {
            host_.RunCommand("ZoomOutBtnMouseDown");
            return CommonTail(MouseButton::kRight);
        }
        CentreAtScreen(s_.clickPoint.x, s_.clickPoint.y);
        if (host_.ZoomStepScale(s_.zoomLevel) == 0 || view_.Scale() == host_.ZoomStepScale(s_.zoomLevel))
            s_.zoomLevel += 1;
        host_.ApplyZoomLevel(s_.zoomLevel);
        CommonTail(MouseButton::kRight);
    }
    (void)sender;
}

bool ChartClickHandler::RouteEditRightClick() {
    shell::R_typ& r = *s_.editedRoute;
    if (!IsStored(&r)) return true;
    bool deleted = false;
    for (bool again = true; again;) {
        again = false;
        for (int i = 0; i < std::min(r.count, shell::kRouteMaxWaypoints); ++i) {
            ScreenPoint sp;
            if (!ScreenOf(GeoPoint{r.wp[i].lon, r.wp[i].lat}, &sp)) continue;
            if (!WithinPoint(s_.clickPoint.x - sp.x, s_.clickPoint.y - sp.y)) continue;
            if (WaypointProtected(i)) return true;
            if (!editor_.RenumberRouteWpsInDb(i + 1, false)) return true;
            if (i < s_.toWaypoint) --s_.toWaypoint, --s_.toWaypointShown;
            if (&r == host_.PrimaryRoute() && s_.monitoringActive && i < s_.fromWaypoint) --s_.fromWaypoint;
            s_.pointCount = std::max(0, s_.pointCount - 1);
            deleted = again = true;
            s_.redrawRequested = true;
            host_.RefreshRouteTable();
            break;
        }
    }
    if (deleted) return true;
    const shell::ChartPoint at{s_.cursorGeo.lon, s_.cursorGeo.lat};
    if (r.count >= 3) {
        const int turn = shell::geometry::FindTurnNearPoint(&r, at, PixelsPerNm());
        if (turn >= 0) {
            r.wp[turn].turnRadius = 0;
            WritePointField(turn, true);
            s_.redrawRequested = true;
            host_.RefreshRouteTable();
            return true;
        }
    }
    if (r.count >= 2 && host_.IsDown("ckShowLanes") && !host_.IsShown("WeatherDlg")) {
        const int leg = shell::geometry::FindLegNearPoint(&r, at, PixelsPerNm());
        if (leg >= 0) {
            r.wp[leg].lane = 0;
            WritePointField(leg, false);
            s_.redrawRequested = true;
            host_.RefreshRouteTable();
        }
    }
    return true;
}

void ChartClickHandler::LineEditRightClick() {
    if (s_.movingPoint >= 1 || s_.editedObjectId == 0) return;
    const PickHit hit = picker_.PickObject(userobjects::kLine, s_.editedObjectId, s_.clickPoint);
    if (hit.picked && !hit.legHit) {
        if (editor_.RenumberRouteWpsInDb(hit.index + 1, false)) s_.pointCount = std::max(0, s_.pointCount - 1);
        s_.redrawRequested = true;
    }
    s_.objectPicked = false;
    s_.insertLeg = -1;
}

bool ChartClickHandler::EtaCheckRightClick() {
    const shell::R_typ* primary = host_.PrimaryRoute();
    if (!primary || primary->mode != kRouteLoaded) return false;
    int h = -1;
    ScreenPoint own;
    if (s_.monitoringActive && host_.OwnShipScreen(&own) &&
        WithinPoint(s_.clickPoint.x - own.x, s_.clickPoint.y - own.y)) {
        h = kOwnShipHit;
    } else {
        for (int i = 0; i < std::min(primary->count, shell::kRouteMaxWaypoints); ++i) {
            ScreenPoint sp;
            if (ScreenOf(GeoPoint{primary->wp[i].lon, primary->wp[i].lat}, &sp) &&
                WithinPoint(s_.clickPoint.x - sp.x, s_.clickPoint.y - sp.y)) {
                h = i;
                break;
            }
        }
    }
    if (h == -1) return false;
    if (s_.toWaypoint == -1) s_.toWaypoint = s_.fromWaypoint;
    EtaCheckClick(h, &s_.etaCheckFrom, &s_.etaCheckTo, s_.fromWaypoint, s_.toWaypoint);
    host_.SetShown("pnChkWp", s_.etaCheckFrom != -1 && s_.etaCheckTo != -1);
    s_.redrawRequested = true;
    return true;
}

// ---- middle button ----

void ChartClickHandler::MiddleClick() {
    if (host_.IsDown("BearingBtn") && !s_.eventMarkBearing) {
        if (BearingMiddleClick()) s_.redrawRequested = true;
        return;
    }
    if (host_.CalculatorLopPage() && NearRadarCursor()) {
        host_.AddRadarLop();
        s_.redrawRequested = true;
        return;
    }
    if (host_.IsShown("CRoutesDlg")) host_.SpecifiedPosition(s_.cursorGeo);
    CentreAtScreen(s_.clickPoint.x, s_.clickPoint.y);
    CommonTail(MouseButton::kMiddle);
}

}  // namespace interaction
