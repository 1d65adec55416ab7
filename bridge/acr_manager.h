#pragma once

// The ACR output: one proprietary sentence per output cycle, "$PNAX"
// (mode 2) or "$PKME" (mode 3), from route progress, speeds, heading, wind
// and the steering mode. The main thread hands the route values and the
// sensor values over; the general output thread asks for the sentence. All
// values live under one lock and a sentence is built from one copy taken
// under it, so it never mixes two updates.

#include <functional>
#include <mutex>
#include <string>

#include "sensors/output/output_links.h"

namespace bridge {

struct AcrRouteData {
    bool valid = false;    // a monitored route with at least two waypoints
    bool engaged = false;  // monitoring engaged: distance and time to go mean something
    double length = 0;     // NM
    double distanceToGo = 0;
    double timeToGo = 0;  // days
};

struct AcrSensorValues {
    char ncsId = ' ';              // [Options] ncs_ecdis_id
    char steeringMode = 0;         // the autopilot's mode letter, 0 when none is current
    bool relativeWindValid = false;
    double relativeWindAngle = 0, relativeWindSpeed = 0;
    bool sogValid = false;
    double sog = 0;
    bool waterSpeedValid = false;
    double waterSpeed = 0;
    bool headingValid = false;
    double heading = 0;
};

class ACRManager : public sensors::output::AcrSentenceSource {
public:
    // Mode from the settings' ACR output type character: "3" 1, "4" 2, "5" 3, else 0.
    static int ModeForOutputType(char type);

    void SetMode(bool active, int mode);
    void SetRouteData(const AcrRouteData& route);
    void SetSensorValues(const AcrSensorValues& values);
    // The UTC date-time now (days since 30.12.1899): the clock plus the offset.
    std::function<double()> utcNow;

    bool Active() const override;
    bool BuildSentence(std::string& out) override;

private:
    mutable std::mutex lock_;
    bool active_ = false;
    int mode_ = 1;
    AcrRouteData route_;
    AcrSensorValues sensors_;
};

}  // namespace bridge
