#include "interaction/edit_overlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "overlay/draw_primitives.h"
#include "overlay/marks.h"
#include "overlay/user_objects.h"

namespace interaction {

using overlay::Token;

namespace {

QPoint Q(ScreenPoint p) { return QPoint(p.x, p.y); }

void Box(overlay::OverlayCanvas& c, QPoint p, int left, int top, int right, int bottom) {
    c.dirty.Add(p.x() + left, p.y() + top, p.x() + right, p.y() + bottom);
}

void Number(overlay::OverlayCanvas& c, QPoint at, int n) {
    overlay::DrawTextBox(c.p, at.x() - 6, at.y() - 12, c.colours.Of(Token::DNGHL), QString::number(n),
                         c.colours.Of(Token::SNDG2), false, c.measures.textScale);
}

// The legs of the edited route next to the point that moves, drawn by the
// chart's own route drawers. Only the turns and legs there are computed
// again; the rest of the route keeps what the last computation left.
class EditedRouteLegs {
public:
    EditedRouteLegs(overlay::OverlayCanvas& c, shell::R_typ& r, const InteractionState& s, const EditOverlayInputs& in)
        : c_(c), r_(r) {
        legs_.settings = in.legs;
        legs_.settings.checkAreas = nullptr;  // the check areas are not drawn while editing
        legs_.settings.pointCount = s.pointCount;
        legs_.settings.turnDragIndex = s.turnDragIndex;
        legs_.settings.laneDragIndex = s.laneDragIndex;
        wheelOver_ = in.wheelOver;
        wheelOver_.hoveredWaypoint = -1;
        wheelOver_.cursorGeo = s.cursorGeo;
        turns_ = in.turns;
        turns_.mainWindowPosition = shell::ChartPoint{s.cursorGeo.lon, s.cursorGeo.lat};
    }

    static bool Valid(int i) { return i >= 0 && i < shell::kRouteMaxWaypoints; }
    QPoint Screen(int i) const { return QPoint(r_.wp[i].screenX, r_.wp[i].screenY); }

