#include "overlay/bearing_lines.h"

#include <cmath>

#include "overlay/draw_primitives.h"
#include "overlay/wheel_over.h"

namespace overlay {

namespace {

double Bring360(double a) {
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    return a;
}

void Dot(QPainter& p, QPoint at, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    p.drawEllipse(at, 4, 4);
    p.setBrush(Qt::NoBrush);
}

}  // namespace

QPoint LineEnd(QPoint from, double screenAngle, int length) {
    const double a = deg2rad(screenAngle);
    return QPoint(from.x() + static_cast<int>(length * std::sin(a)), from.y() - static_cast<int>(length * std::cos(a)));
}

void DrawReceivedBearing(OverlayCanvas& c, const BearingLineInputs& in) {
    if (!in.receivedValid) return;
    double a = Bring360(in.receivedBearing - c.measures.chartRotation);
    QPoint start = in.ownScreen;
    if (in.receivedFromAnchor) {
        start = in.anchorScreen;
        a = Bring360(a + 180);
    }
    const QPoint end = LineEnd(start, a, 1600);
    DrawStyledLine(c.p, c.colours.User(1), kDashDotDot, end.x(), end.y(), start.x(), start.y(), 2);
    c.dirty.AddAround(end.x(), end.y(), 2);
}

void DrawElectronicBearingLines(OverlayCanvas& c, const BearingLineInputs& in) {
    const QColor ninfo = c.colours.Of(Token::NINFO);
    for (int k = 0; k < 2; ++k) {
        const BearingLine& e = in.ebl[k];
        if (!e.shown) continue;
        c.p.setPen(QPen(ninfo, 1));
        QPoint origin = in.ownScreen;
        if (e.offset) {
            origin = e.origin;
            Dot(c.p, origin, ninfo);
            c.dirty.AddAround(origin.x(), origin.y(), 6);
        }
        const QPoint end = LineEnd(origin, e.bearing - c.measures.chartRotation, 1600);
        DrawStyledLine(c.p, ninfo, k == 0 ? kDot : kDash, end.x(), end.y(), origin.x(), origin.y(), 2);
        c.dirty.AddAround(end.x(), end.y(), 2);
    }
}

void DrawVariableRangeMarkers(OverlayCanvas& c, const BearingLineInputs& in) {
    if (c.measures.zoomLevel >= 18) return;
    const QColor ninfo = c.colours.Of(Token::NINFO);
    for (int k = 0; k < 2; ++k) {
        const RangeMarker& v = in.vrm[k];
        if (!v.shown) continue;
        GeoPoint centre = in.ownGeo;
        if (v.offset) {
            Dot(c.p, v.origin, ninfo);
            centre = v.centre;
        }
        c.p.setPen(QPen(ninfo, 3, k == 0 ? Qt::DotLine : Qt::DashLine));
        c.p.setBrush(Qt::NoBrush);
        DrawRangeCircle(c, centre, v.bearing, v.radius);
        c.p.setPen(QPen(ninfo, 3, Qt::SolidLine));
    }
}

void DrawBearingTool(OverlayCanvas& c, QPoint origin, QPoint end, bool originSet, const GeoPoint& centre,
                     double radiusNm, double bearing) {
    const QColor ninfo = c.colours.Of(Token::NINFO);
    const int reach = static_cast<int>(std::hypot(end.x() - origin.x(), end.y() - origin.y())) + 1;
    c.dirty.AddAround(origin.x(), origin.y(), reach);
    if (originSet) Dot(c.p, origin, ninfo);
    DrawStyledLine(c.p, ninfo, kDashDot, end.x(), end.y(), origin.x(), origin.y(), 2);
    c.p.setPen(QPen(ninfo, 3, Qt::DashDotLine));
    DrawRangeCircle(c, centre, bearing, radiusNm);
    c.p.setPen(QPen(ninfo, 3, Qt::SolidLine));
}

}  // namespace overlay
