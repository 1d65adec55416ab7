#include "sensors/sensor_watchdog.h"

#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/sensor_sources.h"
#include "shell/globals.h"

namespace sensors {

namespace {

template <typename T>
void Age(T& age) {
    if (age > 0) --age;
}

}  // namespace

void SensorSecondTick() {
    InputHooks& hooks = Hooks();
    for (int id = 0; id < shell::kSensorTimeoutSlots; ++id) {
        int32_t& t = shell::sensorTimeouts[id];
        if (t < 0) continue;
        --t;
        if (t == 0) {
            if (hooks.setSensorStatus) hooks.setSensorStatus(id, 0);
            if (id == shell::kTimeoutRadarCursor1 || id == shell::kTimeoutRadarCursor2) ownShip.cursorRange = 0.0f;
        }
    }
    OwnShipState& s = ownShip;
    if (s.headingAge > 0 && --s.headingAge == 0) s.heading = 0.0f;
    Age(s.waterSpeedAge);
    Age(s.rateOfTurnAge);
    Age(s.rudderAge);
    Age(s.depthAge);
    Age(s.cursorAge);
    Age(s.secondAutopilotAge);
    Age(s.groundSpeedLongAge);
    Age(s.groundSpeedTransAge);
    Age(s.sternSpeedAge);
    if (s.dfBearingAge != 255 && s.dfBearingAge > 0 && --s.dfBearingAge == 0) s.dfBearingAge = 255;
    PublishOwnShip();
}

}  // namespace sensors
