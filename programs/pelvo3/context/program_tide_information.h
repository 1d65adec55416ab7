#pragma once

// The tides as route monitoring and the settings use them: the ship's zone,
// the waypoint tide-window panel and the ETA on the ship's clock. The
// context holds it while the tides run.

namespace pelvo3 {

class TideInformation {
public:
    // The tide times follow the ship's zone; a shown tide window is filled again.
    virtual void SetTimeZone(int steps) = 0;
    // The waypoint tide-window panel after the selected safe window and the primary route.
    virtual void UpdateWpTideWindow() = 0;
    // The ETA at a waypoint of the primary route on the ship's clock, as an
    // OLE date; 0 when the route, the waypoint or a speed is missing.
    virtual double EtaAtWaypoint(int waypoint) const = 0;

protected:
    virtual ~TideInformation() = default;
};

}  // namespace pelvo3
