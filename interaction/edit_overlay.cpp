#include "interaction/edit_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "overlay/draw_primitives.h"
#include "overlay/marks.h"

namespace interaction {

using overlay::Token;

namespace {

QPoint Q(ScreenPoint p) { return QPoint(p.x, p.y); }

QPoint WaypointScreen(overlay::OverlayCanvas& c, const WP_typ& wp) { return c.ToScreen(GeoPoint{wp.lon, wp.lat}); }

void Box(overlay::OverlayCanvas& c, QPoint p, int left, int top, int right, int bottom) {
    c.dirty.Add(p.x() + left, p.y() + top, p.x() + right, p.y() + bottom);
}

void Leg(overlay::OverlayCanvas& c, const QColor& colour, QPoint a, QPoint b) {
    overlay::DrawStyledLine(c.p, colour, overlay::kSolid, a.x(), a.y(), b.x(), b.y(), 2);
}

void Number(overlay::OverlayCanvas& c, QPoint at, int n) {
    overlay::DrawTextBox(c.p, at.x() - 6, at.y() - 12, c.colours.Of(Token::DNGHL), QString::number(n),
                         c.colours.Of(Token::SNDG2), false, c.measures.textScale);
}

}  // namespace

bool ConstrainCrossBearing(InteractionState& s, chart::view::ChartViewport& view, int* cross) {
    int b = *cross;
    if (b >= 361) {
        *cross = 0;
        b = 0;
    }
    if (b < 1) return false;
    double reverse = b + 180;
    if (reverse >= 361) reverse -= 360;
    double distance = 0, bearing = 0;
    InvPosComputation(s.anchorGeo, s.cursorGeo, &distance, &bearing);
    GeoPoint second;
    DirPosComputation(s.anchorGeo, &second, deg2rad(reverse), distance);
    s.secondGeo = second;
    int32_t x = 0, y = 0;
    if (view.ToScreen(second, &x, &y)) s.cursorPoint = ScreenPoint{x, y};
    s.cursorGeo = second;
    return true;
}

void PaintEditOverlays(overlay::OverlayCanvas& c, InteractionState& s, const EditOverlayInputs& in) {
    QPainter& p = c.p;
    const QPoint cursor = Q(s.cursorPoint);
    const QPoint anchor = Q(s.anchorScreen);
    const R_typ* r = s.editedRoute;
    const QColor routeColour = c.colours.Of(in.primaryRoute ? Token::PLRTE : Token::APLRT);

    // 16: restriction line.
    if (s.restrictionLineStep == 2) {
        overlay::DrawStyledLine(p, QColor(Qt::red), overlay::kSolid, cursor.x(), cursor.y(), anchor.x(), anchor.y(), 4);
        Box(c, cursor, -2, -2, 2, 2);
        Box(c, anchor, -2, -2, 2, 2);
    }
    // 19: route or line being drawn.
    const bool drawingLine = s.lineEditMode == 2 && s.lineType < 2;
    const bool drawingRoute = r && r->mode == kRouteDrawing && !in.waypointGridHovered;
    if ((drawingLine || drawingRoute) && s.pointCount >= 1) {
        const int n = s.pointCount;
        Box(c, anchor, -10, -10, 60, 10);
        Box(c, cursor, -10, -10, 60, 10);
        if (s.lineEditMode == 2) {
            overlay::DrawStyledLine(p, c.colours.User(s.lineColour), overlay::kDash, cursor.x(), cursor.y(), anchor.x(),
                                    anchor.y(), 2);
        } else {
            if (n >= 2) Leg(c, routeColour, WaypointScreen(c, r->wp[n - 2]), WaypointScreen(c, r->wp[n - 1]));
            Leg(c, routeColour, WaypointScreen(c, r->wp[n - 1]), cursor);
            Number(c, cursor, n + 1);
        }
    }
    // 20: route point being moved.
    if (r && r->mode == kRouteEditing && s.movingPoint >= 1 && s.movingPoint <= r->count) {
        const int m = s.movingPoint;
        const QPoint moved = WaypointScreen(c, r->wp[m - 1]);
        if (m >= 2) {
            const QPoint before = WaypointScreen(c, r->wp[m - 2]);
            Box(c, before, -8, -8, 60, 8);
            Leg(c, routeColour, before, moved);
        }
        if (m < r->count) {
            const QPoint after = WaypointScreen(c, r->wp[m]);
            Box(c, after, -8, -8, 60, 8);
            Leg(c, routeColour, moved, after);
        }
        Box(c, moved, -10, -10, 12, 10);
        if (s.turnDragIndex != -1 || s.laneDragIndex != -1) {
            const int k = s.laneDragIndex != -1 ? s.laneDragIndex + 1 : s.turnDragIndex + 1;
            const QPoint at = WaypointScreen(c, r->wp[std::clamp(k - 1, 0, r->count - 1)]);
            QFont font("Arial Narrow");
            font.setPointSize(std::max(1, static_cast<int>(c.measures.textScale * 15)));
            font.setBold(true);
            const QFont before = p.font();
            p.setFont(font);
            overlay::SetPen(p, routeColour, 3);
            p.setBrush(Qt::NoBrush);
            if (in.primaryRoute && k == in.targetWaypoint + 1 - in.inTurn) p.drawEllipse(at, 12, 12);
            p.drawEllipse(at, 8, 8);
            QString label = QString("W %1").arg(k);
            if (!r->wp[k - 1].name.empty()) label += " (!)";
            p.drawText(at.x() + 5, at.y() - 27 + p.fontMetrics().ascent(), label);
            p.setFont(before);
            Box(c, at, -14, -30, 80, 14);
        } else {
            Number(c, moved, m);
        }
    }
    // 22: line being edited.
    if (s.lineEditMode == 3 && !s.linePoints.empty()) {
        overlay::SetPen(p, c.colours.User(s.lineColour), 2);
        QPolygon poly;
        for (ScreenPoint sp : s.linePoints) {
            poly << Q(sp);
            Box(c, Q(sp), -2, -2, 2, 2);
        }
        p.drawPolyline(poly);
    }
    // 23: two-point figure or area selection preview.
    if (((in.lineBarShown && s.lineType >= 2) || s.areaSelectActive) && s.pointCount >= 1) {
        const QColor colour = s.areaSelectActive ? c.colours.User(6) : c.colours.User(s.lineColour);
        overlay::SetPen(p, colour, 2);
        p.setBrush(Qt::NoBrush);
        const int dx = cursor.x() - anchor.x(), dy = cursor.y() - anchor.y();
        if (!s.areaSelectActive && s.lineType == 2) {
            const int radius = static_cast<int>(std::hypot(dx, dy));
            p.drawEllipse(anchor, radius, radius);
            const int half = static_cast<int>(1.5 * std::max(std::abs(dx), std::abs(dy)));
            Box(c, anchor, -half, -half, half, half);
        } else {
            if (s.areaSelectActive || s.lineType == 3) {
                p.drawRect(QRect(anchor, cursor).normalized());
            } else {
                p.drawLine(anchor, cursor);
            }
            Box(c, anchor, -5, -10, 5, 10);
            Box(c, cursor, -5, -10, 5, 10);
            const QRect spanned = QRect(anchor, cursor).normalized().adjusted(-3, -3, 3, 3);
            c.dirty.Add(spanned.left(), spanned.top(), spanned.right(), spanned.bottom());
        }
    }
    // 24: mark being placed.
    if (s.symbolPlaceMode) {
        overlay::DrawMarkSymbol(c, s.symbolCode, s.symbolColour, cursor.x(), cursor.y(), 0, in.symbolSheet);
        Box(c, cursor, -20, -25, 20, 20);
    }
}

}  // namespace interaction
