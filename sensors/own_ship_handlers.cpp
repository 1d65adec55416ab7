#include "sensors/autopilot_input.h"
#include "sensors/sentence_dispatch.h"

namespace sensors {

void InstallPositionHandlers();
void InstallMotionHandlers();
extern bool ownShipHandlersInstalled;

void InstallOwnShipHandlers() {
    if (ownShipHandlersInstalled) return;
    ownShipHandlersInstalled = true;
    InstallPositionHandlers();
    InstallMotionHandlers();
    InstallAutopilotHandlers();
}

}  // namespace sensors