    // The waypoint's screen point as the chart shows it now.
    void Place(int i) {
        if (!Valid(i)) return;
        const QPoint at = c_.ToScreen(GeoPoint{r_.wp[i].lon, r_.wp[i].lat});
        r_.wp[i].screenX = at.x();
        r_.wp[i].screenY = at.y();
    }
    // Course and distance of leg i, whose end may have just moved.
    void Course(int i) {
        if (!Valid(i) || !Valid(i + 1)) return;
        double d = 0, b = 0;
        shell::geometry::RhumbDistBearing(&d, &b, shell::ChartPoint{r_.wp[i + 1].lon, r_.wp[i + 1].lat},
                                          shell::ChartPoint{r_.wp[i].lon, r_.wp[i].lat});
        r_.wp[i].legDistance = static_cast<float>(d);
        r_.wp[i].legCourse = static_cast<float>(b);
    }
    // The turn at waypoint a, with the route's open-waypoint flag kept:
    // set at once by an open waypoint, looked at again at the end when a
    // waypoint that is not open may have been the one that set it.
    void WheelOver(int a) {
        if (!Valid(a) || a > r_.count) return;
        shell::geometry::ComputeWheelOver(&r_, a, turns_);
        if (a == r_.count) return;  // the slot after the last holds no turn
        if (!bookkeeping_) return;
        const shell::WP_typ& wp = r_.wp[a];
        if (wp.noTurn != 0 && wp.delay == 0) {
            r_.hasOpenWaypoint = 1;
        } else if (r_.hasOpenWaypoint != 0) {
            recountOpen_ = true;
        }
    }
    // Leg lengths (turn end to the next turn start) the wheel-over marker tests.
    void LegLength(int a) {
        if (Valid(a) && a < r_.count) shell::geometry::ComputeLegLength(&r_, a);
    }
    // The rubber leg of a route being drawn ends at the cursor: its length
    // counts to the cursor's turn start, not 0 as for a finished route's last waypoint.
    void RubberLegLength(int a) {
        if (!Valid(a) || !Valid(a + 1)) return;
        double d = 0;
        shell::geometry::RhumbDistBearing(&d, nullptr, r_.wp[a + 1].turnStart, r_.wp[a].turnEnd);
        r_.wp[a].legLength = static_cast<float>(d);
    }
    // A first round of turns whose checks may still see a neighbour's old
    // turn: the open-waypoint flag waits for the round that counts.
    void FirstRound(bool on) { bookkeeping_ = !on; }
    void RecountOpen() {
        if (recountOpen_) shell::geometry::RouteFlagOpenWaypoint(&r_);
        recountOpen_ = false;
    }
    // Leg i as a great circle when it is flagged so and the great circle
    // gives more than two points.
    bool GreatCircle(int i) {
        if (!Valid(i) || !Valid(i + 1) || r_.wp[i].legMode != 1) return false;
        const bool primary = &r_ == legs_.settings.primary;
        return legs_.DrawGreatCircleLeg(c_, r_, i, 0, 0, primary ? 2 : 1);
    }
    void Leg(int i) {
        if (Valid(i) && Valid(i + 1)) legs_.DrawRouteLegs(c_, r_, i, 0, 0, true, false);
    }
    // Leg i as the chart draws it: great circle or rhumb line with lanes.
    void AnyLeg(int i) {
        if (!GreatCircle(i)) Leg(i);
    }
    void Marker(int i) {
        if (Valid(i)) overlay::DrawWheelOverMarker(c_, r_, i, wheelOver_);
    }

private:
    overlay::OverlayCanvas& c_;
    shell::R_typ& r_;
    overlay::RouteLegPainter legs_;
    overlay::WheelOverSettings wheelOver_;
    shell::geometry::TurnContext turns_;
    bool recountOpen_ = false;
    bool bookkeeping_ = true;
};

// Layer 19 for a route: the legs into the last placed waypoint and on to the cursor.
void RouteBeingDrawn(overlay::OverlayCanvas& c, InteractionState& s, shell::R_typ& r, const EditOverlayInputs& in) {
    const int n = s.pointCount;
    if (n < 1 || n >= shell::kRouteMaxWaypoints || n > r.count + 1) return;
    EditedRouteLegs legs(c, r, s, in);
    // The provisional waypoint stands at the cursor.
    shell::WP_typ& next = r.wp[n];
    next.lon = s.cursorGeo.lon;
    next.lat = s.cursorGeo.lat;
    for (int i = std::max(0, n - 2); i <= n; ++i) legs.Place(i);
    legs.Course(n - 1);
    if (!legs.GreatCircle(n - 1)) {
        legs.WheelOver(n);
        if (n >= 2) {
            // The turn before too: the click that placed the last waypoint
            // fixed the course out of it (and the first waypoint's turn end
            // is its position).
            legs.WheelOver(n - 2);
            legs.WheelOver(n - 1);
            legs.AnyLeg(n - 2);
        }
        legs.RecountOpen();
        legs.RubberLegLength(n - 1);
        legs.Leg(n - 1);
        legs.Marker(n - 1);
    }
    if (r.mode == kRouteDrawing) Number(c, Q(s.cursorPoint), n + 1);
}

// Layer 20: the legs on both sides of the waypoint that moves (or whose
// turn or lane is dragged), then its number or the drag's label.
void RoutePointMoving(overlay::OverlayCanvas& c, InteractionState& s, shell::R_typ& r, const EditOverlayInputs& in) {
    const int m = s.movingPoint;
    const int count = std::min(r.count, shell::kRouteMaxWaypoints);
    if (m < 1 || m > count) return;
    EditedRouteLegs legs(c, r, s, in);
    for (int i = std::max(0, m - 3); i <= std::min(m + 1, count - 1); ++i) legs.Place(i);
    for (int i = std::max(0, m - 2); i <= std::min(m - 1, count - 2); ++i) legs.Course(i);
    // A great-circle leg on a side is drawn as such and leaves that side's turns.
    const bool before = m >= 2 && !legs.GreatCircle(m - 2);
    const bool after = m < count && !legs.GreatCircle(m - 1);
    // The turns on both sides before any leg is drawn, twice over: a turn's
    // checks look at its neighbours' turn ends, which the moved point shifts
    // too. Leg m - 3's lane ends against leg m - 2's, so a turn left with a
    // check against the last mouse position drew that corner one move late.
    for (int round = 0; round < 2; ++round) {
        legs.FirstRound(round == 0);
        if (before) {
            legs.WheelOver(m - 2);
            legs.WheelOver(m - 1);
        }
        if (after) {
            legs.WheelOver(m - 1);
            legs.WheelOver(m);
            legs.WheelOver(m + 1);
        }
    }
    if (before)
        for (int i = std::max(0, m - 3); i <= m - 1; ++i) legs.LegLength(i);
    if (after)
        for (int i = std::max(0, m - 2); i <= m; ++i) legs.LegLength(i);
    if (m >= 2) {
        Box(c, legs.Screen(m - 2), -8, -8, 60, 8);
        if (before) {
            if (m >= 3) legs.AnyLeg(m - 3);
            legs.Leg(m - 2);
            legs.Marker(m - 2);
        }
    }
    if (m < count) {
        Box(c, legs.Screen(m), -8, -8, 60, 8);
        if (after) {
            legs.Leg(m - 1);
            if (m < count - 1) legs.Leg(m);
        }
    }
    const QPoint moved = legs.Screen(m - 1);
    Box(c, moved, -10, -10, 12, 10);
    if (s.turnDragIndex != -1 || s.laneDragIndex != -1) {
        const int k = s.laneDragIndex != -1 ? s.laneDragIndex + 1 : s.turnDragIndex + 1;
        if (k >= 1 && k <= count) {
            legs.Place(k - 1);
            const QPoint at = legs.Screen(k - 1);
            const bool primary = &r == in.legs.primary;
            QPainter& p = c.p;
            const QFont before = p.font();
            QFont font("Arial Narrow");
            font.setPointSize(std::max(1, static_cast<int>(c.measures.textScale * 15)));
            font.setBold(true);
            p.setFont(font);
            overlay::SetPen(p, c.colours.Of(primary ? Token::PLRTE : Token::APLRT), 3);
            p.setBrush(Qt::NoBrush);
            if (primary && k == in.targetWaypoint + 1 - in.inTurn) p.drawEllipse(at, 12, 12);
            p.drawEllipse(at, 8, 8);
            QString label = QString("W %1").arg(k);
            if (!r.wp[k - 1].name.empty()) label += " (!)";
            p.drawText(at.x() + 5, at.y() - 27 + p.fontMetrics().ascent(), label);
            p.setFont(before);
            Box(c, at, -14, -30, 80, 14);
        }
    } else {
        Number(c, moved, m);
    }
    legs.RecountOpen();
}

}  // namespace

int CrossBearingOfText(std::string_view text) {
    text = text.substr(0, 3);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int b = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), b);
    return ec == std::errc() ? b : 0;
}

