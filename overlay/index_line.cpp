#include "overlay/index_line.h"

#include <QString>

#include <algorithm>
#include <cmath>

#include "overlay/draw_primitives.h"
#include "platform/geodesy/geodesy.h"
#include "shell/geometry/route_geometry.h"

namespace overlay {

namespace {

GeoPoint RhumbFrom(const GeoPoint& from, double bearing, double distance) {
    GeoPoint out;
    RL_DirPosComputation(from, &out, deg2rad(bearing), distance);
    return out;
}

double RhumbDistance(const GeoPoint& a, const GeoPoint& b) {
    double d = 0;
    RL_InvPosComputation(a, b, &d, nullptr);
    return d;
}

}  // namespace

IndexLineEnds IndexLineGeometry(const IndexLineInputs& in, double pixelsPerNm) {
    IndexLineEnds ends;
    const double c = in.course;
    if (in.mode == 1) {
        const double d = pixelsPerNm > 0 ? 150.0 / pixelsPerNm : 0;
        ends.second = RhumbFrom(in.cursorGeo, c, d);
        ends.anchor = RhumbFrom(in.cursorGeo, c + 180, d);
        return ends;
    }
    ends.anchor = in.first;
    ends.second = in.second;
    if (in.endSelector == 1)
        ends.anchor = RhumbFrom(ends.second, c, RhumbDistance(in.cursorGeo, ends.second));
    else if (in.endSelector == 2)
        ends.second = RhumbFrom(ends.anchor, c + 180, RhumbDistance(in.cursorGeo, ends.anchor));
    return ends;
}

double IndexLineCourse(const shell::R_typ& route, int number, bool forward) {
    const int k = forward ? number : number + 1;
    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    double c = 0;
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (route.wp[i].number == k) {
            at = i;
            break;
        }
    }
    if (at < 0 && k >= 0 && k < count) at = k;
    if (at >= 0) c = route.wp[at].legCourse;
    if (!forward) {
        c += 180;
        if (c > 360) c -= 360;
    }
    return c;
}

void DrawIndexLine(OverlayCanvas& c, const IndexLineInputs& in, const IndexLineEnds& ends, QPoint* anchorScreen,
                   QPoint* secondScreen) {
    if (in.mode != 1 && in.mode != 2) return;
    const QPoint a = c.ToScreen(ends.anchor), b = c.ToScreen(ends.second);
    if (anchorScreen) *anchorScreen = a;
    if (secondScreen) *secondScreen = b;
    const QColor colour = c.colours.User(5);
    DrawStyledLine(c.p, colour, kDashDotDot, b.x(), b.y(), a.x(), a.y(), in.thinLine ? 2 : 3);
    c.p.setBrush(Qt::NoBrush);
    SetPen(c.p, colour, 1);
    for (const QPoint& q : {a, b}) c.p.drawRect(QRect(q.x() - 3, q.y() - 3, 6, 6));
    if (in.mode == 1) {
        double distance = 0, bearing = 0;
        shell::geometry::RhumbDistBearing(&distance, &bearing, shell::ChartPoint{in.cursorGeo.lon, in.cursorGeo.lat},
                                          shell::ChartPoint{in.legReference.lon, in.legReference.lat});
        const double off = std::fabs(std::sin(deg2rad(bearing - in.course)) * distance);
        const QString first = QString::asprintf("%.2f NM", off);
        const QString second =
            in.hideCourse ? QString() : QString::asprintf("%03dT", static_cast<int>(std::floor(in.course)));
        DrawLegLabel(c, first, second, false, false, in.course, a, b);
    }
    c.dirty.AddAround(a.x(), a.y(), 20);
    c.dirty.AddAround(b.x(), b.y(), 20);
}

}  // namespace overlay
