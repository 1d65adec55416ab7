#pragma once

// Entries of a view's display-parameter block by the kernel display
// parameter they feed, so that callers fill a block without knowing its
// slots. Floats, integers and the two dates each go in their slot's type.

#include <cstdint>

#include "chart/manager/map_view_initial_values.h"

namespace chart::view {

// False when no slot of the block feeds the parameter.
bool SetDisplayParam(chart::manager::TMapDisplayParams& block, int32_t parameter, double value);
// The entry as a double; false when no slot feeds the parameter.
bool GetDisplayParam(const chart::manager::TMapDisplayParams& block, int32_t parameter, double* value);

// The block's one switch that is not a kernel parameter (kept by the view
// and handed to every drawing pass).
constexpr int32_t kDisplayBlockViewSwitchSlot = 16;

}  // namespace chart::view
