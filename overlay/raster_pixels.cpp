#include "overlay/raster_pixels.h"

#include <cstdlib>

#include "userobjects/raster_lines.h"

namespace overlay {

Pixels DirectPixels(QPainter& p) {
    if (!userobjects::PlainRaster(p)) return {};
    auto* image = static_cast<QImage*>(p.device());
    return Pixels{image->bits(), image->bytesPerLine(), image->width(), image->height()};
}

namespace {

inline void Put(const Pixels& image, int x, int y, QRgb colour) {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(image.width) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(image.height))
        return;
    reinterpret_cast<QRgb*>(image.bits + y * image.stride)[x] = colour;
}

}  // namespace

void PixelLine(const Pixels& image, int x1, int y1, int x2, int y2, QRgb colour) {
    colour |= 0xFF000000u;
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // A line far off the picture is not walked pixel by pixel.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= image.width && x2 >= image.width) ||
        (y1 >= image.height && y2 >= image.height))
        return;
    if (dx > 8 * (image.width + image.height) || -dy > 8 * (image.width + image.height)) return;
    int err = dx + dy;
    for (;;) {
        Put(image, x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void PixelCircle(const Pixels& image, int cx, int cy, int r, QRgb colour) {
    if (r < 0) return;
    if (cx + r < 0 || cy + r < 0 || cx - r >= image.width || cy - r >= image.height) return;
    colour |= 0xFF000000u;
    int i = 0, j = r, d = 1 - r;
    while (j >= i) {
        Put(image, cx + i, cy + j, colour);
        Put(image, cx - i, cy + j, colour);
        Put(image, cx + i, cy - j, colour);
        Put(image, cx - i, cy - j, colour);
        Put(image, cx + j, cy + i, colour);
        Put(image, cx - j, cy + i, colour);
        Put(image, cx + j, cy - i, colour);
        Put(image, cx - j, cy - i, colour);
        if (d < 0) {
            d += 2 * i + 3;
        } else {
            d += 2 * i + 5 - 2 * j;
            --j;
        }
        ++i;
    }
}

}  // namespace overlay
