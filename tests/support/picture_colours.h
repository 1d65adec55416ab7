#pragma once

// Colour counts on a grabbed picture of a window.

#include <QColor>
#include <QImage>
#include <QPoint>

namespace testsupport {

// Pixels of the colour (alpha ignored) within r pixels of `at`.
inline int ColourNear(const QImage& image, QPoint at, int r, QColor colour) {
    int n = 0;
    for (int y = at.y() - r; y <= at.y() + r; ++y)
        for (int x = at.x() - r; x <= at.x() + r; ++x)
            if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF)) ++n;
    return n;
}

}  // namespace testsupport
