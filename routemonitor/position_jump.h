#pragma once

// Watches the monitored own position for jumps: a GNSS glitch, a source
// switched over, a replay starting again. A jump is a move farther than the
// ship could have sailed since the last position: one and a half times its
// speed over ground plus 5 kn over the time between the two, and never less
// than 0.5 NM (the clock counts whole seconds and a replay steps a minute at
// a time). A position that comes back after being lost counts as a jump too:
// nobody knows where the ship went meanwhile. Main thread only.

#include <cstdint>

#include "routemonitor/monitor_types.h"

namespace routemonitor {

class PositionJumpWatch {
public:
    static constexpr double kMinimumJumpNm = 0.5;
    static constexpr double kSpeedFactor = 1.5;
    static constexpr double kSpeedMarginKn = 5.0;

    // One cycle's own ship; true when its position jumped or came back.
    bool Step(const OwnShipInput& own);
    // Starts watching from this position (activation chose the leg from it).
    void Restart(const OwnShipInput& own);

    // How far the ship may move in `seconds` at `sog` knots before it is a jump.
    static double ReachNm(double sog, int64_t seconds);

private:
    bool known_ = false;
    shell::ChartPoint last_;
    int64_t lastTime_ = 0;
};

}  // namespace routemonitor
