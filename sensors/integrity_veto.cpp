#include "sensors/integrity_veto.h"

#include "sensors/sensor_sources.h"

namespace sensors {

NavigationStatusReport navigationStatusReport;

bool IntegrityVeto(int slot, VetoQuantity quantity) {
    const InputSettings s = CurrentInputSettings();
    if (!TrackControlAvailable() || s.tcApType < 2) return false;
    const NavigationStatusReport& r = navigationStatusReport;
    if (r.validity < 0) return false;
    const int insPort = s.insPort > 0 ? s.insPort : sensorSources[kFnPosition1].port;
    if (insPort == 0 || insPort != slot + 1) return false;
    char letter = ' ';
    switch (quantity) {
        case VetoQuantity::Position: letter = r.position; break;
        case VetoQuantity::CogSog: letter = r.cogSog; break;
        case VetoQuantity::Heading: letter = r.heading; break;
        case VetoQuantity::WaterSpeed: letter = r.waterSpeed; break;
    }
    return letter == 'F' || letter == 'D';
}

}  // namespace sensors
