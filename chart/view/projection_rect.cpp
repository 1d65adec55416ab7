#include "chart/view/projection_rect.h"

#include <algorithm>
#include <cmath>

namespace chart::view {

using namespace chartkernel;

bool NarrowToProjection(const GeoCanvas& canvas, ClientRect* rect) {
    PlaneRect world;
    if (!canvas.projection || FAILED(canvas.projection->GetRect(&world))) return true;
    PlaneRect device = world;
    if (canvas.viewport && FAILED(canvas.viewport->PlaneRectToDevice(&world, &device))) return true;
    if (!std::isfinite(device.left) || !std::isfinite(device.right) || !std::isfinite(device.top) ||
        !std::isfinite(device.bottom))
        return true;
    const double left = std::max<double>(std::min(rect->left, rect->right), std::min(device.left, device.right));
    const double right = std::min<double>(std::max(rect->left, rect->right), std::max(device.left, device.right));
    const double low = std::max<double>(std::min(rect->top, rect->bottom), std::min(device.top, device.bottom));
    const double high = std::min<double>(std::max(rect->top, rect->bottom), std::max(device.top, device.bottom));
    if (!(left < right) || !(low < high)) return false;
    // Whole logical units, never beyond the rectangle we were given.
    *rect = ClientRect{static_cast<int32_t>(std::ceil(left)), static_cast<int32_t>(std::ceil(low)),
                       static_cast<int32_t>(std::floor(right)), static_cast<int32_t>(std::floor(high))};
    return rect->left < rect->right && rect->top < rect->bottom;
}

}  // namespace chart::view
