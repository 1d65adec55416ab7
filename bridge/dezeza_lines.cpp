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

void DezEzaLine::Draw(QPainter& painter, const DezEzaView& view, const QColor& a, const QColor& b) const {
    if (!view.toScreen || !Complete() || points.size() < 2 || !Visible(view.visible)) return;
    QPen pen = painter.pen();
    // Runs of straight segments of one colour go out as one polyline.
    QPolygon run;
    const QColor* runColour = nullptr;
    auto flush = [&] {
        if (run.size() > 1) {
            pen.setColor(*runColour);
            painter.setPen(pen);
            painter.drawPolyline(run);
        }
        run.clear();
    };
    QPoint previous = view.toScreen(points[0].geo);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const DezEzaPoint& p = points[i];
        const QPoint here = view.toScreen(p.geo);
        const QColor* colour = p.alternateColour ? &b : &a;
        if (p.arc) {
            flush();
            pen.setColor(*colour);
            painter.setPen(pen);
            const QPoint c = view.toScreen(p.centreGeo);
            const int r = static_cast<int>(std::hypot(double(here.x() - c.x()), double(here.y() - c.y())));
            const double from = Angle(c, previous), to = Angle(c, here);
            double span = to - from;  // counter-clockwise on the screen is positive
            if (p.turn >= 0) {
                while (span >= 0) span -= 360;  // clockwise
            } else {
                while (span <= 0) span += 360;
            }
            painter.drawArc(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r), static_cast<int>(std::lround(from * 16)),
                            static_cast<int>(std::lround(span * 16)));
        } else {
            if (runColour != colour) {
                flush();
                runColour = colour;
            }
            if (run.isEmpty()) run << previous;
            run << here;
        }
        previous = here;
    }
    flush();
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
