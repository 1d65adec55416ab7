#include "overlay/user_objects.h"

#include <QPolygon>

#include <cmath>
#include <cstdio>

#include "overlay/draw_primitives.h"
#include "shell/geometry/route_geometry.h"
#include "userobjects/store_geo.h"

namespace overlay {

namespace {

constexpr int kHandle = 10, kEdgeHandle = 12, kCentreMark = 53;

// The dot fill: every second pixel of every second row in the colour, the
// rest transparent, so the chart shows through.
QBrush DotFill(const QColor& colour) {
    QImage pattern(8, 8, QImage::Format_ARGB32_Premultiplied);
    pattern.fill(Qt::transparent);
    for (int y = 1; y < 8; y += 2)
        for (int x = 0; x < 8; x += 2) pattern.setPixelColor(x, y, colour);
    return QBrush(pattern);
}

void EndSquare(QPainter& p, QPoint at) {
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(at.x() - 3, at.y() - 3), QPoint(at.x() + 3, at.y() + 3)));
}

}  // namespace

void DrawHandle(OverlayCanvas& c, int symbol, int colourCode, int x, int y, const QImage* sheet) {
    if (sheet && !sheet->isNull()) {
        DrawMarkSymbol(c, symbol, colourCode, x, y, 0, sheet);
        return;
    }
    QPainter& p = c.p;
    const QColor colour = c.colours.User(colourCode >= 100 ? colourCode - 100 : colourCode);
    p.save();
    p.setPen(QPen(colour, 1));
    p.setBrush(symbol == kEdgeHandle ? QBrush(colour) : QBrush(Qt::NoBrush));
    p.drawRect(QRect(QPoint(x - 4, y - 4), QPoint(x + 4, y + 4)));
    p.restore();
    c.dirty.AddAround(x, y, 6);
}

bool DrawUserObject(OverlayCanvas& c, const UserObjectShape& s, const QImage* sheet) {
    if (s.type == 10 && !s.shownRoute) return false;
    int type = s.type;
    const int handle = type == 66 ? kEdgeHandle : kHandle;
    if (type == 66) type = 6;
    QPoint a = c.ToScreen(s.first), b = c.ToScreen(s.second);
    if (a == b) return false;
    a += QPoint(s.dx, s.dy);
    b += QPoint(s.dx, s.dy);

    int code = s.colour >= 100 ? s.colour - 100 : s.colour;
    const bool filled = code <= 20;
    int penWidth = type == 8 ? 2 : 1;
    if (!filled) {
        code -= 20;
        penWidth = 2;
    }
    const QColor colour = c.colours.User(code);
    QPainter& p = c.p;
    p.save();
    p.setPen(QPen(colour, penWidth));
    p.setBrush(Qt::NoBrush);
    const QBrush fill = DotFill(code == 4 ? c.colours.Of(Token::ADINF) : colour);
    bool hidden = false;
    const QRect& map = c.measures.mapRect;

    if (type == 6) {
        const int r = static_cast<int>(std::hypot(double(b.x() - a.x()), double(b.y() - a.y())));
        if (filled) {
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawEllipse(a, r, r);
            p.setPen(QPen(colour, penWidth));
            p.setBrush(Qt::NoBrush);
        }
        p.drawEllipse(a, r, r);
        c.dirty.AddAround(a.x(), a.y(), r + 12);
        if (code == 1 || handle == kEdgeHandle) {
            if (handle == kHandle) DrawMarkSymbol(c, kCentreMark, 1, a.x(), a.y(), 0, sheet);
            for (QPoint h : {QPoint(a.x(), a.y() + r), QPoint(a.x(), a.y() - r), QPoint(a.x() + r, a.y()),
                             QPoint(a.x() - r, a.y())})
                DrawHandle(c, handle, code, h.x(), h.y(), sheet);
        }
    } else if (type == 7) {
        const int right = map.x() + map.width(), bottom = map.y() + map.height();
        hidden = (a.x() < 0 && b.x() < 0) || (a.x() > right && b.x() > right) || (a.y() < 0 && b.y() < 0) ||
                 (a.y() > bottom && b.y() > bottom);
        if (!hidden) {
            const auto clamp = [&](QPoint q) {
                q.setX(q.x() < 0 ? -1 : std::min(q.x(), right));
                q.setY(q.y() < 0 ? -1 : std::min(q.y(), bottom));
                return q;
            };
            QPolygon corners;
            if (c.measures.chartRotation == 0) {
                const QPoint a2 = clamp(a), b2 = clamp(b);
                corners << a2 << QPoint(b2.x(), a2.y()) << b2 << QPoint(a2.x(), b2.y());
            } else {
                // On a turned chart the other two corners are projected from the chart.
                const QPoint c2 = c.ToScreen(GeoPoint{s.second.lon, s.first.lat}) + QPoint(s.dx, s.dy);
                const QPoint c4 = c.ToScreen(GeoPoint{s.first.lon, s.second.lat}) + QPoint(s.dx, s.dy);
                corners << clamp(a) << clamp(c2) << clamp(b) << clamp(c4);
            }
            if (filled) {
                p.setPen(Qt::NoPen);
                p.setBrush(fill);
                p.drawPolygon(corners);
                p.setPen(QPen(colour, penWidth));
                p.setBrush(Qt::NoBrush);
            }
            p.drawPolygon(corners);
            const QRect box = corners.boundingRect();
            c.dirty.Add(box.left() - 8, box.top() - 8, box.right() + 9, box.bottom() + 9);
            if (code == 1) {
                DrawMarkSymbol(c, kCentreMark, 1, a.x(), a.y(), 0, sheet);
                for (const QPoint& h : corners) DrawHandle(c, kHandle, 1, h.x(), h.y(), sheet);
            }
        }
    } else {
        if (type == 9) {
            DrawStyledLine(p, colour, kDash, b.x(), b.y(), a.x(), a.y(), 1);
        } else if (type == 10) {
            DrawStyledLine(p, c.colours.User(5), kDashDotDot, a.x(), a.y(), b.x(), b.y(), s.secondaryRoute ? 1 : 2);
        } else {
            p.drawLine(a, b);
        }
        p.setPen(QPen(type == 10 ? c.colours.User(5) : colour, penWidth));
        const QRect box = QRect(a, b).normalized();
        c.dirty.Add(box.left() - 10, box.top() - 10, box.right() + 11, box.bottom() + 11);
    }

    if (hidden) {
        p.restore();
        return false;
    }
    // End squares: none on a bearing line, on a route-linked line only
    // while the index tool is on, else one at the first point.
    if (type == 10) {
        if (s.routeIndexDown) {
            EndSquare(p, b);
            EndSquare(p, a);
        }
    } else if (type != 8) {
        EndSquare(p, a);
    }

    if (type >= 8) {
        double distance = 0, bearing = 0;
        shell::geometry::RhumbDistBearing(&distance, &bearing, shell::ChartPoint{s.second.lon, s.second.lat},
                                          shell::ChartPoint{s.first.lon, s.first.lat});
        bearing -= 0.05;
        if (type == 8) {
            double reciprocal = bearing + 180;
            if (reciprocal >= 360) reciprocal -= 360;
            char text[32];
            std::snprintf(text, sizeof text, "%05.1f (%05.1f)", bearing, reciprocal);
            p.setPen(QPen(colour, 1));
            p.setBrush(colour);
            p.drawEllipse(a, 4, 4);
            p.setBrush(Qt::NoBrush);
            if (s.chartLayer) DrawLegLabel(c, QString::fromLatin1(text), QString(), false, false, bearing, b, a);
        } else if (type == 10) {
            DrawLegLabel(c, s.distanceText, s.courseText, true, false, bearing, b, a);
        } else if (code == 1) {
            DrawHandle(c, kHandle, 1, a.x(), a.y(), sheet);
        }
    }
    p.restore();
    return true;
}

