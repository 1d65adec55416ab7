#pragma once

// What monitoring and activation ask of the rest of the program. Every hook
// is optional: an empty one is skipped, as the chart view or autopilot that
// is not there.

#include <cstdint>
#include <functional>
#include <string>

namespace routemonitor {

// Reasons given with a redraw request.
namespace redraw {
constexpr int kActivation = 11;
constexpr int kNextStop = 12;
constexpr int kWaypointPassed = 13;
constexpr int kArrivalMinute = 14;
constexpr int kCriticalPoint = 16;
}  // namespace redraw

struct MonitorHooks {
    std::function<void(int reason)> requestRedraw;
    std::function<void(uint32_t scale)> setChartScale;
    std::function<void(int type)> sendAutopilotCommand;
    // The output composer sends the route sentences at its next run.
    std::function<void()> resetRouteSentenceTimer;
    // The off-track question at activation; true when the mariner answered OK.
    std::function<bool()> askOffTrack;
};

}  // namespace routemonitor
