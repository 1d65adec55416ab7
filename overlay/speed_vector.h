#pragma once

// Speed vectors of the own ship and of targets: a dashed line from the
// position to where the vessel will be after the vector time, or for a
// turning own ship with the curved vector on, the predicted turning path as
// a dashed arc written straight into the work bitmap's pixels.
//
// The arc is drawn with half the rate of turn on its first pass after a
// straight vector, as the display always did; the halving stays here and
// is never written back to the own-ship state other parts read.

#include <QImage>
#include <QPoint>

#include "overlay/overlay_canvas.h"

namespace overlay {

// Vector codes: negative the own ship, 0..19 a target of that kind, 20..22 an
// alarm target (width code - 18).
constexpr int kOwnShipVector = -1;

struct VectorSettings {
    int vectorMinutes = 6;
    bool curvedVector = false;
    bool relativeCogVectors = false;  // targets get an "R" at the end
    bool aisSymbolLights = false;
    // The own ship's values for the curved vector.
    float rateOfTurn = 0;  // degrees per minute
    float ownHeading = 0;
    float ownSpeed = 0;
};

class SpeedVectorPainter {
public:
    // navStatus: the target's navigational status (9 is drawn NINFO at dusk and night).
    void Draw(OverlayCanvas& c, const VectorSettings& s, int code, int navStatus, int dx, int dy, double speed,
              double course, const GeoPoint& position);
    bool CurvedActive() const { return curvedActive_; }
    // The rate of turn the last arc was drawn with (degrees per minute).
    float ArcRateOfTurn() const { return arcRateOfTurn_; }

private:
    bool curvedActive_ = false;
    float arcRateOfTurn_ = 0;
    // The own-ship rate of turn that was halved, while it is still the one given.
    bool halving_ = false;
    float halvedFrom_ = 0;
};

// The dashed arc of radius r pixels; P the own ship, portTurn the flag,
// angles in degrees as the own-ship vector passes them. Only 24- and 32-bit
// images are written; false when nothing could be drawn.
bool DrawDashedArc(QImage* image, int px, int py, bool portTurn, int width, QRgb colour, double angle1, double angle2,
                   int radius);

}  // namespace overlay
