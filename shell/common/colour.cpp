#include "shell/common/colour.h"

namespace shell::common {

namespace {

Rgba ColourToRgba(uint32_t colour, uint8_t alpha) {
    Rgba pixel;
    pixel.red = static_cast<uint8_t>(colour & 0xFFu);
    pixel.green = static_cast<uint8_t>((colour >> 8) & 0xFFu);
    pixel.blue = static_cast<uint8_t>((colour >> 16) & 0xFFu);
    pixel.alpha = alpha;
    return pixel;
}

uint32_t RgbaToColour(const Rgba& pixel) {
    return uint32_t(pixel.red) | (uint32_t(pixel.green) << 8) | (uint32_t(pixel.blue) << 16);
}

uint8_t BlendChannel(uint32_t alpha, uint8_t over, uint8_t under) {
    return static_cast<uint8_t>(((alpha + 1) * over + (256 - alpha) * under) >> 8);
}

// Truncates toward zero into 0..255; NaN and negatives give 0.
uint8_t ScaledByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<uint8_t>(value);
}

}  // namespace

uint32_t SwapRedBlue(uint32_t colour) {
    return ((colour >> 16) & 0xFFu) | (colour & 0xFF00u) | ((colour & 0xFFu) << 16);
}

void BlendRgba(Rgba& out, const Rgba& over, const Rgba& under) {
    const uint32_t alpha = over.alpha;
    Rgba result;
    result.red = BlendChannel(alpha, over.red, under.red);
    result.green = BlendChannel(alpha, over.green, under.green);
    result.blue = BlendChannel(alpha, over.blue, under.blue);
    result.alpha = 255;
    out = result;  // out may be one of the inputs
}

uint32_t BlendColour(uint32_t over, float opacity, uint32_t under) {
    const Rgba top = ColourToRgba(over, ScaledByte(opacity * 255.0f));
    const Rgba bottom = ColourToRgba(under, 255);
    Rgba out;
    BlendRgba(out, top, bottom);
    return RgbaToColour(out);
}

uint32_t ScaleRgb(uint32_t colour, float redFactor, float greenFactor, float blueFactor) {
    const Rgba pixel = ColourToRgba(colour, 255);
    Rgba out;
    out.red = ScaledByte(pixel.red * redFactor);
    out.green = ScaledByte(pixel.green * greenFactor);
    out.blue = ScaledByte(pixel.blue * blueFactor);
    return RgbaToColour(out);
}

}  // namespace shell::common
