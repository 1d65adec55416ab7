#include "shell/cycles/sensor_comparison.h"

#include <cmath>

namespace cycles {

DifferenceSupervision::Action DifferenceSupervision::Step(bool bothDelivering, bool anyLost, double difference,
                                                          double limit) {
    if (anyLost) {
        counter_ = 0;
    } else if (bothDelivering) {
        if (difference > limit)
            ++counter_;
        else if (difference < 0.8 * limit)
            counter_ = 0;
    }
    if (counter_ == kRaiseAfter) return Action::Raise;
    if (counter_ == 0) return Action::Clear;
    return Action::None;
}

double HeadingDifference(double a, double b) {
    double d = std::fabs(a - b);
    d = std::fmod(d, 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

}  // namespace cycles
