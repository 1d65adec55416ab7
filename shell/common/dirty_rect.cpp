#include "shell/common/dirty_rect.h"

#include <algorithm>
#include <limits>

namespace shell::common {

int32_t dirtyLeft = 0;
int32_t dirtyTop = 0;
int32_t dirtyRight = 0;
int32_t dirtyBottom = 0;
bool dirtyRectValid = false;

namespace {
int32_t dirtyScreenWidth = std::numeric_limits<int32_t>::max();
int32_t dirtyScreenHeight = std::numeric_limits<int32_t>::max();
}  // namespace

void SetDirtyRectScreenSize(int32_t width, int32_t height) {
    dirtyScreenWidth = width;
    dirtyScreenHeight = height;
}

void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!dirtyRectValid) {
        dirtyRectValid = true;
        dirtyLeft = left;
        dirtyTop = top;
        dirtyRight = right;
        dirtyBottom = bottom;
        return;
    }
    dirtyLeft = std::max<int32_t>(0, std::min(dirtyLeft, left));
    dirtyTop = std::max<int32_t>(0, std::min(dirtyTop, top));
    dirtyRight = std::min(dirtyScreenWidth, std::max(dirtyRight, right));
    dirtyBottom = std::min(dirtyScreenHeight, std::max(dirtyBottom, bottom));
}

}  // namespace shell::common
