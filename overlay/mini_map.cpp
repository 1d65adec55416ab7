#include "overlay/mini_map.h"

#include <cmath>
#include <cstdlib>

#include "overlay/draw_primitives.h"

namespace overlay {

namespace {

QPoint On(chart::view::ChartViewport& view, const GeoPoint& g) {
    int32_t x = 0, y = 0;
    view.ToScreen(g, &x, &y);
    return QPoint(x, y);
}

GeoPoint At(chart::view::ChartViewport& view, QPoint p) {
    GeoPoint g;
    view.ToGeo(p.x(), p.y(), &g);
    return g;
}

double RhumbNm(const GeoPoint& a, const GeoPoint& b) {
    double d = 0;
    RL_InvPosComputation(a, b, &d, nullptr);
    return d;
}

GeoPoint Rhumb(const GeoPoint& from, double bearingDeg, double nm) {
    GeoPoint out;
    RL_DirPosComputation(from, &out, deg2rad(bearingDeg), nm);
    return out;
}

}  // namespace

void MiniMap::Draw(QPainter& p, chart::view::ChartViewport& mini, chart::view::ChartViewport* main,
                   const MiniMapInputs& in, const OverlayColours& colours) {
    const QColor arpat = colours.Of(Token::ARPAT);
    if (in.ownShipKnown) {
        const QPoint ship = On(mini, in.ownShip), end = On(mini, in.vectorEnd);
        DrawStyledLine(p, arpat, kSolid, end.x(), end.y(), ship.x(), ship.y(), 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colours.User(1), 3));
        p.drawEllipse(ship, 8, 8);
        p.setPen(QPen(colours.Of(Token::SNDG2), 1));
        p.drawEllipse(ship, 6, 6);
        if (!in.overview && in.zoneValid) {
            QPoint zone[5];
            for (int i = 0; i < 5; ++i) zone[i] = On(mini, in.zone[i]);
            QPen pen = p.pen();
            pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            p.drawPolyline(zone, 5);
            pen.setStyle(Qt::SolidLine);
            p.setPen(pen);
        }
    }
    if (!in.overview || !main) return;
    const chart::view::ClientRect area = main->ScreenArea();
    QPoint corner[4];
    if (offset_.isNull() || main->Rotation() != 0) {
        const QPoint screen[4] = {
            {area.left, area.top}, {area.right, area.top}, {area.right, area.bottom}, {area.left, area.bottom}};
        for (int k = 0; k < 4; ++k) corner[k] = On(mini, At(*main, screen[k] - in.mainDrag)) + offset_;
    } else {
        const int midX = (area.left + area.right) / 2, midY = (area.top + area.bottom) / 2;
        const double halfWidth = RhumbNm(At(*main, {area.left, midY}), At(*main, {area.right, midY})) / 2;
        const double halfHeight = RhumbNm(At(*main, {midX, area.top}), At(*main, {midX, area.bottom})) / 2;
        const GeoPoint c = At(mini, On(mini, At(*main, {midX, midY})) + offset_);
        const GeoPoint n = Rhumb(c, 0, halfHeight), s = Rhumb(c, 180, halfHeight);
        const GeoPoint e = Rhumb(c, 90, halfWidth), w = Rhumb(c, 270, halfWidth);
        corner[0] = On(mini, GeoPoint{w.lon, n.lat});
        corner[1] = On(mini, GeoPoint{e.lon, n.lat});
        corner[2] = On(mini, GeoPoint{e.lon, s.lat});
        corner[3] = On(mini, GeoPoint{w.lon, s.lat});
    }
    for (int k = 0; k < 4; ++k) {
        const QPoint a = corner[k], b = corner[(k + 1) % 4];
        DrawStyledLine(p, arpat, kSolid, a.x(), a.y(), b.x(), b.y(), 2);
    }
}

std::optional<MiniFollowTurn> MiniViewFollow(const MiniFollowInput& in) {
    if (in.width <= 0 || in.height <= 0) return std::nullopt;
    const bool underWay = in.sog > 1;
    double c = underWay ? in.cog : in.heading;
    if (!std::isfinite(c)) return std::nullopt;
    c = std::fmod(c, 360.0);
    if (c < 0) c += 360.0;
    double d = std::fabs(c - in.rotation);
    if (d > 180) d = 360 - d;
    const int w = static_cast<int>(std::lround(in.height * 10.0 / 23.0));
    // The middle column: 25 pixels wide about the box's middle.
    const int middle = in.width / 2;
    const bool offColumn = in.shipX < middle - 12 || in.shipX > middle + 13;
    const bool offBox = in.shipY > in.height || in.shipY < 0;
    if (!((in.shipY < in.height - w && underWay) || offColumn || d > 10 || offBox)) return std::nullopt;
    const double a = (c - in.rotation) * 3.14159265358979323846 / 180.0;
    MiniFollowTurn turn;
    turn.centreX = in.shipX + static_cast<int>(std::lround(std::sin(a) * w));
    turn.centreY = in.shipY - static_cast<int>(std::lround(std::cos(a) * w));
    turn.rotation = c;
    return turn;
}

int MiniMap::Click(bool left, int level, bool overview) const {
    if (!overview && ((!left && level >= 13) || (left && level <= 2))) return level;
    const int next = left ? level - 1 : level + 1;
    const int top = overview ? 20 : 17;
    return next < 0 ? 0 : (next > top ? top : next);
}

void MiniMap::MouseDown(bool left, int x, int y, bool overview) {
    if (!overview || !left) {
        if (zoom) zoom(left ? -1 : +1);
        return;
    }
    armed_ = true;
    down_ = QPoint(x, y);
}

bool MiniMap::MouseMove(int x, int y, bool overview) {
    if (!armed_ || !overview) return false;
    const QPoint offset = QPoint(x, y) - down_;
    if (std::abs(offset.x()) > 10 || std::abs(offset.y()) > 10) started_ = true;
    if (!started_ || offset == offset_) return false;
    offset_ = offset;
    return true;
}

void MiniMap::MouseUp(bool left, int x, int y, bool overview, chart::view::ChartViewport& mini,
                      chart::view::ChartViewport* main) {
    if (!left) return;
    const bool started = started_;
    started_ = armed_ = false;
    if (!overview) return;
    if (!started) {
        offset_ = QPoint();
        if (zoom) zoom(-1);
        return;
    }
    offset_ = QPoint(x, y) - down_;
    if (!main) return;
    const chart::view::ClientRect area = main->ScreenArea();
    const QPoint middle((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    const GeoPoint centre = At(mini, On(mini, At(*main, middle)) + offset_);
    if (moveMain) moveMain(centre);
}

}  // namespace overlay
