#pragma once

// The main thread's side of the output state: copies the own ship, the
// sensor countdowns and the monitored route into an OutputState before it
// is published. Main thread only (reads program-wide records in place).

#include <cstddef>

#include "sensors/output/output_state.h"

namespace shell {
struct R_typ;
}  // namespace shell
namespace sensors {
struct OwnShipState;
}

namespace sensors::output {

// Copies a fixed text field into a smaller or larger one, always ending it.
template <std::size_t N, std::size_t M>
void CopyField(char (&to)[N], const char (&from)[M]) {
    std::size_t i = 0;
    for (; i + 1 < N && i < M && from[i] != '\0'; ++i) to[i] = from[i];
    for (; i < N; ++i) to[i] = '\0';
}

// Own-ship values from the own-ship state (the record itself on the main
// thread, or a published copy elsewhere) and the
// sensor countdowns (position 1/2, course/speed 1/2, heading, time).
void CaptureOwnShip(const sensors::OwnShipState& own, const int32_t* sensorCountdowns, int countdownSlots,
                    OwnShipOutput& out);

// The route header and its used waypoints.
void CaptureRoute(const shell::R_typ& route, RouteOutput& out);

}  // namespace sensors::output
