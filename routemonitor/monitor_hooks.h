#pragma once

// What monitoring and activation ask of the rest of the program. Every hook
// is optional: an empty one is skipped, as the chart view or autopilot that
// is not there.

#include <cstdint>
#include <functional>
#include <string>

#include "shell/common/hook_slots.h"

namespace routemonitor {

// Reasons given with a redraw request.
namespace redraw {
constexpr int kActivation = 11;
constexpr int kNextStop = 12;
constexpr int kWaypointPassed = 13;
constexpr int kArrivalMinute = 14;
constexpr int kCriticalPoint = 16;
}  // namespace redraw

#define PELVO_MONITOR_HOOKS(HOOK)                                                  \
    HOOK(requestRedraw, void(int reason))                                          \
    HOOK(setChartScale, void(uint32_t scale))                                      \
    HOOK(sendAutopilotCommand, void(int type))                                     \
    /* The output composer sends the route sentences at its next run. */           \
    HOOK(resetRouteSentenceTimer, void())                                          \
    /* The off-track question at activation; true when the mariner answered OK. */ \
    HOOK(askOffTrack, bool())

struct MonitorHooks {
    PELVO_HOOK_MEMBERS(PELVO_MONITOR_HOOKS)
};

}  // namespace routemonitor
