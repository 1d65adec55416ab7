#include "chartinstall/loader_window_size.h"

#include <algorithm>

namespace chartinstall {

void LoaderWindowSize::Constrain(int* width, int* height) const {
    if (inResize_ || !width || !height) return;
    *width = kWidth;
    if (fixedHeight_ == 0)
        *height = std::max(*height, currentHeight_);
    else if (*height != fixedHeight_)
        *height = currentHeight_;
}

void LoaderWindowSize::EndProgramSizing(int height) {
    currentHeight_ = height;
    inResize_ = false;
}

}  // namespace chartinstall
