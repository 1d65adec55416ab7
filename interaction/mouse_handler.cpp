#include "interaction/mouse_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "interaction/camera_target_box.h"
#include "shell/geometry/route_geometry.h"

namespace interaction {

bool MouseHandler::MouseMove(int x, int y) {
    if ((x == s_.cursorPoint.x && y == s_.cursorPoint.y) || x > host_.ScreenWidth() || !host_.StartupDone())
        return false;
    if (std::abs(x - s_.cursorPoint.x) > 1 || std::abs(y - s_.cursorPoint.y) > 1) {
        host_.NoteOperatorActivity();
        s_.cursorMoved = true;
    }
    s_.waypointGridHover = 0;
    s_.cursorPoint = ScreenPoint{x, y};
    GeoPoint g;
    if (view_.ToGeo(x, y, &g)) s_.cursorGeo = g;

    shell::R_typ* r = s_.editedRoute;
    if (r && r->mode == kRouteDrawing && s_.pointCount >= 0 && s_.pointCount < shell::kRouteMaxWaypoints) {
        // The provisional next waypoint follows the cursor.
        shell::WP_typ& next = r->wp[s_.pointCount];
        next.screenX = x;
        next.screenY = y;
        next.lon = s_.cursorGeo.lon;
        next.lat = s_.cursorGeo.lat;
        host_.RefreshRow(s_.pointCount - 1);
        host_.RefreshRow(s_.pointCount);
    }
    if (s_.lineEditMode == 2 && s_.pointCount >= 0 && s_.pointCount < kMaxDrawingPoints) {
        if (s_.linePoints.size() <= static_cast<std::size_t>(s_.pointCount))
            s_.linePoints.resize(static_cast<std::size_t>(s_.pointCount) + 1);
        s_.linePoints[static_cast<std::size_t>(s_.pointCount)] = s_.cursorPoint;
    }
    Hover();
    Drags();
    cameraAimFollows_ = CameraBoxFollowCursor(s_.cameraBox, s_.cursorPoint, s_.cursorGeo);
    vertexDragged_ = host_.ManualUpdateDrag(s_.cursorGeo);
    return RepaintNow();
}

void MouseHandler::Hover() {
    s_.hoveredLight = -1;
    s_.hoveredLights.clear();
    if (s_.zoomLevel < 14 && host_.LightsCursorOn()) {
        const auto lights = host_.LightPoints();
        for (std::size_t i = 0; i < lights.size(); ++i) {
            if (!WithinBelow(lights[i].x - s_.cursorPoint.x, lights[i].y - s_.cursorPoint.y, kHoverTolerance)) continue;
            s_.hoveredLights.push_back(static_cast<int>(i));
            s_.hoveredLight = static_cast<int>(i);
            s_.hoverRepaintLights = true;
        }
    }
    s_.hoveredWaypoint = -1;
    const shell::R_typ* primary = host_.PrimaryRoute();
    if (s_.zoomLevel < 13 && primary && primary->mode == kRouteLoaded) {
        for (int i = 0; i < std::min(primary->count, shell::kRouteMaxWaypoints); ++i) {
            int32_t px = 0, py = 0;
            if (!view_.ToScreen(GeoPoint{primary->wp[i].lon, primary->wp[i].lat}, &px, &py)) continue;
            if (!WithinBelow(px - s_.cursorPoint.x, py - s_.cursorPoint.y, kHoverTolerance)) continue;
            s_.hoveredWaypoint = i;
            s_.hoverRepaintWaypoints = true;
        }
    }
    s_.hoveredInfoLabel = -1;
    if (s_.zoomLevel < 14) {
        const auto labels = host_.LabelPoints();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (!WithinBelow(labels[i].x - s_.cursorPoint.x, labels[i].y - s_.cursorPoint.y, kHoverTolerance)) continue;
            s_.hoveredInfoLabel = static_cast<int>(i);
            s_.hoverRepaintLights = true;
            break;
        }
    }
}

