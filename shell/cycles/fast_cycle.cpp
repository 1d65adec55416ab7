#include "shell/cycles/fast_cycle.h"

#include <cmath>

namespace cycles {

double DistanceLogStep(double logNm, double sogKnots) {
    if (!(sogKnots > 0.5) || !std::isfinite(sogKnots)) return logNm;
    return logNm + sogKnots * 0.2 / 3600.0;
}

}  // namespace cycles
