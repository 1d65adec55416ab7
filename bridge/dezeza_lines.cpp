#include "bridge/dezeza_lines.h"

#include <algorithm>
#include <cmath>

namespace bridge {
namespace {

GeoPoint Geo(double lat, double lon) { return GeoPoint{deg2nrm(lon), deg2nrm(lat)}; }

// The visual angle (degrees, counter-clockwise from east) of a screen point about a centre.
double Angle(const QPoint& c, const QPoint& p) { return std::atan2(-(p.y() - c.y()), p.x() - c.x()) * 180.0 / M_PI; }

}  // namespace

void DezEzaLine::AddPoint(int32_t number, char colour, char segment, double lat, double lon, double turn,
                          double centreLat, double centreLon) {
    screen_.key = 0;
    for (const auto& p : points)
        if (p.number == number) return;
    DezEzaPoint p{number, lat, lon, segment == 'C', colour == 'P', turn, centreLat, centreLon, Geo(lat, lon),
                  Geo(centreLat, centreLon)};
    points.insert(std::upper_bound(points.begin(), points.end(), p,
                                   [](const DezEzaPoint& a, const DezEzaPoint& b) { return a.number < b.number; }),
                  p);
}

bool DezEzaLine::Visible(const GeoRect& view) const {
    GeoCover viewCover;
    GeoCover__asn_GeoRect(&viewCover, view);
    const DezEzaPoint* previous = points.empty() ? nullptr : &points.front();
    for (const DezEzaPoint& p : points) {
        const GeoPoint& g = p.geo;
        if (cross__GeoPoint_GeoRect(g, view)) return true;
        TGeoPolygone segment;
        TGeoPolygone__add_GeoPoint(&segment, previous->geo);
        TGeoPolygone__add_GeoPoint(&segment, g);
        GeoCover cover;
        if (TGeoPolygone__calcCover_GeoCover(segment, &cover) && !cover.rects.empty() &&
            cross__GeoCover_GeoCover(cover, viewCover))
            return true;
        previous = &p;
    }
    return false;
}

namespace {

constexpr double kLargestArcRadius = 1e7;  // pixels

// The arc about `c` (radius r pixels) from the start angle over `span`
// degrees (counter-clockwise positive), as the points of chords no further
// than half a pixel from the circle.
void AddArc(std::vector<QPoint>& out, QPoint c, int r, double fromDeg, double spanDeg) {
    const double kRad = M_PI / 180.0;
    const double step = r > 1 ? 2 * std::acos(1 - 0.5 / r) : M_PI / 2;  // radians per chord
    const int n = std::clamp(static_cast<int>(std::ceil(std::abs(spanDeg) * kRad / step)), 1, 360);
    for (int k = 0; k <= n; ++k) {
        const double a = (fromDeg + spanDeg * k / n) * kRad;
        out.emplace_back(c.x() + static_cast<int>(std::lround(r * std::cos(a))),
                         c.y() - static_cast<int>(std::lround(r * std::sin(a))));
    }
}

// Whether every point strictly between a and b lies within half a pixel of
// the chord from a to b, and between its ends.
bool OffArea(const QLine& l, const QRect& area) {
    return std::max(l.x1(), l.x2()) < area.left() || std::min(l.x1(), l.x2()) > area.right() ||
           std::max(l.y1(), l.y2()) < area.top() || std::min(l.y1(), l.y2()) > area.bottom();
}

bool OnChord(const std::vector<QPoint>& run, std::size_t a, std::size_t b) {
    const double ax = run[a].x(), ay = run[a].y();
    const double dx = run[b].x() - ax, dy = run[b].y() - ay;
    const double length2 = dx * dx + dy * dy;
    for (std::size_t k = a + 1; k < b; ++k) {
        const double px = run[k].x() - ax, py = run[k].y() - ay;
        if (length2 == 0) {
            if (px != 0 || py != 0) return false;
            continue;
        }
        const double along = px * dx + py * dy, across = px * dy - py * dx;
        if (along < 0 || along > length2 || across * across > 0.25 * length2) return false;
    }
    return true;
}

// A run of screen points as segments, points that lie on the chord of their
// neighbours (within half a pixel, what a screen shows alike) left out.
void AddRun(const std::vector<QPoint>& run, std::vector<QLine>& out) {
    constexpr std::size_t kLongestChord = 64;  // bounds the work per point
    std::size_t anchor = 0;
    while (anchor + 1 < run.size()) {
        std::size_t end = anchor + 1;
        while (end + 1 < run.size() && end + 1 - anchor <= kLongestChord && OnChord(run, anchor, end + 1)) ++end;
        out.emplace_back(run[anchor], run[end]);
        anchor = end;
    }
}

}  // namespace

std::array<QPoint, 3> DezEzaLine::Probes(const DezEzaView& view) const {
    return {view.toScreen(points.front().geo), view.toScreen(points[points.size() / 2].geo),
            view.toScreen(points.back().geo)};
}

void DezEzaLine::BuildScreen(const DezEzaView& view) const {
    screen_.lines[0].clear();
    screen_.lines[1].clear();
    screen_.key = view.key;
    screen_.built = false;
    screen_.bounds = QRect();
    if (!view.toScreen || !Complete() || points.size() < 2 || !Visible(view.visible)) return;
    // Runs of straight segments of one colour, and each arc, are simplified apart.
    std::vector<QPoint> run;
    int runColour = 0;
    auto flush = [&] {
        AddRun(run, screen_.lines[runColour]);
        run.clear();
    };
    QPoint previous = view.toScreen(points[0].geo);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const DezEzaPoint& p = points[i];
        const QPoint here = view.toScreen(p.geo);
        const int colour = p.alternateColour ? 1 : 0;
        const QPoint c = p.arc ? view.toScreen(p.centreGeo) : QPoint();
        const double radius = p.arc ? std::hypot(double(here.x() - c.x()), double(here.y() - c.y())) : 0.0;
        // An arc whose circle is far larger than any screen is drawn as its chord.
        if (p.arc && radius < kLargestArcRadius) {
            flush();
            const int r = static_cast<int>(radius);
            const double from = Angle(c, previous), to = Angle(c, here);
            double span = to - from;  // counter-clockwise on the screen is positive
            if (p.turn >= 0) {
                while (span >= 0) span -= 360;  // clockwise
            } else {
                while (span <= 0) span += 360;
            }
            runColour = colour;
            AddArc(run, c, r, from, span);
            flush();
        } else {
            if (colour != runColour) flush();
            runColour = colour;
            if (run.empty()) run.push_back(previous);
            run.push_back(here);
        }
        previous = here;
    }
    flush();
    for (const auto& lines : screen_.lines)
        for (const QLine& l : lines) screen_.bounds |= QRect(l.p1(), l.p2()).normalized().adjusted(0, 0, 1, 1);
    screen_.probes = Probes(view);
    screen_.built = true;
}

