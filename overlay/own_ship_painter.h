#pragma once

// The own ship's layers of the overlay: the danger check's look-ahead zone,
// position 2, the hull to scale or the two circles, the radar position
// cross, the ETA-check ring (layer 40), the course vector, heading line and
// beam line (layer 42) and the received range-and-bearing cross (layer 44).

#include "overlay/own_ship.h"
#include "overlay/overlay_canvas.h"
#include "overlay/speed_vector.h"

namespace overlay {

class OwnShipPainter {
public:
    explicit OwnShipPainter(SpeedVectorPainter& vectors) : vectors_(vectors) {}

    void DrawSymbols(OverlayCanvas& c, const OwnShip& ship, const OwnShipOptions& o);
    void DrawLines(OverlayCanvas& c, const OwnShip& ship, const OwnShipOptions& o, const VectorSettings& v);
    void DrawRangeBearingCross(OverlayCanvas& c, const OwnShip& ship);

    // Written for the mouse handling and other layers.
    std::array<QPoint, 5> hullScreen{};
    GeoPoint hullPoint0;
    QPoint hullPoint0Screen;
    QPoint headingEnd, beamEnd1, beamEnd2;

    // Outer circle radius and line sizes (pixels), for tests.
    static int CircleRadius(const DisplayMeasures& m, double mm, int least);

private:
    bool HeadingShown(const OwnShip& ship, const OwnShipOptions& o) const {
        return ship.headingValid || (o.replay && ship.heading != 0);
    }
    SpeedVectorPainter& vectors_;
};

}  // namespace overlay
