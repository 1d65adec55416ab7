#pragma once

// The 200 ms work that runs faster than the main cycle: the distance log.
// (The light rhythms advance with the chart's lights; the keypad polling of
// the 20 ms timer has no hardware on this system: the panels are absent.)

#include <cstdint>

namespace cycles {

// Adds the distance run in one 200 ms tick; nothing at 0.5 kn or below.
double DistanceLogStep(double logNm, double sogKnots);

}  // namespace cycles
