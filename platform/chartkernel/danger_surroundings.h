#pragma once

// The water around a cell's rocks, wrecks and obstructions, found on the
// cell's own depth areas. The portrayal marks such a danger as isolated
// unless it lies in water shallower than the safety contour; a small-scale
// form's depth areas are snapped to a grid several metres wide, so a small
// danger near an area's edge would fall in or out of it with where the grid
// happens to lie. The form carries what the cell itself says, found once as
// the form is made: identical data draws alike wherever it lies.

#include <optional>

#include "platform/chartkernel/chart_feature.h"

namespace chartkernel {

// The attribute a form's danger carries its surrounding depth in: a real,
// the shallowest DRVAL1 of the cell's depth areas that hold the danger's
// anchor, NaN where none holds it. Above every S-57 code: it comes last
// among the attributes, which stay ordered by code; no cell carries it.
constexpr uint16_t kDepthAroundAttribute = 0xFFFF;

// The classes whose mark follows the water around them.
inline bool MarkFollowsWaterAround(uint16_t classCode) {
    return classCode == objclass::OBSTRN || classCode == objclass::UWTROC || classCode == objclass::WRECKS;
}

// Gives every rock, wreck and obstruction of `cell` the attribute above,
// worked out from the cell's depth areas and dangers as they stand (call it
// before they are snapped).
void NoteDepthsAroundDangers(CellData& cell);

// What a feature carries of it: nothing (the water is to be found by the
// caller), or a depth (the optional inside empty where no depth area holds it).
std::optional<std::optional<double>> CarriedDepthAround(const Feature& f);

}  // namespace chartkernel
