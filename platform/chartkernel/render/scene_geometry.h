#pragma once

// Where a scene lies on the chart (projection, rotation, the mapping of
// device units to its pixels) and the cutting of geometry to it.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/render/cell_geometry.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/viewport_rotation.h"

namespace chartkernel {

// A cell's units (cell_geometry.h) to scene pixels: one affine map.
struct CellToPixel {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // pixel = (a x + c y + e, b x + d y + f)
    QPointF map(const NPoint& p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    NPoint unmap(const QPointF& p) const;
    // The map of the points kept in a frame (CellPoint) to the same pixels.
    CellToPixel OfPoints(const CellFrame& frame) const {
        return {a * frame.stepX, b * frame.stepX, c * frame.step, d * frame.step, e + c * frame.y0, f + d * frame.y0};
    }
    // A kept point by the map OfPoints made.
    QPointF mapKept(const CellPoint& p) const {
        const double x = p.x, y = p.y;
        return {a * x + c * y + e, b * x + d * y + f};
    }
};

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
    // The same scene reaching over other pixels (a cell portrayed whole
    // where it lies partly beyond the screen).
    SceneGeometry WithPixelArea(const QRectF& pixelArea) const;
    // Geographic rectangle that covers the pixel area.
    const GeoRect& geoArea() const { return geoArea_; }
    double pixelsPerMm() const;
    uint32_t scale() const { return projection_.init().scale; }

    // The map from the units of a cell whose reference meridian is given to
    // pixels; longitudes go the short way round from the centre, so a cell
    // across 180 degrees lands beside the centre on either side.
    CellToPixel CellTransform(int32_t referenceLon) const;
    // The scene's pixel area, grown by a margin, in those units.
    NBox CellBox(const CellToPixel& toPixel, double marginPixels) const;
    // Pixels per radian (the simplification band of the scene).
    double pixelsPerRadian() const { return projection_.pixelsPerRadian(); }

private:
    MercatorProjection projection_;
    ViewportRotation rotation_;
    QTransform toPixel_;
    QRectF pixelArea_;
    GeoRect geoArea_;
};

// Where the more detailed cells of the drawing (CellHiddenByOther, before
// or after it) leave a cell visible: the pixel area less their coverage; none when nothing covers it
// (an empty path when they cover all of it).
std::optional<QPainterPath> VisiblePartOfCell(const SceneGeometry& scene, const std::vector<const CellOutline*>& cells,
                                              size_t index);

// A cell's data coverage in scene pixels (empty when it has none).
QPainterPath CoverageOfCell(const SceneGeometry& scene, const CellOutline& cell);
// Whether the cell's bounds meet the scene (with a margin of two pixels).
bool CellMeetsScene(const SceneGeometry& scene, const CellOutline& cell);

// The device-to-pixel mapping of an image of the given size: centre origin
// (width >> 1, height >> 1), y up.
QTransform CentredDeviceTransform(int width, int height);

// The length of a vector of pixels (no overflow guard needed, unlike hypot).
inline double VectorLength(double x, double y) { return std::sqrt(x * x + y * y); }

// A decoration path of the scene (a cell's coverage as an area to pattern,
// or as an outline to stroke) cut to `reach` where it reaches beyond: an
// area to its part within, an outline ring by ring, its cut edges running
// along the rectangle (keep that out of sight). A path within the rectangle,
// or holding a point that is not finite, comes back as it is.
QPainterPath CutToReach(const QPainterPath& path, const QRectF& reach, bool outline);

// Sutherland-Hodgman: the ring cut to the rectangle (empty when outside).
void ClipRing(std::vector<QPointF>& ring, const QRectF& rect, std::vector<QPointF>& scratch);
// Liang-Barsky: the part of a segment inside the rectangle; false when none.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& rect);

}  // namespace chartkernel
