#pragma once

// The own-ship update's hand-over in the running program: once the cycles
// have the ship's reference position, the main chart view gets the own ship
// there (the vector's course and turn, chart picking while Auto is down),
// the ship's points are kept for the radar, target and anchor tools, the
// chart follows the ship from there, the
// targets are carried forward from their reports and their screen points
// follow, and the event mark follows whether the ship has way on.
// A lost fix clears the view's own ship once. Main thread only.

#include <array>
#include <functional>

#include "platform/geodesy/geodesy.h"
#include "shell/cycles/own_ship_handover.h"
#include "shell/cycles/own_ship_motion.h"
#include "shell/cycles/ship_offsets.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class Controls;
}  // namespace mainwindow
namespace weather {
class WeatherWindow;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramOwnShip : public shell::HookOwner {
public:
    ProgramOwnShip(ProgramContext& context, mainwindow::Controls& controls) : context_(context), controls_(controls) {}

    // One run of the own-ship block after its reference position.
    void Handover(const cycles::ReferencePoints& points, const cycles::ShipGeometry& geometry, float displayHeading);
    // No fix any more: the views drop their own ship.
    void PositionLost();

    // Echo sounder, selected radar antenna, other radar antenna, anchor.
    const std::array<GeoPoint, 4>& ShipPoints() const { return shipPoints_; }
    // What the main view was last given.
    const cycles::ViewOwnShip& ViewShip() const { return viewShip_; }
    // Replay speed in seconds per main-cycle run while a replay plays; 0 otherwise.
    double replayStepSeconds = 0;
    // The chart follows the ship from its reference position (with the
    // look-ahead flag); true when it was re-centred.
    PELVO_HOOK_SLOT(autoFollow, bool(const GeoPoint& reference, bool lookAhead));
    // The overlay is to be painted anew: the chart did not follow the ship.
    PELVO_HOOK_SLOT(repaint, void());
    // The heading the display is oriented by (the course without a
    // heading), given before the chart follows the ship.
    PELVO_HOOK_SLOT(headingShown, void(float displayHeading));
    // The weather window, whose graph follows the ship while it shows the vessel's position.
    PELVO_HOOK_SLOT(weatherWindow, weather::WeatherWindow*());

private:
    void ToViews(const cycles::ViewOwnShip& ship);
    void MoveTargets();
    void WeatherGraph(const GeoPoint& at);

    ProgramContext& context_;
    mainwindow::Controls& controls_;
    std::array<GeoPoint, 4> shipPoints_{};
    cycles::ViewOwnShip viewShip_;
    bool lostCleared_ = false;
};

}  // namespace pelvo3
