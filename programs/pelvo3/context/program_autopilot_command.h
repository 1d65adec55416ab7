#pragma once

// Whether track control is fitted, and one autopilot command as the program
// sends it, for every part that steers.

namespace sensors::output {
class ComPortTableOutput;
}

namespace pelvo3 {

struct ProgramContext;

// Track control is fitted: the autopilot type is not 3 ("none").
bool AutopilotFunction(const ProgramContext& context);

// Sends one autopilot command on `ports` with the output state as it stands
// and the monitored route's target waypoint; nothing before the output side
// exists.
void SendProgramAutopilotCommand(ProgramContext& context, sensors::output::ComPortTableOutput& ports, unsigned kind,
                                 char letter, float value);

}  // namespace pelvo3
