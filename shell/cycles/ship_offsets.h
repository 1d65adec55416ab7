#pragma once

// Where the ship's sensors sit on board, as polar offsets the own-ship
// update applies to the measured antenna position: from a position antenna
// to the conning position (the ship's reference position), and from the
// antenna in use to the echo sounder, the radar antennas and the anchor;
// and the ship's true-scale outline around the antenna in use. Ship
// coordinates are metres: "bow" aft of the bow, "stbd" to starboard of the
// centre line. Angles are radians relative to the ship's head, positive to
// starboard; distances nautical miles unless said otherwise.

#include <cstdint>

namespace cycles {

struct ShipPoint {
    int32_t bow = 0, stbd = 0;
};

struct ShipGeometryInput {
    int32_t length = 0, beam = 0;
    ShipPoint conning, antenna1, antenna2, radar1, radar2, anchor, emergencyAntenna;
    int32_t echoSounderBow = 0;   // on the centre line
    int32_t primarySource = 0;    // 0, 1 sensors, 2 dead reckoning, 3 emergency position
    int32_t drOriginSource = -1;  // the sensor record dead reckoning started from, -1 none
    bool radar1Selected = true;
};

struct PolarOffset {
    double distance = 0;  // NM
    double angle = 0;     // radians
};

struct ShipGeometry {
    PolarOffset antenna[3];  // records 0, 1 (antennas to the conning position) and 2 (dead reckoning)
    PolarOffset echoSounder, selectedRadar, otherRadar, anchor;
    // Metres from the antenna in use.
    double bowDistance = 0, sternDistance = 0, starboardDistance = 0, portDistance = 0;
    // Bow, starboard shoulder, starboard quarter, port quarter, port shoulder.
    PolarOffset outline[5];
};

ShipGeometry UpdateSensorOffsets(const ShipGeometryInput& in);

}  // namespace cycles
