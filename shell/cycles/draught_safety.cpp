#include "shell/cycles/draught_safety.h"

#include <algorithm>

namespace cycles {

DraughtSafety StartDraughtAndSafety(int32_t savedDraught, int16_t draughtMin, int16_t draughtMax, int16_t safety,
                                    int16_t safeDepth) {
    DraughtSafety out;
    // Limits the installation left unset (0) limit nothing but the control's
    // range: the mariner's draught is kept, not cut to 0 at every start.
    const int32_t high = draughtMax > 0 ? draughtMax : kDraughtControlMaximum;
    const int32_t low = std::min<int32_t>(std::max<int32_t>(draughtMin, 1), high);
    out.draught = savedDraught > 0 ? std::clamp<int32_t>(savedDraught, low, high) : std::max<int32_t>(draughtMax, 0);
    // Whole metres, rounded up.
    out.safetyMinimum = std::max<int32_t>(safeDepth, (out.draught + 9) / 10);
    out.safety = safety;
    if (safety * 10 < out.draught) out.safety = static_cast<int16_t>(out.draught / 10);
    // As the contour's control holds it: never below its minimum, so a
    // draught of 7.5 m gives 8 m, not 7 m.
    out.safety = static_cast<int16_t>(std::max<int32_t>(out.safety, out.safetyMinimum));
    return out;
}

}  // namespace cycles
