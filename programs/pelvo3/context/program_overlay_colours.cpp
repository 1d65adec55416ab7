#include "programs/pelvo3/context/program_overlay_colours.h"

namespace pelvo3 {

overlay::OverlayColours OverlayColoursOf(int colourScheme) {
    // The day, dusk and night schemes of the settings to the overlay's palettes.
    return overlay::OverlayColours(colourScheme == 1 ? 3 : (colourScheme == 2 ? 4 : 0));
}

}  // namespace pelvo3