void DezEzaLine::Draw(QPainter& painter, const DezEzaView& view, const QColor& a, const QColor& b) const {
    if (view.key == 0 || screen_.key != view.key) {
        // A new projection: a pan only shifts what was built; anything else builds anew.
        std::array<QPoint, 3> probes{};
        const bool panned = view.key != 0 && screen_.built && view.toScreen && Complete() && points.size() >= 2 &&
                            ((probes = Probes(view)), probes[1] - screen_.probes[1] == probes[0] - screen_.probes[0] &&
                                                      probes[2] - screen_.probes[2] == probes[0] - screen_.probes[0]);
        if (panned) {
            const QPoint shift = probes[0] - screen_.probes[0];
            for (auto& lines : screen_.lines)
                for (QLine& l : lines) l.translate(shift);
            screen_.bounds.translate(shift);
            screen_.probes = probes;
            screen_.key = view.key;
        } else {
            BuildScreen(view);
        }
    }
    // Only what the canvas shows is drawn (two pixels of pen either side).
    const QRect area =
        painter.device() ? QRect(0, 0, painter.device()->width(), painter.device()->height()).adjusted(-2, -2, 2, 2)
                         : QRect();
    if (!area.isEmpty() && !screen_.bounds.intersects(area)) return;
    const bool whole = area.isEmpty() || area.contains(screen_.bounds);
    QPen pen = painter.pen();
    std::vector<QLine> shown;
    for (int colour = 0; colour < 2; ++colour) {
        const std::vector<QLine>* lines = &screen_.lines[colour];
        if (!whole) {
            shown.clear();
            for (const QLine& l : *lines)
                if (!OffArea(l, area)) shown.push_back(l);
            lines = &shown;
        }
        if (lines->empty()) continue;
        pen.setColor(colour == 0 ? a : b);
        painter.setPen(pen);
        // Separate segments, not a polyline: a wide pen then takes the
        // rasteriser's quick path instead of the general stroker.
        painter.drawLines(lines->data(), static_cast<int>(lines->size()));
    }
}

void DezEzaManager::OnLineRecord(int kind, char colour, const std::string& name, int32_t lineNumber,
                                 int32_t pointNumber, int32_t pointCount, char segment, double lat, double lon,
                                 double turn, double centreLat, double centreLon) {
    DezEzaLine& w = kind == 0 ? namedReceiving_ : currentReceiving_;
    if (pointNumber == 1) w.Clear();
    if (kind == 0 && lineNumber == 1 && pointNumber == 1) named_.clear();
    if (pointNumber == 1) {
        w.name = name;
        w.lineNumber = lineNumber;
        w.pointCount = pointCount;
    }
    if (w.name != name || w.lineNumber != lineNumber || w.pointCount != pointCount || pointCount > kMaxPoints ||
        !std::isfinite(lat) || !std::isfinite(lon)) {
        ++dropped;
        return;
    }
    w.AddPoint(pointNumber, colour, segment, lat, lon, turn, centreLat, centreLon);
    if (!w.Complete()) return;
    if (kind == 0)
        named_[w.lineNumber] = w;
    else
        lastCurrent_ = w;
    w.Clear();
}

void DezEzaManager::Draw(QPainter* p, const DezEzaView& view, const Colours& colours) const {
    if (!p) return;
    const QPen saved = p->pen();
    QPen pen = saved;
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(2);
    pen.setCosmetic(true);
    p->setPen(pen);
    for (const auto& [number, line] : named_) line.Draw(*p, view, colours.yellow, colours.yellow);
    lastCurrent_.Draw(*p, view, colours.blue, colours.green);
    p->setPen(saved);
}

}  // namespace bridge