GeoPoint CrossBearingPoint(const GeoPoint& anchor, const GeoPoint& cursor, int b) {
    int reverse = b + 180;
    if (reverse >= 361) reverse -= 360;
    double distance = 0, bearing = 0;
    InvPosComputation(anchor, cursor, &distance, &bearing);
    GeoPoint second;
    DirPosComputation(anchor, &second, deg2rad(reverse), distance);
    return second;
}

bool ConstrainCrossBearing(InteractionState& s, chart::view::ChartViewport& view, int* cross) {
    int b = *cross;
    if (b >= 361) {
        *cross = 0;
        b = 0;
    }
    if (b < 1) return false;
    const GeoPoint second = CrossBearingPoint(s.anchorGeo, s.cursorGeo, b);
    s.secondGeo = second;
    int32_t x = 0, y = 0;
    if (view.ToScreen(second, &x, &y)) s.cursorPoint = ScreenPoint{x, y};
    s.cursorGeo = second;
    return true;
}

std::optional<bool> OpenWaypointPanelChange(const shell::R_typ* route, bool shown) {
    const bool wanted = route && route->routeId != 0 && route->count > 1 && route->hasOpenWaypoint != 0;
    if (wanted == shown) return std::nullopt;
    return wanted;
}

namespace {

bool DrawingRoute(const InteractionState& s, const shell::R_typ& route) {
    return &route == s.editedRoute && route.mode == kRouteDrawing && s.pointCount >= 1 && s.waypointGridHover == 0;
}

}  // namespace

bool EditOverlayDrawsLeg(const InteractionState& s, const shell::R_typ& route, int leg) {
    if (DrawingRoute(s, route)) return leg >= s.pointCount - 2;
    if (&route != s.editedRoute || route.mode != kRouteEditing) return false;
    const int m = s.movingPoint;
    if (m < 1 || m > route.count) return false;
    // A great-circle leg next to the point ends the layer's drawing on that side.
    const auto greatCircle = [&route](int i) { return i >= 0 && i < shell::kRouteMaxWaypoints && route.wp[i].legMode == 1; };
    if (leg == m - 2 || leg == m - 1) return true;
    if (leg == m - 3) return !greatCircle(m - 2);
    if (leg == m) return !greatCircle(m - 1);
    return false;
}

uint64_t EditedLegsSignature(const InteractionState& s) {
    const shell::R_typ* r = s.editedRoute;
    if (!r) return 0;
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](int64_t v) { h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull; };
    mix(static_cast<int64_t>(reinterpret_cast<uintptr_t>(r)));
    mix(r->mode);
    mix(s.pointCount);
    mix(s.waypointGridHover != 0);
    mix(s.movingPoint);
    for (int i : {s.movingPoint - 2, s.movingPoint - 1}) mix(i >= 0 && i < shell::kRouteMaxWaypoints ? r->wp[i].legMode : -1);
    return h;
}

