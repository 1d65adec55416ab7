#pragma once

// The single commands to a track-control autopilot: mode request, heading,
// rate of turn, off-track limit, authorisation, cross-track error, standard
// turn radius, warning time and the waypoints of the legs ahead. Composed
// by type, framed, and written to the autopilot port (family 0) or queued
// for the autopilot output thread (family 2). Family 1 is steered by the
// periodic sentences and only tells the operator which button to press;
// family 3 takes no commands.
//
// Called from the main thread and from the general output thread; the text
// is composed in a buffer local to the call.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "sensors/output/output_port.h"
#include "sensors/output/output_settings.h"
#include "sensors/output/output_state.h"

namespace sensors::output {

struct AutopilotLinks {
    OutputPortTable* ports = nullptr;
    // Queues a framed command on the alert manager's command queue and wakes
    // the autopilot thread; false (or empty) while there is no alert manager,
    // and the command is then written directly.
    std::function<bool(const std::string& framed)> queueCommand;
    // Family 1: places the pointer near the window centre and shows the
    // prompt (text, caption). Main thread only.
    std::function<void(const char* text, const char* caption)> showPrompt;
    // The track-mode countdown, cleared by the family-1 heading request.
    std::atomic<int32_t>* trackModeCountdown = nullptr;
};

// Composes and frames the command into buffer; returns the framed length,
// or 0 for a type that has no sentence.
int ComposeAutopilotCommand(unsigned type, char letter, float value, const RouteOutput& route, int toWaypoint,
                            const char* authorisation, char* buffer, std::size_t capacity);

void SendAutopilotCommand(unsigned type, char letter, float value, const OutputSettings& settings,
                          const RouteOutput& route, int toWaypoint, const AutopilotLinks& links);

// Commands of the track button for the given family, in sending order, as
// {type, letter, value}; the caller sends them with SendAutopilotCommand.
struct AutopilotCommandStep {
    unsigned type;
    char letter;
    float value;
};
// `warningMinutesX100` is the track-control warning time in whole minutes
// times 100; `turnStdX10` is tc_turn_std (0.1 NM). Returns the step count.
int TrackButtonCommands(int tcApType, int toWaypoint, int routeCount, float warningMinutesX100, int turnStdX10,
                        AutopilotCommandStep* steps, int maxSteps);

}  // namespace sensors::output
