#include "shell/cycles/track_supervision.h"

namespace cycles {

std::string TrackControlFailureText(const SteeringSensorsLost& lost) {
    if (lost.position1) return "Position1 error";
    if (lost.position2) return "Position2 error";
    if (lost.heading1) return "Heading1 error";
    if (lost.heading2) return "Heading2 error";
    if (lost.log) return "Log error";
    if (lost.monitor) return "Monitor error";
    return "10 min. missing sensor data timeout";
}

std::optional<std::string> TrackControlSupervision::Minute(bool trackModeSettled, const SteeringSensorsLost& lost) {
    if (!trackModeSettled || !lost.Any()) {
        misses_ = 0;
        return std::nullopt;
    }
    // Only the minute the count reaches ten tells; later ones do not repeat it.
    if (++misses_ != kMinutesToStop) return std::nullopt;
    return TrackControlFailureText(lost);
}

LowSpeedAlert LowSpeedCheck(int32_t autopilotType, bool trackModeSettled, double sog, double minimumSpeed) {
    LowSpeedAlert alert;
    alert.key = autopilotType < 2 ? 1277 : 1564;
    alert.code = autopilotType < 2 ? 277 : 564;
    alert.raise = trackModeSettled && (sog < 0 ? -sog : sog) < minimumSpeed;
    return alert;
}

bool TrackStopCountdowns::Tick(bool alertTimeRecent) {
    if (first_ >= 0) --first_;
    if (second_ < 0) return false;
    const bool ends = second_ == 1;
    --second_;
    return ends && first_ < 0 && alertTimeRecent;
}

bool IntegritySupervision::Observe(int32_t heartbeat, int32_t statusReport) {
    const bool heartbeatEnded = heartbeat_ > 0 && heartbeat <= 0;
    const bool reportEnded = statusReport_ > 0 && statusReport <= 0;
    heartbeat_ = heartbeat;
    statusReport_ = statusReport;
    return (heartbeatEnded && statusReport <= 0) || (reportEnded && heartbeat <= 0);
}

std::vector<int> SlotsEnded(const int32_t* before, const int32_t* after, int count) {
    std::vector<int> ended;
    for (int i = 0; i < count; ++i)
        if (before[i] == 1 && after[i] == 0) ended.push_back(i);
    return ended;
}

std::optional<int32_t> NextWaypointRequest::Second(int32_t autopilotType, int32_t toWaypoint, int32_t waypointCount,
                                                   int& confirm) {
    if (toWaypoint >= 0 && toWaypoint != lastLeg_ && lastLeg_ >= 0) confirm = 1;
    lastLeg_ = toWaypoint;
    if (autopilotType != 2 || confirm <= 1 || toWaypoint < 0 || toWaypoint >= waypointCount - 2) return std::nullopt;
    confirm = 0;
    return toWaypoint + 2;
}

}  // namespace cycles
