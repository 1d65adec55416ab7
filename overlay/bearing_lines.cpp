#include "overlay/bearing_lines.h"

#include <cmath>
#include <cstdlib>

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

BearingToolGeometry BearingToolEnds(chart::view::ChartViewport& view, const BearingToolInputs& in) {
    BearingToolGeometry g;
    const auto screen = [&view](const GeoPoint& p) {
        int32_t x = 0, y = 0;
        view.ToScreen(p, &x, &y);
        return QPoint(x, y);
    };
    const auto at = [](const GeoPoint& from, double bearing, double distance) {
        GeoPoint out;
        DirPosComputation(from, &out, deg2rad(bearing), distance, 0);
        return out;
    };
    const double panelBearing = in.panelEbl + (in.eblRelative ? in.heading : 0);
    const GeoPoint from = in.originSet ? in.anchorGeo : in.ownGeo;
    g.origin = in.originSet ? screen(in.anchorGeo) : in.ownScreen;
    if (in.panel) {
        g.secondGeo = at(from, panelBearing, in.panelVrm);
        g.secondSet = true;
        g.end = screen(g.secondGeo);
    } else if (in.originSet) {
        if (in.endFixed) {
            g.end = in.ownScreen;
        } else {
            g.secondGeo = in.cursorGeo;
            g.secondSet = true;
            g.end = in.cursorScreen;
            const double v = std::atof(in.crossText.substr(0, 3).c_str());
            if (in.crossPanel && v > 0) {
                int b = static_cast<int>(v);
                if (b >= 361) {
                    g.clearCrossText = true;
                    b = 0;
                }
                int reverse = b + 180;
                if (reverse >= 361) reverse -= 360;
                double distance = 0, bearing = 0;
                InvPosComputation(in.anchorGeo, in.cursorGeo, &distance, &bearing);
                g.secondGeo = in.crossIsDistance ? at(in.anchorGeo, rad2deg(bearing), v)
                                                 : at(in.anchorGeo, reverse, distance);
                g.end = screen(g.secondGeo);
            }
        }
    } else {
        g.end = in.endFixed ? screen(in.secondGeo) : in.cursorScreen;
    }
    g.centre = from;
    if (in.panel) {
        g.radiusNm = in.panelVrm;
        g.bearing = panelBearing;
    } else {
        // With the origin set a fixed end is the own ship, as the line shows.
        const GeoPoint end = !in.endFixed ? in.cursorGeo : (in.originSet ? in.ownGeo : in.secondGeo);
        double distance = 0, bearing = 0;
        InvPosComputation(from, end, &distance, &bearing);
        g.radiusNm = distance;
        g.bearing = rad2deg(bearing);
    }
    return g;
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
