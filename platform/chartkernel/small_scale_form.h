#pragma once

// The small-scale form of a chart cell: what a cell shown far smaller than
// its compilation scale still draws. Features whose SCAMIN hides them at the
// form's scale and smaller are left out (depth areas, depth contours, lights
// and the coverage stay: the safety contour, the dangers' surrounding water
// and the light descriptions are worked out from them). Lines and areas
// are snapped to a fiftieth of a millimetre at the form's scale, finer than
// any scale it serves can show, which leaves an overview fewer of a
// harbour cell's points to prepare; the prepared form simplifies them per
// scale band as for any cell. A view of hundreds of harbour cells at an overview scale draws them
// without reading the cells again.

#include <cstdint>

#include "platform/chartkernel/chart_feature.h"

namespace chartkernel {

// A cell shown at this many times its compilation scale or smaller draws
// from its small-scale form.
constexpr uint32_t kSmallFormFactor = 8;

// The scale a small form made for drawing at `displayScale` serves from
// (it serves every smaller scale too): the power of two at or under it; 0
// when the cell is drawn whole there.
uint32_t SmallFormScale(uint32_t compilationScale, uint32_t displayScale);

// The form of `cell` for drawing at `formScale` and smaller. The features
// keep their order, identifiers and attributes; the cell's updates are not
// carried.
CellDataPtr SmallScaleFormOf(const CellData& cell, uint32_t formScale);
// The same from a cell read for the form alone: when nothing else holds it,
// its features move to the form instead of being copied.
CellDataPtr SmallScaleFormOf(CellDataPtr cell, uint32_t formScale);

// About the bytes a cell holds (for the bounds of what is kept loaded).
uint64_t CellBytes(const CellData& cell);

// What the databases of the process keep of small forms now, and their room.
struct SmallFormStatistics {
    uint64_t bytes = 0;
    uint64_t room = 0;
};
SmallFormStatistics SmallFormCacheStatistics();

}  // namespace chartkernel
