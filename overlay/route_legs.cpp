#include "overlay/route_legs.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "overlay/draw_primitives.h"
#include "overlay/near_rhumb.h"
#include "shell/geometry/chart_geo.h"
#include "shell/geometry/route_geometry.h"
#include "shell/geometry/segment_geometry.h"

namespace overlay {

double LaneNm(const shell::R_typ& r, int i) { return 0.01 * (r.wp[i].lane ? r.wp[i].lane : r.defaultLane); }
double TurnRadiusNm(const shell::R_typ& r, int i) {
    return 0.01 * (r.wp[i].turnRadius ? r.wp[i].turnRadius : r.defaultTurnRadius);
}
double SpeedKn(const shell::R_typ& r, int i) { return 0.1 * (r.wp[i].speed ? r.wp[i].speed : r.defaultSpeed); }

void PrepareRouteGeometry(shell::R_typ& route) {
    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i + 1 < count; ++i) {
        double d = 0, b = 0;
        shell::geometry::RhumbDistBearing(&d, &b, shell::ChartPoint{route.wp[i + 1].lon, route.wp[i + 1].lat},
                         shell::ChartPoint{route.wp[i].lon, route.wp[i].lat});
        route.wp[i].legDistance = static_cast<float>(d);
        route.wp[i].legCourse = static_cast<float>(b);
    }
    const shell::geometry::TurnContext context;
    // Twice: a turn's checks look at the next waypoint's turn start.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) shell::geometry::ComputeWheelOver(&route, i, context);
    for (int i = 0; i < count; ++i) shell::geometry::ComputeLegLength(&route, i);
}

void PlaceRouteOnScreen(OverlayCanvas& c, shell::R_typ& route) {
    const int count = std::clamp(route.count, 0, shell::kRouteMaxWaypoints);
    for (int i = 0; i < count; ++i) {
        int32_t x = 0, y = 0;
        c.view.ToScreen(GeoPoint{route.wp[i].lon, route.wp[i].lat}, &x, &y);
        route.wp[i].screenX = x;
        route.wp[i].screenY = y;
    }
}

namespace {

double Norm360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

// The drawing's offsets are short (lane widths, leg pieces): the near form.
shell::ChartPoint Offset(const shell::ChartPoint& p, double bearingDeg, double nm) { return NearRhumbPoint(p, Norm360(bearingDeg), nm); }

// Qt's arc angle (degrees counter-clockwise from 3 o'clock) of P seen from K.
double ArcAngle(QPoint k, QPoint p) {
    return std::atan2(-(p.y() - k.y()), static_cast<double>(p.x() - k.x())) * 180 / M_PI;
}

// The counter-clockwise arc of the circle around K from the direction of A to that of B.
void CounterClockwiseArc(QPainter& p, QPoint k, int r, QPoint a, QPoint b, int dx = 0, int dy = 0) {
    if (r <= 0) return;
    const double start = ArcAngle(k, a);
    double span = ArcAngle(k, b) - start;
    if (span < 0) span += 360;
    p.drawArc(QRect(k.x() - r + dx, k.y() - r + dy, 2 * r, 2 * r), static_cast<int>(start * 16),
              static_cast<int>(span * 16));
}

bool RectMeets(const GeoRect& view, const shell::ChartPoint* points, int n) {
    TGeoPolygone polygon;
    for (int k = 0; k < n; ++k) TGeoPolygone__add_GeoPoint(&polygon, shell::geometry::ToGeoPoint(points[k]));
    GeoRect cover;
    if (!TGeoPolygone__calcCover_GeoRect(polygon, &cover)) return false;
    return cross__GeoRect_GeoRect(cover, view);
}

}  // namespace

bool RouteLegPainter::DrawLegArrows(OverlayCanvas& c, int count, bool always, double direction, QPoint a, QPoint b) {
    if (!always && std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()) < 200) return false;
    QPoint a2, b2;
    if (!ClipToMapRect(c.measures.mapRect, a, b, &a2, &b2)) return false;
    DrawDirectionArrows(c.p, count, direction, (a2.x() + b2.x()) / 2, (a2.y() + b2.y()) / 2, c.measures.chartRotation,
                        c.measures.textScale);
    return true;
}