void ChartObjectPainters::DrawMarkSymbol(QPainter& p, int symbol, int colourCode, int x, int y, int style) {
    if (!canvas || &p != &canvas->p)
        return userobjects::OverlayPainters::DrawMarkSymbol(p, symbol, colourCode, x, y, style);
    if ((symbol == kHandle || symbol == kEdgeHandle) && (!sheet || sheet->isNull())) {
        DrawHandle(*canvas, symbol, colourCode, x, y, sheet);
        return;
    }
    overlay::DrawMarkSymbol(*canvas, symbol, colourCode, x, y, recordTime ? recordTime() : 0, sheet);
}

void ChartObjectPainters::DrawUserObject(QPainter& p, const userobjects::ObjectRecord& o, int x1, int y1, int x2,
                                         int y2) {
    if (!canvas || &p != &canvas->p) return userobjects::OverlayPainters::DrawUserObject(p, o, x1, y1, x2, y2);
    UserObjectShape s;
    const shell::ChartPoint first = userobjects::StoreToChart(o.lat1, o.lon1);
    const shell::ChartPoint second = userobjects::StoreToChart(o.lat2, o.lon2);
    s.first = GeoPoint{first.lon, first.lat};
    s.second = GeoPoint{second.lon, second.lat};
    // The store's screen point carries a drag offset when the object is moved.
    const QPoint at = canvas->ToScreen(s.first);
    s.dx = x1 - at.x();
    s.dy = y1 - at.y();
    s.type = o.type;
    s.colour = o.style;
    s.routeIndexDown = routeIndexDown;
    if (o.type == userobjects::kRouteLinked) {
        // Its style is the waypoint number; its time field the owning route.
        s.colour = 5;
        const bool onPrimary = primary && primary->routeId != 0 && o.time == primary->routeId;
        const bool onSecondary = secondary && secondary->routeId != 0 && o.time == secondary->routeId;
        s.shownRoute = onPrimary || onSecondary;
        s.secondaryRoute = !onPrimary && onSecondary;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f NM", o.valueA / 100.0);
        s.distanceText = QString::fromLatin1(text);
        const shell::R_typ* route = onPrimary ? primary : secondary;
        const int w = route ? shell::geometry::FindRouteWaypoint(o.style, route, o.time) : -1;
        if (w >= 0) {
            std::snprintf(text, sizeof text, "%03dT", static_cast<int>(std::lround(route->wp[w].legCourse)) % 360);
            s.courseText = QString::fromLatin1(text);
        }
    }
    overlay::DrawUserObject(*canvas, s, sheet);
}

void ChartObjectPainters::DrawTimeMark(QPainter& p, int x, int y, int32_t time, float course, int colour) {
    if (!canvas || !timeMarks || &p != &canvas->p)
        return userobjects::OverlayPainters::DrawTimeMark(p, x, y, time, course, colour);
    timeMarks->Draw(*canvas, static_cast<int>(course * 10), colour, time, x, y);
}

}  // namespace overlay
