#include "sensors/sentence_dispatch.h"

namespace sensors {

void InstallPositionHandlers();
void InstallMotionHandlers();

void InstallOwnShipHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    InstallPositionHandlers();
    InstallMotionHandlers();
}

}  // namespace sensors