void RouteLegPainter::DrawRouteLegs(OverlayCanvas& c, shell::R_typ& route, int i, int dy, int dx, bool lanes, bool checks) {
    if (i < 0 || i + 1 >= shell::kRouteMaxWaypoints) return;
    const shell::WP_typ& a = route.wp[i];
    shell::WP_typ& b = route.wp[i + 1];
    if (b.screenX == 0 && b.screenY == 0) return;
    if (a.screenX == b.screenX && a.screenY == b.screenY) return;
    const RouteLegSettings& s = settings;
    const DisplayMeasures& m = c.measures;
    const QPoint offset(dx, dy);
    auto screen = [&](const shell::ChartPoint& p) { return c.ToScreen(shell::geometry::ToGeoPoint(p)) + offset; };

    GeoRect view = kWholeWorldGeoRect;
    c.view.VisibleArea(&view);
    if (i != s.fromWaypoint) {
        const shell::ChartPoint area[4] = {a.turnStart, shell::ChartPoint{a.lon, a.lat}, a.turnEnd, b.turnStart};
        if (!RectMeets(view, area, 4)) return;
    }
    const bool primary = &route == s.primary;
    const QColor legColour = c.colours.Of(primary ? Token::PLRTE : Token::APLRT);
    QPainter& p = c.p;
    p.setPen(QPen(legColour, 1, primary ? Qt::DashLine : Qt::DotLine));

    const double lane = LaneNm(route, i);
    double change = 0, absChange = 0, radius = 0;
    bool smallTurn = false;
    if (i >= 1) {
        const shell::WP_typ& prev = route.wp[i - 1];
        change = prev.legCourse - a.legCourse;
        if (change < 0) change += 360;
        radius = TurnRadiusNm(route, i);
        absChange = std::abs(prev.legCourse - a.legCourse);
        if (absChange > 180) absChange = 360 - absChange;
        if (LaneNm(route, i - 1) != lane) {
            smallTurn = absChange < 110;
        } else {
            smallTurn = (radius < 0.2 && absChange < 85) || (radius >= 0.2 && radius < 0.5 && absChange < 40) ||
                        (radius >= 0.5 && absChange < 25);
        }
    }

    const QPoint S = screen(a.turnEnd), E = screen(b.turnStart);
    if (S == E) return;
    double distance = 0, az = 0;
    RL_InvPosComputation(shell::geometry::ToGeoPoint(a.turnEnd), shell::geometry::ToGeoPoint(b.turnStart), &distance, &az);
    const double azDeg = rad2deg(az);
    if (route.mode == 2 && i + 1 == s.pointCount) b.legCourse = a.legCourse;

    // Turn arc at waypoint i.
    QPoint T = S;
    if (i >= 1) {
        const int r = static_cast<int>(radius * m.pixelsPerNm + 0.5);
        const QPoint K = screen(a.turnCentre);
        T = screen(a.turnStart);
        if (T != S) {
            const QPen saved = p.pen();
            if (i == s.turnDragIndex && s.routeButtonDown) p.setPen(QPen(saved.color(), 3));
            for (const QPoint shift : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1)}) {
                if (change > 180) {
                    CounterClockwiseArc(p, K, r, S, T, shift.x(), shift.y());
                } else {
                    CounterClockwiseArc(p, K, r, T, S, shift.x(), shift.y());
                }
            }
            p.setPen(saved);
            p.drawRect(QRect(QPoint(S.x() - 2, S.y() - 2), QPoint(S.x() + 2, S.y() + 2)));
            p.drawRect(QRect(QPoint(T.x() - 2, T.y() - 2), QPoint(T.x() + 2, T.y() + 2)));
        }
    }

    // The straight part in rhumb-line pieces.
    double step = 200;
    int limit = static_cast<int>(m.pixelsPerNm * step * 1.5);
    if (m.zoomLevel == 20) {
        step = 400;
        limit = m.mapRect.width() / 3;
    } else if (m.zoomLevel < 14) {
        step = 20;
        limit = static_cast<int>(m.pixelsPerNm * step * 1.5);
    }
    const double m0 = std::min(step, distance / 2);
    QPoint visibleStart = screen(Offset(a.turnEnd, azDeg, distance / 2 - m0)), visibleEnd = E;
    bool startFound = false, endFound = false, broken = false;
    shell::ChartPoint near = a.turnEnd;
    QPoint nearScreen = S;
    const int pieces = std::max(1, static_cast<int>(std::ceil(distance / step - 1e-9)));
    for (int k = 1; k <= pieces; ++k) {
        const shell::ChartPoint far = k == pieces ? b.turnStart : Offset(a.turnEnd, azDeg, k * step);
        const QPoint farScreen = k == pieces ? E : screen(far);
        const int length = std::abs(farScreen.x() - nearScreen.x()) + std::abs(farScreen.y() - nearScreen.y());
        if (length < 2 * limit) {
            if (primary) {
                DrawStyledLine(p, legColour, kDash, farScreen.x(), farScreen.y(), nearScreen.x(), nearScreen.y(), 2);
            } else {
                DrawStyledLine(p, legColour, kDot, farScreen.x(), farScreen.y(), nearScreen.x(), nearScreen.y(), 1);
            }
            if (k < pieces) {
                const shell::ChartPoint ends[2] = {near, far};
                const bool meets = RectMeets(view, ends, 2);
                if (!startFound && meets) {
                    visibleStart = nearScreen;
                    startFound = true;
                } else if (startFound && !endFound && !meets) {
                    visibleEnd = nearScreen;
                    endFound = true;
                }
            }
        } else {
            broken = true;  // a piece jumping across the chart, as at the date line
        }
        limit = length;
        near = far;
        nearScreen = farScreen;
    }
    if (primary) {
        QPen pen = p.pen();
        pen.setWidth(2);
        p.setPen(pen);
    }

    // Course and speed labels, the arrow.
    const bool weatherShown = s.weatherWindowVisible || s.weatherRoutingVisible;
    if (m.zoomLevel < 20 && distance * m.pixelsPerNm >= 100 && primary &&
        (!s.weatherWindowVisible || m.zoomLevel < 16) && s.legInformation) {
        char course[16], speed[16];
        std::snprintf(course, sizeof course, "%03dT", static_cast<int>(a.legCourse + 0.5));
        std::snprintf(speed, sizeof speed, "%.1fkn", SpeedKn(route, i));
        DrawLegLabel(c, course, speed, false, true, a.legCourse, visibleEnd, visibleStart);
    }
    if (!(weatherShown && m.zoomLevel >= 16)) {
        p.setPen(QPen(legColour, primary ? 2 : 1));
        DrawLegArrows(c, 1, true, deg2rad(a.legCourse), visibleEnd, visibleStart);
    }

    // The wheel-over line of the leg route monitoring is on.
    const bool lastLeg = route.count == s.fromWaypoint + 1 && route.count == i + 2;
    if (s.monitoring && i >= 1 && primary && route.mode == 1 && (i == s.fromWaypoint || lastLeg)) {
        const shell::WP_typ& prev = route.wp[i - 1];
        const double w = s.wheelOverDistance < 0 ? 0 : 0.01 * s.wheelOverDistance;
        shell::ChartPoint o = Offset(a.turnStart, prev.legCourse + 180, w);
        shell::ChartPoint end1, end2;
        // The monitor tests the same point (its own computation, so that it
        // does not depend on this leg being drawn).
        const routemonitor::PassingPoint shared =
            routemonitor::MonitorPassingPoint(route, lastLeg ? i + 1 : i, s.wheelOverDistance);
        passing.set = shared.set;
        passing.point = shared.point;
        if (lastLeg) {
            o = shell::ChartPoint{b.lon, b.lat};
            end1 = Offset(o, a.legCourse - 90, 1.5 * lane);
            end2 = Offset(o, a.legCourse + 90, 1.5 * lane);
        } else if (absChange > 15 && s.wheelOverDistance >= 0) {
            const double h = std::max(0.1, 1.5 * lane / std::sin(deg2rad(absChange)));
            end1 = Offset(o, a.legCourse, h);
            end2 = Offset(o, a.legCourse + 180, h);
        } else {
            end1 = Offset(o, prev.legCourse - 90, 1.5 * lane);
            end2 = Offset(o, prev.legCourse + 90, 1.5 * lane);
        }
        if (s.wheelOverDistance >= 0 && s.fromWaypoint < route.count - 1) {
            const QPoint e1 = screen(end1), e2 = screen(end2);
            p.drawLine(e1, e2);
            if (s.wheelOverTime >= 0) {
                char text[16];
                std::snprintf(text, sizeof text, "WO %04d", s.wheelOverTime);
                QFont font = p.font();
                font.setPointSize(std::max(1, m.OverlayPointSize()));
                p.setFont(font);
                p.setPen(c.colours.Of(Token::NINFO));
                p.drawText(QPoint(std::max(e1.x(), e2.x()) + 10, e1.y() - 12 + QFontMetrics(font).ascent()), text);
                p.setPen(QPen(legColour, primary ? 2 : 1));
            }
            c.dirty.Add(std::min(e1.x(), e2.x()) - 2, std::min(e1.y(), e2.y()) - 14, std::max(e1.x(), e2.x()) + 120,
                        std::max(e1.y(), e2.y()) + 14);
        }
    }

    if (lanes) {
        if (checks && s.checkAreas) s.checkAreas(c, route, i);
        DrawLanes(c, route, i, dx, dy, azDeg, distance, S, T, smallTurn, change);
    }

    if (broken) {
        const int g = lanes ? static_cast<int>(lane * m.pixelsPerNm) + 20 : 1;
        c.dirty.AddAround(S.x(), S.y(), g);
        c.dirty.AddAround(E.x(), E.y(), g);
    } else {
        c.dirty.Add(m.mapRect.x(), m.mapRect.y(), m.Width(), m.Height());
    }
}

