#include "overlay/own_ship_painter.h"

#include <algorithm>
#include <cmath>

#include "overlay/draw_primitives.h"

namespace overlay {

void HullFromDimensions(OwnShip* ship, double lengthM, double beamM, double fromBow, double fromPort) {
    const double a = fromBow, b = lengthM - fromBow, cPort = fromPort, dStbd = beamM - fromPort;
    const double shoulder = a - beamM;  // the bow taper is one beam long
    const double along[5] = {a, shoulder, -b, -b, shoulder};
    const double across[5] = {(dStbd - cPort) / 2, dStbd, dStbd, -cPort, -cPort};
    for (int i = 0; i < 5; ++i) {
        const bool zero = along[i] == 0 && across[i] == 0;
        ship->hullDistance[i] = zero ? 0 : std::hypot(along[i], across[i]) / kMetresPerNauticalMile;
        ship->hullBearing[i] = zero ? 0 : std::atan2(across[i], along[i]);
    }
    ship->lengthM = static_cast<int>(lengthM);
    ship->beamM = static_cast<int>(beamM);
}

int OwnShipPainter::CircleRadius(const DisplayMeasures& m, double mm, int least) {
    return std::max(least, m.WholeMm(mm));
}

void OwnShipPainter::DrawSymbols(OverlayCanvas& c, const OwnShip& ship, const OwnShipOptions& o) {
    QPainter& p = c.p;
    const DisplayMeasures& m = c.measures;
    if (ship.lookAheadValid) {
        QPen pen(c.colours.Of(ship.dangerCount >= 1 ? Token::DNGHL : Token::SYTRK), 1, Qt::DotLine);
        p.setPen(pen);
        QPoint zone[5];
        for (int i = 0; i < 5; ++i) {
            zone[i] = c.ToScreen(ship.lookAhead[i]);
            c.dirty.AddAround(zone[i].x(), zone[i].y(), 2);
        }
        p.drawPolyline(zone, 5);
        pen.setStyle(Qt::SolidLine);
        p.setPen(pen);
    }
    p.setBrush(Qt::NoBrush);
    const int penWidth = std::max(3, m.WholeMm(0.9));
    const int inner = CircleRadius(m, 1.5, 6), outer = CircleRadius(m, 3, 12);
    const bool circles = o.shipsign || !ship.headingValid;

    if (ship.position2Shown) {
        p.setPen(QPen(c.colours.Of(Token::SYTRK), penWidth));
        if (circles) {
            const QPoint s = c.ToScreen(ship.position2);
            p.drawEllipse(s, inner, inner);
            p.drawEllipse(s, outer, outer);
            c.dirty.AddAround(s.x(), s.y(), outer + 4);
        }
    }

    p.setPen(QPen(c.colours.Of(Token::SHIPS), penWidth));
    const bool toScale = (o.replay || ship.positionInputFresh) && o.shipoutline && m.zoomLevel < 17 &&
                         static_cast<int>(ship.lengthM / kMetresPerNauticalMile * m.pixelsPerNm) >=
                             static_cast<int>(3 * m.PixelsPerMm());
    if (!ship.known) return;
    const double heading = deg2rad(ship.displayHeading);
    auto hullPoint = [&](int i) {
        GeoPoint at;
        DirPosComputation(ship.geo, &at, heading + ship.hullBearing[i], ship.hullDistance[i]);
        return at;
    };
    hullPoint0 = hullPoint(0);
    hullPoint0Screen = c.ToScreen(hullPoint0);
    if (toScale) {
        QPoint hull[6];
        for (int i = 0; i < 5; ++i) {
            hull[i] = i == 0 ? hullPoint0Screen : c.ToScreen(hullPoint(i));
            hullScreen[i] = hull[i];
            c.dirty.AddAround(hull[i].x(), hull[i].y(), 2);
        }
        hull[5] = hull[0];
        p.drawPolyline(hull, 6);
        if (ship.radarPanelVisible) {
            const QPoint r = c.ToScreen(ship.selectedRadarPosition);
            const int h = std::max(1, m.WholeMm(0.55));
            p.setPen(QPen(c.colours.Of(Token::SHIPS), 1));
            p.drawLine(r.x() - h, r.y() - h, r.x() + h + 1, r.y() + h + 1);
            p.drawLine(r.x() + h, r.y() - h, r.x() - h - 1, r.y() + h + 1);
        }
    } else {
        const QPoint s = ship.screen;
        if (circles) {
            p.drawEllipse(s, inner, inner);
            p.drawEllipse(s, outer, outer);
            c.dirty.AddAround(s.x(), s.y(), outer + 4);
        }
        if (ship.etaCheckOwnShip) {
            const int ring = CircleRadius(m, 4.5, 18);
            p.setPen(QPen(c.colours.User(3), penWidth));
            p.drawEllipse(s, ring, ring);
            c.dirty.AddAround(s.x(), s.y(), ring + 6);
            p.setPen(QPen(c.colours.Of(Token::SHIPS), penWidth));
        }
    }
}

void OwnShipPainter::DrawLines(OverlayCanvas& c, const OwnShip& ship, const OwnShipOptions& o,
                               const VectorSettings& v) {
    const DisplayMeasures& m = c.measures;
    const QPoint s = ship.screen;
    const bool heading = HeadingShown(ship, o);
    int e = 30;
    double h = 0;
    if (heading) {
        h = deg2rad(ship.heading - m.chartRotation);
        const int length = o.longHeadLine && o.shipoutline && m.zoomLevel < 17 ? 3400 : 260;
        headingEnd =
            QPoint(s.x() + static_cast<int>(length * std::sin(h)), s.y() - static_cast<int>(length * std::cos(h)));
        c.dirty.AddAround(headingEnd.x(), headingEnd.y(), 2);
        const int b = static_cast<int>(ship.beamM * m.pixelsPerNm) / 1852;
        e = b < 25 ? 30 : b + 5;
        beamEnd1 = QPoint(static_cast<int>(s.x() + e * std::cos(h)), static_cast<int>(s.y() + e * std::sin(h)));
        beamEnd2 = QPoint(static_cast<int>(s.x() - e * std::cos(h)), static_cast<int>(s.y() - e * std::sin(h)));
        c.dirty.AddAround(beamEnd1.x(), beamEnd1.y(), 2);
        c.dirty.AddAround(beamEnd2.x(), beamEnd2.y(), 2);
    }
    if (!ship.known) return;
    vectors_.Draw(c, v, kOwnShipVector, 0, 0, 0, ship.sog, ship.cog, ship.geo);
    if (heading) {
        const QColor ships = c.colours.Of(Token::SHIPS);
        DrawStyledLine(c.p, ships, kSolid, beamEnd1.x(), beamEnd1.y(), beamEnd2.x(), beamEnd2.y(), 1);
        DrawStyledLine(c.p, ships, kSolid, headingEnd.x(), headingEnd.y(), s.x(), s.y(), 1);
    }
}

void OwnShipPainter::DrawRangeBearingCross(OverlayCanvas& c, const OwnShip& ship) {
    if (ship.receivedRange == 0) return;
    GeoPoint at;
    DirPosComputation(ship.radar1Position, &at, deg2rad(ship.receivedBearing), ship.receivedRange / 100.0);
    const QPoint q = c.ToScreen(at);
    if (std::abs(q.x() - ship.screen.x()) < 16 && std::abs(q.y() - ship.screen.y()) < 16) return;
    c.p.setPen(QPen(c.colours.Of(Token::ARPAT), 2));
    c.p.drawLine(q.x() - 20, q.y(), q.x() + 20, q.y());
    c.p.drawLine(q.x(), q.y() - 20, q.x(), q.y() + 20);
    if (c.cyclic) c.dirty.AddAround(q.x(), q.y(), 22);
}

}  // namespace overlay
