#pragma once

// The overlay tests' chart window and picture checks.

#include <cmath>

#include "overlay/plain_viewport.h"

namespace overlay::test {

using FakeView = PlainViewport;

// A white work bitmap of the view's size.
inline QImage WhiteBitmap(const FakeView& view) {
    QImage image(view.Width(), view.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Pixels of the colour within r pixels of (x, y).
inline int ColourNear(const QImage& image, int x, int y, int r, QRgb colour) {
    int n = 0;
    for (int yy = y - r; yy <= y + r; ++yy)
        for (int xx = x - r; xx <= x + r; ++xx)
            if (xx >= 0 && yy >= 0 && xx < image.width() && yy < image.height() &&
                (image.pixel(xx, yy) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

// Pixels that are not white within r pixels of (x, y) (antialiased text).
inline int InkNear(const QImage& image, int x, int y, int r) {
    return (2 * r + 1) * (2 * r + 1) - ColourNear(image, x, y, r, qRgb(255, 255, 255));
}

// Where the tests leave their pictures: $PELVO_TEST_PNG_DIR or the temp folder.
inline QString PicturePath(const char* name) {
    QString dir = qEnvironmentVariable("PELVO_TEST_PNG_DIR");
    if (dir.isEmpty()) dir = QStringLiteral("/tmp");
    return dir + "/" + name;
}

}  // namespace overlay::test
