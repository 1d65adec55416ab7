#pragma once

// The route alerts as the monitor raises them: the program binds this to its
// alert manager; tests record the calls. An instance tells alerts of one code
// apart (the alert manager's key).

#include <cstdint>
#include <string>

namespace routemonitor {

// Codes and fixed instances of the route alerts.
namespace alertcode {
constexpr int32_t kCriticalPoint = 260;
constexpr int32_t kOffTrack = 261;
constexpr int32_t kWaypointAlarm = 262;
constexpr int32_t kFinalWaypoint = 271;
constexpr int32_t kApproachFirst = 540;
constexpr int32_t kApproachSecond = 541;
constexpr int32_t kTrackEnd = 560;
constexpr int32_t kTrackEndWarning = 562;
constexpr int32_t kCourseDifference = 563;
constexpr int32_t kFinalApproach = 567;
constexpr int32_t kOffTrackInstance = 1261;
constexpr int32_t kCourseDifferenceInstance = 1563;
}  // namespace alertcode

class RouteAlerts {
public:
    virtual ~RouteAlerts() = default;
    virtual void Raise(int32_t instance, int32_t code, const std::string& text) = 0;
    virtual void Clear(int32_t instance, int32_t code) = 0;
    // The alert (instance, code) becomes newCode with newInstance at newPriority.
    virtual void Escalate(int32_t instance, int32_t code, int32_t newPriority, int32_t newCode, int32_t newInstance,
                          const std::string& newText) = 0;
    virtual bool IsPending(int32_t instance, int32_t code) const = 0;
};

}  // namespace routemonitor
