#pragma once

// Every colour the windows use in the three schemes, derived from the
// chart's own colours of the scheme so the windows follow the chart: the
// colour pairs of the alert box, the counters and the notice panels (by day
// dark text on a light background, at dusk and night the bright colour as
// text on a darkened background), the drawing colours, the symbol colours
// the toolbar pictures are recoloured into, the system colour set and the
// tide window's colours. Presentation mode 1 takes fixed standard colours
// for most entries. Plain values in the Windows layout 0x00BBGGRR; applied
// to this program's windows only, never to the desktop.

#include <array>
#include <cstdint>

namespace mainwindow {

struct ColourPair {
    uint32_t text = 0;
    uint32_t background = 0;
    friend bool operator==(const ColourPair&, const ColourPair&) = default;
};

// The system colour set, in the order it is set together.
enum class SysColour : int {
    InfoBk,
    Window,
    WindowText,
    CaptionText,
    BtnText,
    WindowFrame,
    Light3d,
    BtnHighlight,
    BtnShadow,
    BtnFace,
    GrayText,
    Highlight,
    HighlightText,
    ActiveCaption,
    GradientActiveCaption,
    InactiveCaption,
    GradientInactiveCaption,
    ActiveBorder,
    InactiveBorder,
    InactiveCaptionText,
    AppWorkspace,
    InfoText,
    HotLight,
};
constexpr int kSysColourCount = 23;

// Drawing colours by use: the six marks, then the symbol colours 9..19
// standing for the stock picture colours red, dark red, yellow, olive,
// lime, green, black, grey, silver, white and blue.
enum DrawingColour : int {
    kMarkRed = 0,
    kMarkBlue = 1,
    kMarkGreen = 2,
    kMarkOrange = 3,
    kMarkMagenta = 4,
    kMarkBlack = 5,
    kFirstSymbolColour = 9,
    kLastSymbolColour = 20,
};

struct WindowColours {
    ColourPair alarmA, alarmB;         // bright and dim alarm
    ColourPair ui[16];                 // UI pairs 0..15
    ColourPair indication[10];         // indication pairs 0..9
    uint32_t indicationColours[11]{};  // single indication colours 0..10
    std::array<uint32_t, 60> drawing{};
    uint32_t symbolBack = 0;  // behind the recoloured symbols
    uint32_t accent = 0;      // the toolbar pictures' red
    std::array<uint32_t, kSysColourCount> system{};
    // The tide window's eight colours: two greys, drawing colours 14, 1, 13
    // and 9, two more greys, the greys from the system set of the scheme.
    std::array<uint32_t, 8> tide{};
    uint32_t window = 0;  // window background and text of the scheme
    uint32_t windowText = 0;
    uint32_t buttonFace = 0;
    ColourPair highlight;  // highlighted panels and buttons
    // The rows of the danger result lists: the alarm and caution colours
    // with text that reads on them (by dusk and night the alert pairs'
    // bright text is a dim red on dark red; the rows take the scheme's window
    // text on the colours sunk into the dark background instead).
    ColourPair listedDanger, listedCaution;

    uint32_t Sys(SysColour c) const { return system[static_cast<size_t>(c)]; }
};

// Scheme 0 day, 1 dusk, 2 night; anything else reads as day. The
// presentation mode is the one the settings hold now.
WindowColours MakeWindowColours(int scheme);
WindowColours MakeWindowColours(int scheme, int presMode);

}  // namespace mainwindow
