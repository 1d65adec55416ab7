#include "display/picture_size.h"

#include <cmath>

namespace display {

namespace {
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

PictureWindowSize PictureSizeFor(int w, int h) {
    const float ratio = h > 0 && w > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    return {Round(ratio * 500.0 + 12), 537};
}

PictureWindowSize PictureZoomIn(PictureWindowSize window, int imageWidth, int imageHeight) {
    if (window.height > 900) return window;
    return {Round(imageWidth * 1.2 + 12), Round(imageHeight * 1.2 + 37)};
}

PictureWindowSize PictureZoomOut(PictureWindowSize window, int imageWidth, int imageHeight) {
    if (window.height < 200) return window;
    return {Round(imageWidth * 5.0 / 6.0 + 12), Round(imageHeight * 5.0 / 6.0 + 37)};
}

}  // namespace display
