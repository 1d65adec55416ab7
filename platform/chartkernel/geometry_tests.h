#pragma once

// Planar tests of chart geometry in chart units (int64 arithmetic, exact).
// Areas are even-odd over all their rings; borders count as inside.
// Longitudes are taken the shorter way round from the query geometry, so
// cells, objects and queries that cross 180 degrees meet as on the chart;
// rectangles whose west edge lies east of their east edge cross it.

#include <cstdint>
#include <vector>

#include "platform/chartkernel/chart_feature.h"

namespace chartkernel {

bool RectsMeet(const GeoRect& a, const GeoRect& b);
// Bounds of points taken as a chain, each step the shorter way round; the
// union of rectangles (the smallest arc of longitude that holds them).
GeoRect PointsBounds(const std::vector<GeoPoint>& points);
GeoRect RectsUnion(const std::vector<GeoRect>& rects);
// Sets the feature's bounds from its points or soundings.
void ComputeBounds(Feature* f);
bool SegmentsMeet(const GeoPoint& a, const GeoPoint& b, const GeoPoint& c, const GeoPoint& d);
// Even-odd over the rings given by sizes (one ring when sizes is empty).
bool PointInRings(const GeoPoint& p, const std::vector<GeoPoint>& points, const std::vector<uint32_t>& sizes);
// Whether any part of the feature lies in the closed ring (the ring need not
// repeat its first point).
bool FeatureMeetsPolygon(const Feature& f, const std::vector<GeoPoint>& ring);
// Whether any part of the feature lies in the rectangle (of any size).
bool FeatureMeetsRect(const Feature& f, const GeoRect& rect);
// Indexes of the soundings inside the ring.
std::vector<uint32_t> SoundingsInPolygon(const Feature& f, const std::vector<GeoPoint>& ring);
// Whether the feature comes within radius (chart units, box distance for
// points) of the point; areas also when the point lies inside them.
bool FeatureNearPoint(const Feature& f, const GeoPoint& p, int32_t radius);

// Overlapping cells, given in draw order (least detailed first): where a
// later cell of a more detailed compilation scale has data, an earlier cell
// is not shown. The drawing clips to this, and the object search and the
// safety query leave out what it hides.
bool CellHiddenBy(const DataSetInfo& cell, const DataSetInfo& later);
// The same for any other cell of a drawing: one drawn before hides the cell
// only when its scale is strictly more detailed, so that the drawing order
// of several databases (most detailed first) hides as the kernel's own does.
bool CellHiddenByOther(const DataSetInfo& cell, const DataSetInfo& other, bool otherLater);
// The draw order: lower usage band first, then the smaller scale.
bool DrawnBefore(const DataSetInfo& a, const DataSetInfo& b);
// Whether cells[index] is hidden at the point.
bool CellCoveredAt(const std::vector<CellDataPtr>& cells, size_t index, const GeoPoint& at);
// Whether cells[index] is hidden over all of the ring (one coverage ring of
// one later cell holds it wholly; false when that cannot be shown).
bool CellCoveredOver(const std::vector<CellDataPtr>& cells, size_t index, const std::vector<GeoPoint>& ring);

}  // namespace chartkernel