void RouteLegPainter::DrawLanes(OverlayCanvas& c, shell::R_typ& route, int i, int dx, int dy, double az, double distance,
                                QPoint S, QPoint T, bool smallTurn, double change) {
    const RouteLegSettings& s = settings;
    const DisplayMeasures& m = c.measures;
    const QPoint offset(dx, dy);
    auto screen = [&](const shell::ChartPoint& p) { return c.ToScreen(shell::geometry::ToGeoPoint(p)) + offset; };
    const shell::WP_typ& a = route.wp[i];
    const double lane = LaneNm(route, i);
    QPainter& p = c.p;

    // Joins with the previous leg, per side (0 starboard, 1 port).
    shell::ChartPoint edgeStart[2] = {Offset(a.turnEnd, az + 90, lane), Offset(a.turnEnd, az - 90, lane)};
    QPoint startScreen[2];
    int code[2] = {0, 0};
    QPoint join[2][4];
    QPoint prevEnd[2];
    if (i == 0) {
        const double r = deg2rad(az - m.chartRotation);
        const int o = static_cast<int>(lane * m.pixelsPerNm);
        startScreen[0] = S + QPoint(static_cast<int>(o * std::cos(r)), static_cast<int>(o * std::sin(r)));
        startScreen[1] = S - QPoint(static_cast<int>(o * std::cos(r)), static_cast<int>(o * std::sin(r)));
    } else {
        const shell::WP_typ& prev = route.wp[i - 1];
        const double prevLane = LaneNm(route, i - 1);
        shell::ChartPoint back = prev.turnEnd, forward = route.wp[i + 1].turnStart;
        if (distance > 2) {
            double d = 0, bearing = 0;
            shell::geometry::RhumbDistBearing(&d, &bearing, prev.turnEnd, a.turnStart);
            back = Offset(a.turnStart, bearing, 2);
            forward = Offset(a.turnEnd, az, 2);
        }
        for (int k = 0; k < 2; ++k) {
            const double side = k == 0 ? 90 : -90;
            const shell::ChartPoint p1 = Offset(back, prev.legCourse + side, prevLane);
            const shell::ChartPoint p2 = Offset(a.turnStart, prev.legCourse + side, prevLane);
            const shell::ChartPoint q1 = Offset(a.turnEnd, az + side, lane);
            const shell::ChartPoint q2 = Offset(forward, az + side, lane);
            shell::ChartPoint at;
            code[k] = shell::geometry::IntersectGeoSegments(p1, p2, q1, q2, &at);
            prevEnd[k] = screen(p2);
            if (code[k] == shell::geometry::kSegmentsCross) {
                edgeStart[k] = at;
                prevEnd[k] = screen(at);
            } else if (code[k] == 7) {
                const QPoint x = screen(at), e = screen(p2), st = screen(q1);
                join[k][0] = e;
                join[k][1] = (e + x) / 2;
                join[k][2] = (st + x) / 2;
                join[k][3] = st;
            }
        }
        startScreen[0] = screen(edgeStart[0]);
        startScreen[1] = screen(edgeStart[1]);
    }

    // Lane colour by the leg's check flags.
    const uint8_t flags = a.checkFlag;
    QColor colour = c.colours.Of(Token::ARPAT);
    if (flags & 4) {
        colour = QColor(128, 128, 128);
    } else if (flags & 1) {
        colour = c.colours.Of(Token::DNGHL);
    } else if (flags & 16) {
        colour = s.caution;
    }
    if (lane == 0 || !s.showLanes || s.weatherWindowVisible || s.weatherRoutingVisible) return;
    const bool dotted = (s.highlightOn && s.highlightSet != 0 && s.highlightSet != 0x20000 &&
                         !(s.waypointPanelVisible) && !(flags & 4)) ||
                        (s.highlightSet != 0 && s.checkResultShowsRoute);
    QPen pen(colour, 1, dotted ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);

    // The edges, walked in the same steps as the centre line.
    if (startScreen[0] != S && m.zoomLevel < 17) {
        if (i == s.laneDragIndex && s.routeButtonDown) {
            pen.setWidth(3);
            p.setPen(pen);
        }
        double step = m.zoomLevel == 20 ? 400 : (m.zoomLevel < 14 ? 20 : 200);
        const int pieces = std::max(1, static_cast<int>(std::ceil(distance / step - 1e-9)));
        QPoint last[2] = {startScreen[0], startScreen[1]};
        int limit[2] = {m.zoomLevel == 20 ? m.mapRect.width() / 3 : static_cast<int>(m.pixelsPerNm * step * 1.5),
                        m.zoomLevel == 20 ? m.mapRect.width() / 3 : static_cast<int>(m.pixelsPerNm * step * 1.5)};
        const shell::WP_typ& b = route.wp[i + 1];
        // The edge ends: beside the next turn start, or where the next leg's edges cross them.
        shell::ChartPoint endPoint[2] = {Offset(b.turnStart, az + 90, lane), Offset(b.turnStart, az - 90, lane)};
        if (i < route.count - 2) {
            const shell::WP_typ& next = route.wp[i + 1];
            double nd = 0, naz = 0;
            RL_InvPosComputation(shell::geometry::ToGeoPoint(next.turnEnd), shell::geometry::ToGeoPoint(route.wp[i + 2].turnStart), &nd, &naz);
            const shell::ChartPoint nextStart = nd > 2 ? Offset(next.turnEnd, rad2deg(naz), 2) : next.turnEnd;
            const double nextLane = LaneNm(route, i + 1);
            for (int k = 0; k < 2; ++k) {
                const double side = k == 0 ? 90 : -90;
                const shell::ChartPoint lastPieceStart =
                    Offset(pieces > 1 ? Offset(a.turnEnd, az, (pieces - 1) * step) : a.turnEnd, az + side, lane);
                shell::ChartPoint at;
                if (shell::geometry::IntersectGeoSegments(lastPieceStart, Offset(b.turnStart, az + side, lane),
                                         Offset(next.turnEnd, rad2deg(naz) + side, nextLane),
                                         Offset(route.wp[i + 2].turnStart, rad2deg(naz) + side, nextLane),
                                         &at) == shell::geometry::kSegmentsCross ||
                    shell::geometry::IntersectGeoSegments(lastPieceStart, Offset(b.turnStart, az + side, lane),
                                         Offset(next.turnEnd, rad2deg(naz) + side, nextLane),
                                         Offset(nextStart, rad2deg(naz) + side, nextLane), &at) == shell::geometry::kSegmentsCross)
                    endPoint[k] = at;
            }
        }
        for (int k = 1; k <= pieces; ++k) {
            const shell::ChartPoint centre = k == pieces ? b.turnStart : Offset(a.turnEnd, az, k * step);
            for (int side = 0; side < 2; ++side) {
                const QPoint next =
                    k == pieces ? screen(endPoint[side]) : screen(Offset(centre, az + (side == 0 ? 90 : -90), lane));
                const int length = std::abs(next.x() - last[side].x()) + std::abs(next.y() - last[side].y());
                if (length < 2 * limit[side]) p.drawLine(last[side], next);
                limit[side] = length;
                last[side] = next;
            }
        }
        pen.setWidth(1);
        p.setPen(pen);
    }

    // The turn corner.
    if (i >= 1) {
        const uint8_t cornerFlags = s.routeForward ? a.checkFlag : route.wp[i - 1].checkFlag;
        QColor corner = c.colours.Of(Token::ARPAT);
        if (cornerFlags & 8) {
            corner = QColor(192, 192, 192);
        } else if (cornerFlags & 2) {
            corner = c.colours.Of(Token::DNGHL);
        } else if (cornerFlags & 32) {
            corner = s.caution;
        }
        pen.setColor(corner);
        p.setPen(pen);
        const double radius = TurnRadiusNm(route, i);
        const QPoint K = screen(a.turnCentre);
        const bool starboardTurn = change > 180;
        for (int k = 0; k < 2; ++k) {
            if (code[k] == 7) {
                if (smallTurn) {
                    p.drawPolyline(join[k], 4);
                } else {
                    // The inner side of the turn gets the smaller arc.
                    const bool inner = (k == 0) == starboardTurn;
                    const double R = inner ? (radius <= lane ? radius + lane : radius - lane) : radius + lane;
                    const int r = static_cast<int>(R * m.pixelsPerNm) + 1;
                    if (change > 180) {
                        CounterClockwiseArc(p, K, r, S, T);
                    } else {
                        CounterClockwiseArc(p, K, r, T, S);
                    }
                }
            } else {
                p.drawLine(prevEnd[k], startScreen[k]);
            }
        }
    }
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
}

