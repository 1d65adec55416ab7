#pragma once

// Small operations on colour values in the Windows layout 0x00BBGGRR (red in
// the lowest byte). Every value returned has a zero top byte.

#include <cstdint>

namespace shell::common {

// One pixel as four bytes: red, green, blue, alpha.
struct Rgba {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
};

uint32_t SwapRedBlue(uint32_t colour);

// over drawn on under with over.alpha; alpha 255 gives exactly over, alpha 0
// exactly under. out.alpha is 255.
void BlendRgba(Rgba& out, const Rgba& over, const Rgba& under);

// opacity 0..1 (values outside are held to the range).
uint32_t BlendColour(uint32_t over, float opacity, uint32_t under);

// Each channel times its factor, truncated and limited to 0..255.
uint32_t ScaleRgb(uint32_t colour, float redFactor, float greenFactor, float blueFactor);

}  // namespace shell::common
