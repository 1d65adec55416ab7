#pragma once

// The draught and the safety contour as the start applies them from the
// stored settings. The draught the mariner last set is kept, brought inside
// the ship's draught limits; only a draught never set starts at the
// deepest (0, not set, when the installation gives no deepest: the program
// asks for it). The safety contour is never shallower than the draught.

#include <cstdint>

namespace cycles {

// The draught control's range, dm.
constexpr int32_t kDraughtControlMaximum = 500;

struct DraughtSafety {
    int32_t draught = 0;        // dm
    int16_t safety = 0;         // safety contour, m
    int32_t safetyMinimum = 0;  // the lowest safety contour offered, m
};

DraughtSafety StartDraughtAndSafety(int32_t savedDraught, int16_t draughtMin, int16_t draughtMax, int16_t safety,
                                    int16_t safeDepth);

}  // namespace cycles
