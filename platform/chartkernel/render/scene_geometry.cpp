#include "platform/chartkernel/render/scene_geometry.h"

#include <QPolygonF>
#include <algorithm>

#include "platform/chartkernel/geometry_tests.h"

namespace chartkernel {

QTransform CentredDeviceTransform(int width, int height) { return QTransform(1, 0, 0, -1, width >> 1, height >> 1); }

SceneGeometry::SceneGeometry(const TGeoProjectionInit& init, double rotationDeg, const QTransform& deviceToPixel,
                             const QRectF& pixelArea)
    : toPixel_(deviceToPixel), pixelArea_(pixelArea) {
    projection_.setInit(init);
    rotation_.setDegrees(rotationDeg);
    // Pixel area back to device units, then to the plane and the globe.
    const QRectF dev = toPixel_.inverted().mapRect(pixelArea_);
    PlaneRect devRect;
    devRect.left = dev.left();
    devRect.right = dev.right();
    devRect.bottom = dev.top();  // QRectF top is the smaller y
    devRect.top = dev.bottom();
    const PlaneRect plane = rotation_.deviceRectToPlane(devRect);
    geoArea_ = projection_.planeRectToGeo(plane);
}

SceneGeometry SceneGeometry::WithPixelArea(const QRectF& pixelArea) const {
    return SceneGeometry(projection_.init(), rotation_.degrees(), toPixel_, pixelArea);
}

QPointF SceneGeometry::ToPixel(const GeoPoint& p) const {
    return DeviceToPixel(rotation_.planeToDevice(projection_.geoToPlane(p)));
}

NPoint CellToPixel::unmap(const QPointF& p) const {
    const double det = a * d - b * c;
    if (det == 0) return {};
    const double x = p.x() - e, y = p.y() - f;
    return {(d * x - c * y) / det, (a * y - b * x) / det};
}

CellToPixel SceneGeometry::CellTransform(int32_t referenceLon) const {
    const double k = projection_.pixelsPerRadian();
    const double x0 = static_cast<double>(lonDelta(projection_.init().centreLon, referenceLon)) / kChartUnitsPerRadian;
    const PlanePoint u = rotation_.planeToDevice({k, 0});
    const PlanePoint v = rotation_.planeToDevice({0, k});
    const PlanePoint o = rotation_.planeToDevice({k * x0, -k * projection_.centreIsometricLatitude()});
    const QTransform& t = toPixel_;
    CellToPixel m;
    m.a = t.m11() * u.x + t.m21() * u.y;
    m.b = t.m12() * u.x + t.m22() * u.y;
    m.c = t.m11() * v.x + t.m21() * v.y;
    m.d = t.m12() * v.x + t.m22() * v.y;
    m.e = t.m11() * o.x + t.m21() * o.y + t.dx();
    m.f = t.m12() * o.x + t.m22() * o.y + t.dy();
    return m;
}

NBox SceneGeometry::CellBox(const CellToPixel& toPixel, double marginPixels) const {
    const QRectF r = pixelArea_.adjusted(-marginPixels, -marginPixels, marginPixels, marginPixels);
    NBox box;
    for (const QPointF& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        box.add(toPixel.unmap(corner));
    return box;
}

double SceneGeometry::pixelsPerMm() const { return projection_.init().pixelsPerMetreX / 1000.0; }

namespace {

void addCoverage(const SceneGeometry& scene, const CellOutline& cell, QPainterPath* path) {
    const CellToPixel toPixel = scene.CellTransform(cell.referenceLon);
    for (const auto& ring : cell.coverage) {
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(ring.size()));
        for (const NPoint& p : ring) polygon << toPixel.map(p);
        path->addPolygon(polygon);
        path->closeSubpath();
    }
}

}  // namespace

bool CellMeetsScene(const SceneGeometry& scene, const CellOutline& cell) {
    return scene.CellBox(scene.CellTransform(cell.referenceLon), 2.0).meets(cell.bounds);
}

QPainterPath CoverageOfCell(const SceneGeometry& scene, const CellOutline& cell) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    addCoverage(scene, cell, &path);
    return path;
}

std::optional<QPainterPath> VisiblePartOfCell(const SceneGeometry& scene, const std::vector<const CellOutline*>& cells,
                                              size_t index) {
    if (index >= cells.size() || !cells[index]) return std::nullopt;
    QPainterPath covered;
    covered.setFillRule(Qt::WindingFill);
    for (size_t j = 0; j < cells.size(); ++j) {
        const CellOutline* better = cells[j];
        if (j == index || !better || !CellHiddenByOther(cells[index]->info, better->info, j > index)) continue;
        if (!CellMeetsScene(scene, *better)) continue;
        addCoverage(scene, *better, &covered);
    }
    if (covered.isEmpty()) return std::nullopt;
    QPainterPath all;
    all.addRect(scene.pixelArea().adjusted(-2, -2, 2, 2));
    return all.subtracted(covered.simplified());
}

QPainterPath CutToReach(const QPainterPath& path, const QRectF& reach, bool outline) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) return path;
    }
    if (path.isEmpty() || reach.contains(path.boundingRect())) return path;
    if (!outline) {
        QPainterPath box;
        box.addRect(reach);
        return path.intersected(box);
    }
    QPainterPath cut;
    cut.setFillRule(path.fillRule());
    std::vector<QPointF> ring, scratch;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        ring.assign(polygon.begin(), polygon.end());
        if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
        ClipRing(ring, reach, scratch);
        if (ring.size() < 2) continue;
        cut.addPolygon(QPolygonF(ring.begin(), ring.end()));
        cut.closeSubpath();
    }
    return cut;
}

// Sutherland-Hodgman against one edge of the rectangle at a time.
void ClipRing(std::vector<QPointF>& ring, const QRectF& r, std::vector<QPointF>& scratch) {
    auto clipEdge = [&](auto inside, auto cross) {
        scratch.clear();
        const size_t n = ring.size();
        for (size_t i = 0; i < n; ++i) {
            const QPointF& a = ring[i];
            const QPointF& b = ring[(i + 1) % n];
            const bool ina = inside(a), inb = inside(b);
            if (ina) scratch.push_back(a);
            if (ina != inb) scratch.push_back(cross(a, b));
        }
        ring.swap(scratch);
    };
    auto atX = [](const QPointF& a, const QPointF& b, double x) {
        return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
    };
    auto atY = [](const QPointF& a, const QPointF& b, double y) {
        return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
    clipEdge([&](const QPointF& p) { return p.x() >= r.left(); }, [&](auto a, auto b) { return atX(a, b, r.left()); });
    if (ring.empty()) return;
    clipEdge([&](const QPointF& p) { return p.x() <= r.right(); },
             [&](auto a, auto b) { return atX(a, b, r.right()); });
    if (ring.empty()) return;
    clipEdge([&](const QPointF& p) { return p.y() >= r.top(); }, [&](auto a, auto b) { return atY(a, b, r.top()); });
    if (ring.empty()) return;
    clipEdge([&](const QPointF& p) { return p.y() <= r.bottom(); },
             [&](auto a, auto b) { return atY(a, b, r.bottom()); });
}

bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start(a.x() + t0 * dx, a.y() + t0 * dy);
    b = QPointF(a.x() + t1 * dx, a.y() + t1 * dy);
    a = start;
    return true;
}

}  // namespace chartkernel
