#include "routemonitor/position_jump.h"

#include <algorithm>

#include "routemonitor/route_math.h"

namespace routemonitor {

double PositionJumpWatch::ReachNm(double sog, int64_t seconds) {
    const double hours = static_cast<double>(std::max<int64_t>(seconds, 0)) / 3600.0;
    return std::max(kMinimumJumpNm, (kSpeedFactor * std::max(sog, 0.0) + kSpeedMarginKn) * hours);
}

bool PositionJumpWatch::Step(const OwnShipInput& own) {
    if (!own.positionValid) {
        known_ = false;
        return false;
    }
    const bool wasKnown = known_;
    // A clock going back (a replay rewound) gives no time to sail in.
    const bool jumped =
        !wasKnown || Toward(last_, own.position).distance > ReachNm(own.sog, own.now - lastTime_);
    known_ = true;
    last_ = own.position;
    lastTime_ = own.now;
    return jumped;
}

void PositionJumpWatch::Restart(const OwnShipInput& own) {
    known_ = own.positionValid;
    last_ = own.position;
    lastTime_ = own.now;
}

}  // namespace routemonitor
