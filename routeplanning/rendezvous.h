#pragma once

// Rendezvous points: where a moving target's track crosses the route ahead
// of the own ship. For each point the manager keeps when the own ship gets
// there (sailing the route from its position at the given speed) and when
// the target does (on its course at its speed), so the mariner sees who
// arrives first and by how much. The points of the selected target can be
// hovered and held with a click; the next click lets go. Main thread only.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "routeplanning/curved_ebl.h"

namespace shell {
struct R_typ;
struct Arpa_typ;
}  // namespace shell

namespace routeplanning {

struct RendezvousPoint {
    int32_t target = -1;     // the target's key (slotInUse)
    ScreenPt screen;         // where the last pass drew it
    int32_t id = 0;          // target slot and leg: the same crossing keeps its id
    GeoPoint position;       // on the route
    int32_t waypoint = 0;    // the leg's first waypoint (index), -1 the run to the route
    double ownHours = 0;     // the own ship's time to get there
    double targetHours = 0;  // the target's
    bool visible = false;    // placed on the screen by the last pass
};

class RDVManager {
public:
    static constexpr int kHitTolerance = 20;          // pixels, each axis
    static constexpr double kMaxTargetHours = 24.0;   // crossings further off are no rendezvous
    static constexpr double kMinTargetSpeed = 0.5;    // kn; slower targets have no track

    // The route ahead: from the own position to the waypoint steered to,
    // then along the route's legs to its last waypoint.
    void SetRoute(const shell::R_typ* route, int32_t steeredWaypoint) {
        route_ = route;
        steered_ = steeredWaypoint;
    }
    void SetTargets(std::span<const shell::Arpa_typ> table) { targets_ = table; }

    // The points recomputed from the own position and speed (kn).
    void Update(const GeoPoint& own, double speed);
    // Places the points on the screen for this pass (as `Draw` needs them).
    void Project(const ToScreen& toScreen, int xOffset = 0, int yOffset = 0);

    // The chart's mouse: the id of the selected target's first point within
    // 20 pixels, -1 none. Kept as `hovered` unless a point is held.
    int32_t HitTest(ScreenPt at) const;
    bool Hover(ScreenPt at);
    // A click: a held point is let go; else the selected target's point under
    // the click is held. True when something changed.
    bool Click(ScreenPt at);

    const std::vector<RendezvousPoint>& Points() const { return points_; }
    const RendezvousPoint* Find(int32_t id) const;
    const RendezvousPoint* Held() const { return held ? Find(heldId_) : nullptr; }

    // "12:34 own 01:05 / tgt 01:20" style label of a point: the own ship's
    // and the target's time to go, and who is first.
    static std::string Label(const RendezvousPoint& p);

    bool enabled = false;
    bool shown = false;
    bool held = false;      // a point is held
    bool released = false;  // a held point was let go (redraw)
    bool redraw = false;    // a click changed what is drawn
    int32_t selectedTarget = -1;  // the target key whose points are picked
    int32_t hovered = -1;

private:
    const shell::R_typ* route_ = nullptr;
    int32_t steered_ = 0;
    std::span<const shell::Arpa_typ> targets_;
    std::vector<RendezvousPoint> points_;
    int32_t heldId_ = -1;
};

}  // namespace routeplanning
