#pragma once

// The overlay palette the settings choose, for every part that draws on the chart.

#include "overlay/overlay_colours.h"

namespace pelvo3 {

// The overlay palette of the settings' colour scheme (0 day, 1 dusk, 2 night).
overlay::OverlayColours OverlayColoursOf(int colourScheme);

}  // namespace pelvo3
