#pragma once

#include "chart/view/map_view.h"

namespace chart::view {

// Narrows a drawing rectangle (logical units) to what the canvas projection
// can show: there is no chart half a world from the centre or beyond the
// Mercator limits. The rectangle is left as it is when the projection gives
// no usable rectangle; false when nothing is left of it.
bool NarrowToProjection(const chartkernel::GeoCanvas& canvas, ClientRect* rect);

}  // namespace chart::view
