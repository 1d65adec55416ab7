#pragma once

// The comparison of the two heading sensors and of the two position
// sensors: while both deliver, a difference above the limit for five
// seconds raises the alert; only a difference below 0.8 times the limit, or
// a lost sensor, clears it again, so a value near the limit does not make
// the alert come and go.

#include <cstdint>

namespace cycles {

class DifferenceSupervision {
public:
    enum class Action { None, Raise, Clear };

    // One second. `bothDelivering`: both sensors' time-outs are above 6
    // seconds; `anyLost`: one of them stands at 0.
    Action Step(bool bothDelivering, bool anyLost, double difference, double limit);
    int32_t Counter() const { return counter_; }

    static constexpr int32_t kRaiseAfter = 5;

private:
    int32_t counter_ = 0;
};

// |a - b| the shorter way round the compass, degrees.
double HeadingDifference(double a, double b);

}  // namespace cycles