void MouseHandler::Drags() {
    shell::R_typ* r = s_.editedRoute;
    const shell::ChartPoint at{s_.cursorGeo.lon, s_.cursorGeo.lat};
    if (r && r->mode == kRouteEditing && s_.laneDragIndex != -1) {
        double d = 0;
        if (s_.laneDragIndex >= 0 && s_.laneDragIndex < r->count &&
            shell::geometry::ProjectOntoLeg(r, at, s_.laneDragIndex, &d)) {
            d = std::clamp(d, 0.01, 1.00);
            r->wp[s_.laneDragIndex].lane = static_cast<uint16_t>(std::max(1.0, std::floor(d * 100 + 1e-9)));
            host_.RefreshRow(s_.laneDragIndex);
        }
        return;
    }
    if (r && r->mode == kRouteEditing && s_.turnDragIndex != -1) {
        double radius = 0;
        if (s_.turnDragIndex >= 0 && s_.turnDragIndex < r->count &&
            shell::geometry::TurnRadiusFromPoint(r, at, s_.turnDragIndex, &radius)) {
            radius = std::clamp(radius, 0.01, 1.00);
            int v = std::max(1, static_cast<int>(std::floor(radius * 100 + 1e-9)));
            if (host_.TrackControlEnabled() && v > 0 && v < host_.MinTurnRadius()) v = host_.MinTurnRadius();
            r->wp[s_.turnDragIndex].turnRadius = static_cast<uint16_t>(v);
            host_.RefreshRow(s_.turnDragIndex);
        }
        return;
    }
    if (s_.movingPoint > 0) {
        const int k = s_.movingPoint > 1 ? s_.movingPoint - 2 : 0;
        if (r && r->mode == kRouteEditing && s_.movingPoint - 1 < r->count) {
            shell::WP_typ& wp = r->wp[s_.movingPoint - 1];
            wp.lon = s_.cursorGeo.lon;
            wp.lat = s_.cursorGeo.lat;
            wp.screenX = s_.cursorPoint.x;
            wp.screenY = s_.cursorPoint.y;
            s_.anchorScreen = ScreenPoint{r->wp[k].screenX, r->wp[k].screenY};
            if (s_.movingPoint > 1) host_.RefreshRow(s_.movingPoint - 2);
            host_.RefreshRow(s_.movingPoint - 1);
        }
        if (s_.lineEditMode == 3 && static_cast<std::size_t>(s_.movingPoint) <= s_.linePoints.size()) {
            s_.anchorScreen = s_.linePoints[static_cast<std::size_t>(k)];
            s_.linePoints[static_cast<std::size_t>(s_.movingPoint - 1)] = s_.cursorPoint;
        }
    }
}

bool MouseHandler::RepaintNow() {
    const shell::R_typ* r = s_.editedRoute;
    const bool interactive = (host_.IsDown("BearingBtn") && !s_.bearingEndFixed) || s_.hoveredLight >= 0 ||
                             s_.hoveredWaypoint >= 0 || s_.movingPoint > 0 || s_.turnDragIndex >= 0 ||
                             s_.laneDragIndex >= 0 || s_.indexLineMode > 0 || s_.heldSymbolId != 0 ||
                             s_.symbolPlaceMode || (r && r->mode == kRouteDrawing) || s_.lineEditMode == 2 ||
                             (s_.areaSelectActive && s_.pointCount > 0) || s_.restrictionLineStep == 2 ||
                             cameraAimFollows_ || vertexDragged_;
    if (interactive) {
        host_.PaintOverlay();
        return true;
    }
    for (bool* flag : {&s_.hoverRepaintLights, &s_.hoverRepaintWaypoints}) {
        if (*flag) {
            *flag = false;
            host_.PaintOverlay();
            return true;
        }
    }
    return false;
}

}  // namespace interaction
