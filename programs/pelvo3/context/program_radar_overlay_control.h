#pragma once

// The radar overlay as the key commands switch it. The context holds it
// while the radar overlay runs.

#include "programs/pelvo3/context/program_radar_services.h"

namespace pelvo3 {

class RadarOverlayControl : public RadarOverlay {
public:
    // The "Overlay" button went down or up.
    virtual void RadarButton(bool down) = 0;

protected:
    ~RadarOverlayControl() override = default;
};

}  // namespace pelvo3
