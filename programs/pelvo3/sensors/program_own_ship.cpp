#include "programs/pelvo3/sensors/program_own_ship.h"

#include <span>

#include "chart/view/map_view.h"
#include "mainwindow/controls.h"
#include "programs/pelvo3/alerts/program_alerts_chart.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/own_ship.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "weather/ui/weather_window.h"
#include "weather/weather_manager2.h"

namespace pelvo3 {

void ProgramOwnShip::Handover(const cycles::ReferencePoints& points, const cycles::ShipGeometry& geometry,
                              float displayHeading) {
    lostCleared_ = false;
    const sensors::OwnShipState& ship = context_.records.ownShip;
    // The chart can follow the ship only while it has a position.
    controls_.SetEnabled("AutoBtn", ship.ownPositionValid);
    controls_.SetEnabled("AutoBtn2", ship.ownPositionValid);
    const shell::SettingsRecord& settings = context_.records.settings;
    shipPoints_ = cycles::ShipPoints(points.predicted, displayHeading, cycles::ShipPointOffsets(geometry));
    if (headingShown) headingShown(displayHeading);
    // No input reports the display mode's letter: the list alone decides.
    const int displayMode = controls_.Has("DispMode") ? controls_.Value("DispMode") : 0;
    const bool followed = autoFollow && autoFollow(points.reference, cycles::FollowLookAhead(displayMode, ' '));
    // The chart stays where it is and the ship moves over it: the overlay
    // is painted anew (a re-centred chart repaints it once drawn).
    if (!followed && repaint) repaint();

    // The event mark needs way on the ship.
    const bool eventMark = cycles::EventMarkEnabled(ship.sog);
    controls_.SetEnabled("EventMarkBtn", eventMark);
    controls_.SetEnabled("EventMarkBtn2", eventMark);

    cycles::ViewOwnShipInput in;
    in.positionKnown = ship.ownPositionValid;
    in.reference = points.reference;
    in.cog = ship.cog;
    in.sog = ship.sog;
    in.displayHeading = displayHeading;
    in.rateOfTurn = ship.rateOfTurn;
    in.curvedVector = settings.curvedVector != 0;
    in.lookAheadSeconds = pelvo3::LookAheadSeconds(settings.safeFwd);
    in.autoDown = controls_.IsChecked("AutoBtn");
    ToViews(cycles::OwnShipForViews(in));
    WeatherGraph(points.reference);
    MoveTargets();
}

void ProgramOwnShip::WeatherGraph(const GeoPoint& at) {
    if (!context_.weatherDisplay || !context_.weatherDisplay->IsShown() || !weatherWindow) return;
    weather::WeatherWindow* window = weatherWindow();
    if (!window || !window->isVisible() || !window->GraphShown() ||
        window->GraphTypeShown() != weather::WeatherWindow::kVesselPos)
        return;
    window->ShowGraphAtPosition(nrm2deg(at.lat), nrm2deg(at.lon));
}

void ProgramOwnShip::PositionLost() {
    if (lostCleared_) return;
    lostCleared_ = true;
    controls_.SetEnabled("AutoBtn", false);
    controls_.SetEnabled("AutoBtn2", false);
    ToViews(cycles::ViewOwnShip{});
}

void ProgramOwnShip::ToViews(const cycles::ViewOwnShip& ship) {
    viewShip_ = ship;
    if (context_.chartAlerts) {
        context_.chartAlerts->TakeOwnShip(ship.show, ship.at.lon, ship.at.lat, ship.course, ship.speed, ship.picksChart,
                                          ship.turn);
        return;
    }
    // A view without the anti-grounding check still draws and picks by the ship.
    chart::view::MapView* view = context_.mainView;
    if (!view) return;
    if (ship.show)
        view->Dangers().SetOwnShip(ship.at.lon, ship.at.lat, ship.course, ship.speed, ship.picksChart ? 1 : 0,
                                   ship.turn);
    else if (view->Dangers().OwnShip().set)
        view->Dangers().ClearOwnShip();
}

// Targets between their reports, and their screen points on the main view.
void ProgramOwnShip::MoveTargets() {
    const bool replay = context_.records.inputFlags.replayMode;
    std::span<shell::Arpa_typ> targets = context_.records.targets.first(shell::kAgedTargetSlots);
    cycles::ExtrapolateTargets(targets, replay, replay ? replayStepSeconds : 0.0);
    chart::view::MapView* view = context_.mainView;
    if (!view) return;
    for (shell::Arpa_typ& t : targets)
        if (t.slotInUse != -1) view->GeoToScreen(t.lat, t.lon, &t.screenX, &t.screenY);
}

}  // namespace pelvo3
