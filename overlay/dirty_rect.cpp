#include "overlay/dirty_rect.h"

#include <algorithm>

namespace overlay {

void DirtyRect::Add(int left, int top, int right, int bottom) {
    if (!set_) {
        set_ = true;
        rect_ = PixelRect{left, top, right, bottom};
        return;
    }
    rect_.left = std::max(0, std::min(rect_.left, left));
    rect_.top = std::max(0, std::min(rect_.top, top));
    rect_.right = std::min(width_, std::max(rect_.right, right));
    rect_.bottom = std::min(height_, std::max(rect_.bottom, bottom));
}

}  // namespace overlay