bool RouteLegPainter::DrawGreatCircleLeg(OverlayCanvas& c, const shell::R_typ& route, int i, int dy, int dx, int width) {
    const shell::WP_typ& a = route.wp[i];
    const shell::WP_typ& b = route.wp[i + 1];
    const GeoPoint from{a.lon, a.lat}, to{b.lon, b.lat};
    double d = 0;
    InvPosComputation(from, to, &d, nullptr);
    const int n = static_cast<int>(d / 300) + 1;
    TGeoPolygone points;
    getOrtodromia_GeoPoint_GeoPoint(from, to, d / n, 0, &points);
    if (points.points.size() <= 2) return false;
    const bool primary = &route == settings.primary;
    c.p.setPen(QPen(c.colours.Of(primary ? Token::PLRTE : Token::APLRT), width));
    QPoint last(a.screenX + dx, a.screenY + dy);
    double best = 99999.9;
    for (std::size_t k = 1; k < points.points.size(); ++k) {
        const QPoint q = c.ToScreen(points.points[k]) + QPoint(dx, dy);
        c.p.drawLine(last, q);
        last = q;
        double nm = 0, bearing = 0;
        shell::geometry::RhumbDistBearing(&nm, &bearing, shell::geometry::ToChartPoint(points.points[k]), shell::geometry::ToChartPoint(ownShip));
        if (nm < best) {
            best = nm;
            nearestGreatCirclePoint = points.points[k];
        }
        if (c.dirty.IsSet() && q.y() - 4 < c.dirty.Rect().top) {
            PixelRect r = c.dirty.Rect();
            r.top = q.y() - 4;
            c.dirty.Assign(r);
        }
    }
    if (route.mode == 3) {
        c.p.setPen(QPen(c.p.pen().color(), 1, Qt::DotLine));
        c.p.drawLine(last, QPoint(a.screenX + dx, a.screenY + dy));
        c.p.setPen(QPen(c.p.pen().color(), 1));
    }
    return true;
}

}  // namespace overlay
