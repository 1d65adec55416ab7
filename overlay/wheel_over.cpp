#include "overlay/wheel_over.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

#include "overlay/draw_primitives.h"
#include "shell/geometry/chart_geo.h"

namespace overlay {

namespace {

shell::ChartPoint Direct(const shell::ChartPoint& from, double bearingDeg, double nm) {
    GeoPoint out;
    DirPosComputation_f(shell::geometry::ToGeoPoint(from), &out, static_cast<float>(deg2rad(bearingDeg)), static_cast<float>(nm));
    return shell::geometry::ToChartPoint(out);
}

}  // namespace

bool DrawWheelOverMarker(OverlayCanvas& c, const shell::R_typ& route, int i, const WheelOverSettings& s, int dy, int dx) {
    const DisplayMeasures& m = c.measures;
    const int k = s.thickNightLines && !c.colours.Day() ? 2 : 1;
    const double w = s.wheelOverDistance < 0 ? 0 : 0.01 * s.wheelOverDistance;
    if (i < 0 || i + 1 >= shell::kRouteSlots) return false;
    if (route.wp[i].legLength < w || m.zoomLevel >= 17) return false;
    int leg = i;
    shell::ChartPoint p;
    if (s.hoveredWaypoint == -1) {
        const shell::ChartPoint from = route.mode == 2 ? shell::geometry::ToChartPoint(s.cursorGeo) : route.wp[i + 1].turnStart;
        p = Direct(from, route.wp[i].legCourse + 180, w);
    } else {
        if (!s.primary || i < 1) return false;
        leg = i - 1;
        p = Direct(s.primary->wp[i].turnStart, s.primary->wp[leg].legCourse + 180, w);
    }
    const shell::R_typ& legRoute = s.hoveredWaypoint == -1 || !s.primary ? route : *s.primary;
    const double course = legRoute.wp[leg].legCourse;
    const QColor ninfo = c.colours.Of(Token::NINFO);
    // The line (or the ray from a) through a and b on the screen, cut at
    // the chart's edges; false when no part of it crosses the chart.
    const QRectF box(m.mapRect.x(), m.mapRect.y(), m.mapRect.width(), m.mapRect.height());
    auto across = [&](const shell::ChartPoint& a, const shell::ChartPoint& b, bool ray) {
        const QPointF sa = c.ToScreen(shell::geometry::ToGeoPoint(a)), sb = c.ToScreen(shell::geometry::ToGeoPoint(b));
        const QPointF d = sb - sa;
        if (d.x() == 0 && d.y() == 0) return false;
        double t0 = ray ? 0 : -1e9, t1 = 1e9;
        const double pp[4] = {-d.x(), d.x(), -d.y(), d.y()};
        const double qq[4] = {sa.x() - box.left(), box.right() - sa.x(), sa.y() - box.top(), box.bottom() - sa.y()};
        for (int n = 0; n < 4; ++n) {
            if (pp[n] == 0) {
                if (qq[n] < 0) return false;
                continue;
            }
            const double t = qq[n] / pp[n];
            if (pp[n] < 0) {
                t0 = std::max(t0, t);
            } else {
                t1 = std::min(t1, t);
            }
        }
        if (t0 >= t1) return false;
        const QPoint e1 = (sa + t0 * d).toPoint() + QPoint(dx, dy), e2 = (sa + t1 * d).toPoint() + QPoint(dx, dy);
        DrawStyledLine(c.p, ninfo, kDashDot, e1.x(), e1.y(), e2.x(), e2.y(), k);
        c.dirty.AddAround(e1.x(), e1.y(), 20);
        c.dirty.AddAround(e2.x(), e2.y(), 20);
        return true;
    };
    across(shell::ChartPoint{legRoute.wp[leg].lon, legRoute.wp[leg].lat}, p, false);
    // The rays towards course - 45 and course + 45 and the perpendicular.
    if (!across(p, Direct(p, course - 45, 1), true)) return false;
    across(p, Direct(p, course + 45, 1), true);
    across(Direct(p, course + 90, 1), p, false);
    return true;
}

int DrawRangeCircle(OverlayCanvas& c, const GeoPoint& centre, double b, double radiusNm, int dx, int dy) {
    const DisplayMeasures& m = c.measures;
    const QRect map = m.mapRect;
    const QPoint cs = c.ToScreen(centre);
    int n = 73;
    double start = b - 180, sweep = 360;
    if (start < 0) start += 360;
    if (!map.contains(cs)) {
        n = 181;
        double bearings[4];
        const QPoint corners[4] = {map.topLeft(), QPoint(m.Width(), map.y()), QPoint(m.Width(), m.Height()),
                                   QPoint(map.x(), m.Height())};
        for (int k = 0; k < 4; ++k) {
            GeoPoint g;
            c.view.ToGeo(corners[k].x(), corners[k].y(), &g);
            double d = 0, az = 0;
            InvPosComputation(centre, g, &d, &az);
            bearings[k] = rad2deg(az);
            if (bearings[k] > 360) bearings[k] -= 360;
        }
        const double lo = *std::min_element(bearings, bearings + 4), hi = *std::max_element(bearings, bearings + 4);
        if (hi - lo > 180) {
            double below = -1, above = 361;
            for (double v : bearings) {
                if (v < 180) below = std::max(below, v);
                if (v > 180) above = std::min(above, v);
            }
            start = above;
            sweep = below - above + 360;
        } else {
            start = lo;
            sweep = hi - lo;
        }
    }
    double step = 360.0 / (n - 1);
    if (sweep < 9 * step) step = sweep / 9;
    std::vector<QPoint> points;
    points.reserve(n);
    double bearing = start;
    for (int k = 0; k < n && (k * step <= sweep + 1e-9); ++k) {
        GeoPoint g;
        DirPosComputation(centre, &g, deg2rad(bearing), radiusNm);
        points.push_back(c.ToScreen(g) + QPoint(dx, dy));
        bearing += step;
        if (bearing >= 360) bearing -= 360;
    }
    const int used = static_cast<int>(points.size());
    if (used == n) points.back() = points.front();
    const QRect test = map.translated(dx, dy);
    QPainter& p = c.p;
    std::vector<QPoint> run;
    bool previousInside = false;
    for (int k = 0; k < used; ++k) {
        const bool inside = test.contains(points[k]);
        if (inside || previousInside) {
            run.push_back(points[k]);
            c.dirty.AddAround(points[k].x(), points[k].y(), 2);
        } else if (!run.empty()) {
            p.drawPolyline(run.data(), static_cast<int>(run.size()));
            run.clear();
        }
        if (!inside && !previousInside && !run.empty()) {
            p.drawPolyline(run.data(), static_cast<int>(run.size()));
            run.clear();
        }
        previousInside = inside;
    }
    if (run.size() >= 2) p.drawPolyline(run.data(), static_cast<int>(run.size()));
    return used;
}

}  // namespace overlay
