#pragma once

// The colour pairs of the alert box, the counters and the notice panels in
// the three schemes, derived from the chart's own colours of the scheme so
// the windows follow the chart: by day dark text on a light background, at
// dusk and night the bright colour as text on a darkened background. Plain
// values in the Windows layout 0x00BBGGRR; applied to this program's
// windows only, never to the desktop.

#include <cstdint>

namespace mainwindow {

struct ColourPair {
    uint32_t text = 0;
    uint32_t background = 0;
    friend bool operator==(const ColourPair&, const ColourPair&) = default;
};

struct WindowColours {
    ColourPair alarmA, alarmB;  // bright and dim alarm
    ColourPair ui[16];          // UI pairs 0..15
    ColourPair indication[10];  // indication pairs 0..9
    uint32_t window = 0;        // window background and text of the scheme
    uint32_t windowText = 0;
    uint32_t buttonFace = 0;
    ColourPair highlight;  // highlighted panels and buttons
};

// Scheme 0 day, 1 dusk, 2 night; anything else reads as day.
WindowColours MakeWindowColours(int scheme);

}  // namespace mainwindow
