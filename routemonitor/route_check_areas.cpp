#include "routemonitor/route_check_areas.h"

#include <algorithm>
#include <cmath>

#include "platform/geodesy/geodesy.h"
#include "routemonitor/route_math.h"
#include "shell/geometry/segment_geometry.h"

namespace routemonitor {

namespace {

// Walking stops this close to a whole piece, so that a leg of an exact
// multiple of 20 NM ends with a full piece, not an empty one.
constexpr double kPieceSlackNm = 1e-6;

GeoPoint Geo(const shell::ChartPoint& p) { return GeoPoint{p.lon, p.lat}; }
shell::ChartPoint Chart(const GeoPoint& p) { return shell::ChartPoint{p.lon, p.lat}; }

// X + d at b: great circle.
shell::ChartPoint Along(const shell::ChartPoint& from, double bearingDeg, double nm) {
    GeoPoint out = Geo(from);
    DirPosComputation(Geo(from), &out, deg2rad(Normalize360(bearingDeg)), nm);
    return Chart(out);
}

shell::ChartPoint RhumbAlong(const shell::ChartPoint& from, double bearingDeg, double nm) {
    GeoPoint out = Geo(from);
    RL_DirPosComputation(Geo(from), &out, deg2rad(Normalize360(bearingDeg)), nm);
    return Chart(out);
}

void RhumbInverse(const shell::ChartPoint& a, const shell::ChartPoint& b, double* distance, double* courseDeg) {
    double d = 0, c = 0;
    if (!(a == b)) RL_InvPosComputation(Geo(a), Geo(b), &d, &c);
    if (distance) *distance = d;
    if (courseDeg) *courseDeg = Normalize360(rad2deg(c));
}

void Append(std::vector<RouteCheckArea>& out, int leg, int piece, bool turn, double width,
            std::vector<shell::ChartPoint> points) {
    RouteCheckArea area;
    area.leg = leg;
    area.piece = piece;
    area.turn = turn;
    area.width = width;
    area.points = std::move(points);
    out.push_back(std::move(area));
}

}  // namespace

void BuildRouteCheckAreas(const shell::R_typ& route, int a, std::vector<RouteCheckArea>& out) {
    const int count = std::min(route.count, shell::kRouteMaxWaypoints);
    if (a < 0 || a >= count - 1) return;
    const shell::WP_typ& w0 = route.wp[a];
    const shell::WP_typ& w1 = route.wp[a + 1];
    if (w1.lon == 0 && w1.lat == 0) return;
    if (w0.lon == w1.lon && w0.lat == w1.lat) return;

    const shell::ChartPoint s = w0.turnEnd;
    const shell::ChartPoint e = w1.turnStart;
    const bool noStraight = s == e;
    double length = 0, course = 0;
    RhumbInverse(s, e, &length, &course);
    const double lane = LaneNm(route, a);
    const double radius = TurnRadiusNm(route, a);
    const double sb = w0.legCourse + 90.0, pb = w0.legCourse - 90.0;
    const shell::ChartPoint near = length > 2.0 ? RhumbAlong(s, course, 2.0) : e;

    shell::ChartPoint ss = Along(s, sb, lane), es = Along(e, sb, lane), ns = Along(near, sb, lane);
    shell::ChartPoint sp = Along(s, pb, lane), ep = Along(e, pb, lane), np = Along(near, pb, lane);

    if (a >= 1) {
        const shell::WP_typ& wp = route.wp[a - 1];
        const double prevLane = LaneNm(route, a - 1);
        const double turnLane = std::max(lane, prevLane);
        const double psb = wp.legCourse + 90.0, ppb = wp.legCourse - 90.0;
        shell::ChartPoint gs = Along(s, sb, turnLane), gp = Along(s, pb, turnLane);
        shell::ChartPoint b = wp.turnEnd;
        if (length > 2.0) {
            double back = 0;
            RhumbInverse(w0.turnStart, wp.turnEnd, nullptr, &back);
            b = RhumbAlong(w0.turnStart, back, 2.0);
        }
        const shell::ChartPoint bs = Along(b, psb, prevLane), bp = Along(b, ppb, prevLane);
        shell::ChartPoint ts = Along(w0.turnStart, psb, prevLane), tp = Along(w0.turnStart, ppb, prevLane);

        double dz = wp.legCourse - w0.legCourse;
        if (dz < 0) dz += 360.0;
        const bool right = dz > 180.0;
        double p, q;
        if (right) {
            p = Normalize360(wp.legCourse + 270.0);
            q = Normalize360(w0.legCourse + 270.0);
        } else {
            p = Normalize360(w0.legCourse + 90.0);
            q = Normalize360(wp.legCourse + 90.0);
        }
        if (q < p) q += 360.0;

        // Where the inner edges of the two legs cross, the turn has no inner arc.
        shell::ChartPoint inner;
        bool fixed = false;
        shell::ChartPoint crossing;
        const int crossed = right ? shell::geometry::IntersectGeoSegments(bs, ts, ss, ns, &crossing)
                                  : shell::geometry::IntersectGeoSegments(bp, tp, sp, np, &crossing);
        if (crossed == shell::geometry::kSegmentsCross) {
            inner = crossing;
            if (right) ss = ts = gs = crossing;
            else sp = tp = gp = crossing;
            fixed = true;
        } else if (lane >= radius) {
            inner = right ? ss : sp;
            fixed = true;
        }

        std::vector<shell::ChartPoint> ring;
        if (q - p > 15.0 && !(w0.turnStart == w0.turnEnd)) {
            const double cos9 = std::cos(deg2rad(9.0));
            const double outerRadius = (radius + turnLane) / cos9;
            const double innerRadius = (radius - turnLane) * cos9;
            std::vector<shell::ChartPoint> outer, innerPoints;
            std::vector<double> angles;
            for (double angle = p; angle < q; angle += 18.0) angles.push_back(angle);
            angles.push_back(q);
            for (const double at : angles) {
                outer.push_back(Along(w0.turnCentre, at, outerRadius));
                if (!fixed) innerPoints.push_back(Along(w0.turnCentre, at, innerRadius));
            }
            if (fixed) ring.push_back(inner);
            else ring = innerPoints;
            ring.insert(ring.end(), outer.rbegin(), outer.rend());
        } else if (fixed && right) {
            ring = {inner, gp, tp, inner};
        } else if (fixed) {
            ring = {ts, gs, inner, ts};
        } else {
            ring = {ts, gs, gp, tp, ts};
        }
        Append(out, a, 0, true, turnLane, std::move(ring));
    }

    if (noStraight) return;
    shell::ChartPoint f0 = sp, f1 = ss;
    shell::ChartPoint here = s;
    int piece = 1;
    double remaining = length, step = course;
    while (remaining > kCheckPieceNm + kPieceSlackNm) {
        const shell::ChartPoint o = RhumbAlong(here, step, kCheckPieceNm);
        const shell::ChartPoint f2 = RhumbAlong(o, step + 90.0, lane);
        const shell::ChartPoint f3 = RhumbAlong(o, step - 90.0, lane);
        Append(out, a, piece++, false, lane, {f0, f1, f2, f3, f0});
        f0 = f3;
        f1 = f2;
        here = o;
        RhumbInverse(here, e, &remaining, &step);
    }
    Append(out, a, piece, false, lane, {f0, f1, es, ep, f0});
}

}  // namespace routemonitor
