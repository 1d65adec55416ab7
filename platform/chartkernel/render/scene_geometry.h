#pragma once

// Where a scene lies on the chart (projection, rotation, the mapping of
// device units to its pixels) and the cutting of geometry to it.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <optional>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/viewport_rotation.h"

namespace chartkernel {

// Where the scene lies: projection, rotation and the mapping from device
// units (centre origin, y up) to scene pixels.
class SceneGeometry {
public:
    SceneGeometry(const TGeoProjectionInit& init, double rotationDeg, const QTransform& deviceToPixel,
                  const QRectF& pixelArea);

    QPointF ToPixel(const GeoPoint& p) const;
    QPointF DeviceToPixel(const PlanePoint& d) const { return toPixel_.map(QPointF(d.x, d.y)); }
    const MercatorProjection& projection() const { return projection_; }
    const ViewportRotation& rotation() const { return rotation_; }
    const QRectF& pixelArea() const { return pixelArea_; }
    // Geographic rectangle that covers the pixel area.
    const GeoRect& geoArea() const { return geoArea_; }
    double pixelsPerMm() const;
    uint32_t scale() const { return projection_.init().scale; }

private:
    MercatorProjection projection_;
    ViewportRotation rotation_;
    QTransform toPixel_;
    QRectF pixelArea_;
    GeoRect geoArea_;
};

// Where the cells drawn later (more detailed, in draw order) leave a cell
// visible: the pixel area less their coverage; none when nothing covers it
// (an empty path when they cover all of it).
std::optional<QPainterPath> VisiblePartOfCell(const SceneGeometry& scene, const std::vector<CellDataPtr>& cells,
                                              size_t index);

// A cell's data coverage in scene pixels (empty when it has none).
QPainterPath CoverageOfCell(const SceneGeometry& scene, const CellData& cell);

// The device-to-pixel mapping of an image of the given size: centre origin
// (width >> 1, height >> 1), y up.
QTransform CentredDeviceTransform(int width, int height);

// Sutherland-Hodgman: the ring cut to the rectangle (empty when outside).
void ClipRing(std::vector<QPointF>& ring, const QRectF& rect, std::vector<QPointF>& scratch);
// Liang-Barsky: the part of a segment inside the rectangle; false when none.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& rect);

}  // namespace chartkernel