bool DraggedWaypoints(const InteractionState& s, const shell::R_typ& route, int* from, int* to) {
    if (&route != s.editedRoute || route.mode != kRouteEditing || s.movingPoint < 1 || s.movingPoint > route.count)
        return false;
    *from = s.movingPoint - 3;
    *to = s.movingPoint;
    return true;
}

int ChartLayerWaypoints(const InteractionState& s, const shell::R_typ& route) {
    return DrawingRoute(s, route) ? std::max(0, route.count - 1) : route.count;
}

EditOverlayResult PaintEditOverlays(overlay::OverlayCanvas& c, InteractionState& s, const EditOverlayInputs& in) {
    EditOverlayResult result;
    QPainter& p = c.p;
    shell::R_typ* r = s.editedRoute;

    // 16: restriction line.
    if (s.restrictionLineStep == 2) {
        const QPoint cursor = Q(s.cursorPoint), anchor = Q(s.anchorScreen);
        overlay::DrawStyledLine(p, QColor(Qt::red), overlay::kSolid, cursor.x(), cursor.y(), anchor.x(), anchor.y(), 4);
        Box(c, cursor, -2, -2, 2, 2);
        Box(c, anchor, -2, -2, 2, 2);
    }
    // 17: a typed cross bearing holds the figure's second point (only once
    // its first point is set: there is no figure to hold before).
    s.crossBearing = 0;
    if (in.lineBarShown && s.editActive && s.lineType >= 2 && s.pointCount >= 1) {
        int cross = in.crossBearing;
        if (ConstrainCrossBearing(s, c.view, &cross)) s.crossBearing = cross;
        result.clearCrossBearing = in.crossBearing != 0 && cross == 0;
    }
    const QPoint cursor = Q(s.cursorPoint);
    const QPoint anchor = Q(s.anchorScreen);
    // 19: route or line being drawn.
    const bool drawingLine = s.lineEditMode == 2 && s.lineType < 2;
    const bool drawingRoute = r && r->mode == kRouteDrawing && !in.waypointGridHovered;
    if ((drawingLine || drawingRoute) && s.pointCount >= 1) {
        Box(c, anchor, -10, -10, 60, 10);
        Box(c, cursor, -10, -10, 60, 10);
        if (s.lineEditMode == 2) {
            overlay::DrawStyledLine(p, c.colours.User(s.lineColour), overlay::kDash, cursor.x(), cursor.y(), anchor.x(),
                                    anchor.y(), 2);
        } else {
            RouteBeingDrawn(c, s, *r, in);
        }
    }
    // 20: route point being moved.
    if (r && r->mode == kRouteEditing) RoutePointMoving(c, s, *r, in);
    // 21: the open-waypoint panel.
    if (r && r->routeId != 0 && r->count >= 2) result.openWaypointPanel = OpenWaypointPanelChange(r, in.openWaypointPanelShown);
    // 22: line being edited: the points of its table.
    if (s.lineEditMode == 3 && !s.linePoints.empty()) {
        overlay::SetPen(p, c.colours.User(s.lineColour), 2);
        const std::size_t n = std::min(s.linePoints.size(), static_cast<std::size_t>(std::max(0, s.pointCount)) + 1);
        QPolygon poly;
        for (std::size_t i = 0; i < n; ++i) {
            poly << Q(s.linePoints[i]);
            Box(c, Q(s.linePoints[i]), -2, -2, 2, 2);
        }
        p.drawPolyline(poly);
    }
    // 23: two-point figure or area selection, drawn as the stored figure will be.
    if (((in.lineBarShown && s.lineType >= 2) || s.areaSelectActive) && s.pointCount >= 1) {
        overlay::UserObjectShape shape;
        shape.first = s.anchorGeo;
        shape.second = s.cursorGeo;
        shape.colour = s.areaSelectActive ? 6 : s.lineColour;
        shape.type = s.areaSelectActive ? 7 : s.lineType + 4;
        shape.chartLayer = false;
        overlay::DrawUserObject(c, shape, in.symbolSheet);
        if (!s.areaSelectActive && s.lineType == 2) {
            const int dx = cursor.x() - anchor.x(), dy = cursor.y() - anchor.y();
            const int half = static_cast<int>(1.5 * std::max(std::abs(dx), std::abs(dy)));
            Box(c, anchor, -half, -half, half, half);
        } else {
            Box(c, anchor, -5, -10, 5, 10);
            Box(c, cursor, -5, -10, 5, 10);
        }
    }
    // 24: mark being placed.
    if (s.symbolPlaceMode) {
        overlay::DrawMarkSymbol(c, s.symbolCode, s.symbolColour, cursor.x(), cursor.y(), 0, in.symbolSheet);
        Box(c, cursor, -20, -25, 20, 20);
    }
    return result;
}

}  // namespace interaction
