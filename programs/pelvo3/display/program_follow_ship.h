#pragma once

// Following the own ship on the main chart in the running program: while
// Auto is down, every main cycle asks the follow rule whether the chart must
// be re-centred (a ship under way is placed behind the centre, a stopped one
// re-centred only when it leaves the central zone) and moves the main view.
// Auto is pressed once the program runs, so the chart starts on the ship.
// Every five seconds the floating dialogs are kept inside the chart area.
// Main thread only.

#include <functional>

#include "programs/pelvo3/context/program_steps.h"
#include "platform/geodesy/geodesy.h"
#include "routemonitor/follow_own_ship.h"
#include "programs/pelvo3/context/program_services.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

class ProgramFollowShip : public shell::HookOwner, public ShipFollowing {
public:
    explicit ProgramFollowShip(ProgramContext& context);
    ~ProgramFollowShip();
    ProgramFollowShip(const ProgramFollowShip&) = delete;
    ProgramFollowShip& operator=(const ProgramFollowShip&) = delete;

    void ConnectMainWindow(mainwindow::MainWindow& window) { window_ = &window; }
    // Every main cycle; true when the chart was re-centred. force places a
    // ship under way ahead at once (the Auto command, head-up display).
    bool MainTick(bool force = false);
    // The own-ship update's reference position (where the ship is drawn),
    // which the chart follows from now on; lookAhead places a ship under
    // way ahead at once. True when the chart was re-centred.
    bool FollowFrom(const GeoPoint& reference, bool lookAhead) override;
    bool FollowNow() override { return MainTick(true); }

    // Keeps the shown floating dialogs (target, position, route monitoring,
    // user-object list) inside the chart area and left of the right-hand
    // panel; every fifty main cycles (five seconds) from MainTick.
    void ClampDialogs();

    // Auto's state and its setter, from the chart interaction.
    PELVO_HOOK_SLOT(autoDown, bool());
    PELVO_HOOK_SLOT(setAutoDown, void(bool));

private:
    // Once per run: Auto down.
    void PressAuto();

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    routemonitor::FollowState state_;
    bool autoPressed_ = false;
    bool firstCycleDone_ = false;
    GeoPoint reference_{};
    bool haveReference_ = false;
    int cycles_ = 0;
};

}  // namespace pelvo3
