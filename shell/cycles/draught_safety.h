#pragma once

// The draught and the safety contour as the start applies them from the
// stored settings. The draught the mariner last set is kept, brought inside
// the ship's draught limits; only a draught never set starts at the
// deepest. The safety contour is never shallower than the draught.

#include <cstdint>

namespace cycles {

struct DraughtSafety {
    int32_t draught = 0;        // dm
    int16_t safety = 0;         // safety contour, m
    int32_t safetyMinimum = 0;  // the lowest safety contour offered, m
};

DraughtSafety StartDraughtAndSafety(int32_t savedDraught, int16_t draughtMin, int16_t draughtMax, int16_t safety,
                                    int16_t safeDepth);

}  // namespace cycles
