#pragma once

// Where the running program's own ship comes from: once a second, in the
// own-ship block, the source choice among the position sensors, dead
// reckoning and the GNSS emergency position, written back to the own-ship
// state that the chart, the alerts, the route monitor and the outputs read.
// While the position is dead-reckoned no sensor fix becomes the own-ship
// position; the reckoned one does, and the DR panel shows what it runs on.

#include <chrono>
#include <functional>

#include "platform/geodesy/geodesy.h"
#include "routemonitor/own_ship_sources.h"
#include "shell/common/hook_slots.h"


namespace bridge::ui {
class DrPanel;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramDeadReckoning : public shell::HookOwner {
public:
    explicit ProgramDeadReckoning(ProgramContext& context);

    // The own-ship block's choice of sources; returns the sensor record dead
    // reckoning started from (-1 none), which the antenna offsets follow.
    int32_t Step();
    // Dead reckoning from a chosen point (an EP symbol, the running fix;
    // the chart's centre from the keyboard): the origin, the preference and
    // the panel; the own ship is there at once. With track control ready to
    // steer (an autopilot below type 2 not steering the track) the route
    // sentences go out again.
    void StartAt(const GeoPoint& origin, bool fromKeyboard = false);
    // "DR off": position 1 again, the panel hidden.
    void Stop();
    // A sensor fix came in while dead reckoning is not in its automatic
    // mode: dead reckoning started from the keyboard (for want of a sensor)
    // ends and the sensor's fix is the own ship again. The calculator's dead
    // reckoning runs in the automatic mode, where fixes do not end it.
    void SensorFixCame();

    // The bridge keyboard's dead-reckoning key: dead reckoning that runs is
    // switched off and the own ship is forgotten until a sensor gives it
    // again; otherwise it starts from `centre`, but only while no sensor
    // position came in this second (a running sensor is not overridden).
    enum class KeyResult { kStopped, kStarted, kRefused };
    KeyResult ToggleFromKeyboard(const GeoPoint& centre);
    // The own ship's preference is dead reckoning.
    bool Running() const;
    // Dead reckoning was started from the keyboard (the calculator's own
    // start and every stop clear it).
    bool KeyboardStarted() const { return keyboardStarted_; }
    // Asks the output side to send the route sentences again.
    PELVO_HOOK_SLOT(resendRouteSentences, void());

    routemonitor::OwnShipSources& engine() { return engine_; }
    // The panel in the main window (null until it is built).
    void SetPanel(bridge::ui::DrPanel* panel);

    // The GNSS integrity monitor's emergency position is there and its use is asked for.
    PELVO_HOOK_SLOT(emergencyInUse, bool());
    // A steady clock in hours (tests set their own).
    std::function<double()> hours = [] {
        using namespace std::chrono;
        return duration<double, std::ratio<3600>>(steady_clock::now().time_since_epoch()).count();
    };

private:
    void WriteOwnShip(const routemonitor::OwnShipSourcesResult& r);

    ProgramContext& context_;
    routemonitor::OwnShipSources engine_;
    bridge::ui::DrPanel* panel_ = nullptr;
    bool keyboardStarted_ = false;
};

}  // namespace pelvo3
