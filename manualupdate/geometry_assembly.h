#pragma once

// An object's geometry (entries) made ready for drawing: projected to the
// screen, clipped to the view rectangle and assembled into figures: one
// point, polylines for a line, closed polygons for an area (every ring a
// polygon of its own). The projection measures longitudes from the view's
// centre the shorter way round, so geometry across 180 degrees stays in one
// piece on either side of the meridian instead of spanning the screen.

#include <functional>
#include <vector>

#include "manualupdate/geo_clipper.h"
#include "manualupdate/geometry_entries.h"

namespace manualupdate {

struct ScreenRect {
    int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

struct ScreenFigure {
    std::vector<ScreenPoint> points;
    bool closed = false;
};

// A plain chart projection of the view: its centre at a pixel, a number of
// pixels per chart unit, north up.
class ViewProjection {
public:
    ViewProjection(const GeoPoint& centre, const ScreenPoint& pixel, double pixelsPerUnit)
        : centre_(centre), pixel_(pixel), scale_(pixelsPerUnit) {}
    ScreenPoint operator()(const GeoPoint& p) const;

private:
    GeoPoint centre_;
    ScreenPoint pixel_;
    double scale_;
};

using ScreenProject = std::function<ScreenPoint(const GeoPoint&)>;

// S_OK with the figures; S_FALSE when nothing is visible; E_OUTOFMEMORY when
// the clip buffer could not hold the result; E_UNEXPECTED for a geometry of
// another type.
HRESULT AssembleGeometry(const MetricsEntry& geometry, const ScreenProject& project, const ScreenRect& view,
                         std::vector<ScreenFigure>* out);

// Points of the clip buffer the geometry may need: twice its points and two
// per edge.
uint32_t EstimateClipPoints(const MetricsEntry& geometry);

}  // namespace manualupdate
