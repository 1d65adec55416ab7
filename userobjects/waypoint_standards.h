#pragma once

// The mariner's waypoint standards ([Setup] wp_spd_std, wp_index_std and
// wp_turn_std): the speed, cross-track limit and turn radius a route takes
// when it carries none of its own.

#include <cstdint>

namespace userobjects {

struct WaypointStandards {
    int16_t speed = 0;       // 0.1 kn
    int16_t lane = 0;        // cross-track limit, 0.01 NM
    int16_t turnRadius = 0;  // 0.01 NM
};

}  // namespace userobjects
