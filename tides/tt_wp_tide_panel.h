#pragma once

// The main window's waypoint tide-window panel as plain values: whether it
// shows for the safe tidal window the tide window selected for a waypoint
// of the primary route, and its texts (the window's start and end in ship
// time, the speeds needed to arrive at them, the ETA at the waypoint), the
// order of its three boxes by where the ETA falls, and the ETA box's
// colours. Main thread; no controls.

#include <array>
#include <string>

#include "tides/tt_time_base.h"

namespace tides {

struct TTSafeInterval;

// What the panel reads of the primary route and the ship.
struct TTWpTideRoute {
    bool inUse = false;      // the route's number is not 0
    int operationState = 0;  // the panel needs it below 2
    int waypointCount = 0;
    // From the own ship to the waypoint: sailing time (days) of the legs
    // with their own speed and delays, and the distance (NM) of the others.
    double timeDays = 0;
    double distance = 0;
    double etaSpeed = 0;  // knots; 0 when none is known
};

struct TTWpTidePanel {
    enum class Box { kStart, kEta, kEnd };
    // The ETA box's colours: the window's own, or a UI colour pair.
    enum class EtaColours { kWindow, kOutside = 12, kNearStart = 14 };

    bool shown = false;
    // The panel was showing and the route no longer carries the selection.
    bool dropSelection = false;
    std::string caption;
    std::string startDate, startTime, startSpeed;
    std::string endDate, endTime, endSpeed;
    std::string etaDate = "--.--", etaTime = "--:--";
    std::array<Box, 3> order{Box::kStart, Box::kEta, Box::kEnd};
    EtaColours etaColours = EtaColours::kWindow;
    TDateTime etaUtc = 0;  // the graphs' ETA marker; 0 none
};

// Left edges of the three boxes, in the order above.
constexpr std::array<int, 3> kWpTideBoxLefts{2, 57, 112};

// The panel for the tide window's selected safe window. `shipZone` is the
// tide manager's (10-minute steps, ship time = UTC - zone); `now` is the
// ship's clock; `panelShown` whether the panel shows at present.
TTWpTidePanel ComputeWpTidePanel(const TTSafeInterval& selected, const TTWpTideRoute& route, int shipZone,
                                 TDateTime now, bool panelShown);

// "%.1f kn" of the speed that covers `distance` from `base` to `target`,
// "> 99 kn" above 99 knots, "--.- kn" when none applies.
std::string WpTideSpeedText(double distance, TDateTime base, TDateTime target);

}  // namespace tides
