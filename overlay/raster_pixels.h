#pragma once

// Thin solid lines and circles written straight into the work bitmap's
// pixels. The overlay draws up to 2000 small target symbols every cycle;
// through the painter each costs a pen set-up and a stroke, while the
// pixels themselves are a few dozen writes. Used only where the painter
// would give the same pixels: aliased, opaque, untransformed, unclipped,
// composed over a 32-bit picture.

#include <QImage>
#include <QPainter>

namespace overlay {

// The pixels of a 32-bit picture.
struct Pixels {
    uchar* bits = nullptr;
    qsizetype stride = 0;  // bytes per line
    int width = 0, height = 0;
    explicit operator bool() const { return bits != nullptr; }
};

// The painter's picture when its pixels may be written directly, else empty.
Pixels DirectPixels(QPainter& p);

// One-pixel line from (x1, y1) to (x2, y2), both ends included; pixels off the picture are skipped.
void PixelLine(const Pixels& image, int x1, int y1, int x2, int y2, QRgb colour);
// One-pixel circle of radius r around (cx, cy) (midpoint method).
void PixelCircle(const Pixels& image, int cx, int cy, int r, QRgb colour);

}  // namespace overlay
