#include "sensors/sentence_dispatch.h"

namespace sensors {

void InstallOwnShipHandlers() {}

}  // namespace sensors
