#pragma once

// What the own-ship update hands on once the ship's reference position is
// known: the four points of the ship (echo sounder, the selected and the
// other radar antenna, the anchor), the own ship as the chart views take it
// (position, the vector's course, speed and turn), and the targets carried
// forward from their last report between reports. Plain logic; the caller
// passes the results to the views and the overlay.

#include <array>
#include <cstdint>
#include <span>

#include "platform/geodesy/geodesy.h"
#include "shell/cycles/ship_offsets.h"
#include "shell/target_types.h"

namespace cycles {

// Ship points 1..4 (index 0..3): the antenna in use after the latency
// prediction, moved by each point's offset towards heading + its angle.
std::array<GeoPoint, 4> ShipPoints(const GeoPoint& predicted, double headingDeg,
                                   const std::array<PolarOffset, 4>& offsets);

// The point offsets of a ship geometry in ship-point order.
std::array<PolarOffset, 4> ShipPointOffsets(const ShipGeometry& geometry);

struct ViewOwnShipInput {
    bool positionKnown = false;  // the fix kind is not "none"
    GeoPoint reference;          // where the ship is drawn and checked
    float cog = 0, sog = 0;
    float displayHeading = 0;    // HDT when valid, else COG
    float rateOfTurn = 0;        // degrees per minute
    bool curvedVector = false;   // the vector bends with the rate of turn
    int lookAheadSeconds = 0;    // the anti-grounding look-ahead
    bool autoDown = false;       // the chart follows the ship: the view picks charts by it
};

struct ViewOwnShip {
    bool show = false;  // false: the views clear their own ship
    GeoPoint at;
    double course = 0;  // degrees 0..360
    double speed = 0;   // knots
    double turn = 0;    // degrees over the look-ahead, +-45
    bool picksChart = false;
};

// A course that is not a number or outside 0..360 is taken as 0, so the
// views never get a vector they cannot draw.
ViewOwnShip OwnShipForViews(const ViewOwnShipInput& in);

// Targets older than this (seconds since their report) keep the position
// they reached.
constexpr int32_t kTargetExtrapolationAge = 12;

// Moves the targets of the first `count` slots that have speed and course:
// outside a replay, a target reported at most 12 seconds ago stands at its
// report moved along its course by age x speed; in a replay every such
// target moves on by `replayStepSeconds` of its speed. Returns how many moved.
int ExtrapolateTargets(std::span<shell::Arpa_typ> targets, bool replay, double replayStepSeconds);

// A replay between its recorded minutes: the replay plays, "Use DR" is
// ticked, records remain to be played and none of own-ship data arrived in
// this second; then the replayed own ship and the targets are carried on by
// the replay's speed (seconds of the voyage per second of the replay).
struct ReplayDeadReckoning {
    bool playing = false;
    bool useDr = false;
    bool moreRecords = false;
    int32_t speedSeconds = 0;
};
// Seconds the own ship and the targets move on in this run: 0 in a replay
// that is not dead-reckoning (or got own-ship data this second), the
// replay's speed when it is.
double ReplayStepSeconds(const ReplayDeadReckoning& replay, bool ownShipDataSeen);
// The position moved along the course (degrees) by speed (knots) x seconds;
// the position as it was when course or speed is not a number or the speed
// is not positive.
GeoPoint AdvanceAlongCourse(const GeoPoint& at, float cog, float sog, double seconds);

// The chart keeps a ship under way ahead of the centre at once when the
// display mode list shows item 2, or a later item while the input reports
// the head-up display mode ('H').
inline bool FollowLookAhead(int displayModeItem, char displayModeLetter) {
    return displayModeItem == 2 || (displayModeItem > 2 && displayModeLetter == 'H');
}

// The event mark needs way on the ship.
inline bool EventMarkEnabled(float sog) { return sog >= 0.2f; }

}  // namespace cycles
