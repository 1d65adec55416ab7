#pragma once

// The displayed-scale panels: their text ("1:%d", millions as "1:%dM"),
// colours, bevel and hint, judged at the own ship while the chart follows
// it and at the chart centre otherwise. Plain logic; the window applies the
// result to both panels.

#include <cstdint>
#include <string>

namespace overlay {

struct ScaleIndicatorInputs {
    bool highlight = false;      // the mouse rests on a panel
    bool followOwnShip = false;  // AutoBtn down
    uint32_t displayed = 0;      // displayed scale denominator D
    uint32_t compilation = 0;    // compilation scale at the reference point, 0 none
    uint32_t bandScale = 0;      // the last chosen usage band's preset scale
    int scaleState = 0;          // 1 overscaled, -1 larger scale exists, 0 neither
    bool chartPresent = false;   // a dataset row of the chart legend carries its mark
};

enum class ScaleColours { Plain, Highlight, Overscale, Compilation };

struct ScaleIndicatorView {
    std::string text;
    std::string hint;
    bool hintChanged = false;  // in the normal state the hint is kept unless highlighted
    bool raised = false;       // bevel raised (highlighted state) or lowered
    ScaleColours colours = ScaleColours::Plain;
};

// "1:%d", or "1:%dM" with the millions truncated from 1,000,000 on.
std::string ScaleText(uint32_t scale);

ScaleIndicatorView UpdateScaleIndicator(const ScaleIndicatorInputs& in);

}  // namespace overlay
