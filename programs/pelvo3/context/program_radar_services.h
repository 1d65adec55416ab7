#pragma once

// The radar picture on the chart.

namespace pelvo3 {

// The radar overlay, which takes turns with the weather overlay.
class RadarOverlay {
public:
    virtual bool On() const = 0;
    virtual void RadarOff() = 0;
    // The function keyboard's echo knob.
    virtual void KnobEchoLevel(double level) = 0;

protected:
    virtual ~RadarOverlay() = default;
};

}  // namespace pelvo3
