#pragma once

// The main thread's end of the output state: keeps the state it builds,
// takes the own ship, the sensor countdowns, the
// monitored route and the settings from the program-wide records, and
// publishes the whole for the output threads before waking the general
// output thread. The parts kept by the main window (route monitor,
// autopilot, alert box, clock, display flags) are written into state()
// by their owners before Publish.

#include <memory>

#include "sensors/output/output_state.h"

namespace shell {
struct R_typ;
}  // namespace shell

namespace sensors::output {

class OutputStatePublisher {
public:
    explicit OutputStatePublisher(OutputStateStore& store);

    OutputState& state() { return *state_; }
    // Own ship, countdowns, the route (null: none) and the settings.
    void CaptureProgramState(const shell::R_typ* monitoredRoute);
    void Publish();

private:
    OutputStateStore& store_;
    std::unique_ptr<OutputState> state_;
};

}  // namespace sensors::output
