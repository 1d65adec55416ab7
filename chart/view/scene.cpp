#include "chart/view/scene.h"

#include <utility>

using namespace chartkernel;

Scene::~Scene() {
    EndPaint();
    if (displayList) displayList->Clear();
}

QPainter* Scene::Prepare(int32_t left, int32_t top, int32_t right, int32_t bottom, const GeoPoint& c, uint32_t s,
                         double r, uint32_t density, const void* pal, int32_t count, bool* changed) {
    if (changed) *changed = true;
    try {
        if ((state & ~kStale) == kRefused) return nullptr;
        const int32_t w = right - left;
        const int32_t h = bottom - top;
        if (w <= 3 && h <= 3) return nullptr;
        if (w <= 0 || h <= 0) return nullptr;
        EndPaint();
        drawnRecord = nullptr;
        const bool matched = HasPicture() && Matches(left, top, right, bottom, c, s, r, density, pal, count);
        if (changed && matched) *changed = false;
        if (image.width() != w || image.height() != h) {
            image = QImage(w, h, QImage::Format_RGB32);
            if (image.isNull()) return nullptr;
        }
        if (!displayList && FAILED(CreateDisplayList(displayList.Put()))) displayList = nullptr;
        width = w;
        height = h;
        centre = c;
        scale = s;
        rotation = r;
        pixelDensity = density;
        palette = pal;
        databaseCount = count;
        state = kPrepared;
        painter = std::make_unique<QPainter>(&image);
        return painter.get();
    } catch (...) {
        return nullptr;
    }
}

void Scene::EndPaint() {
    if (painter) {
        if (painter->isActive()) painter->end();
        painter.reset();
    }
}

bool Scene::Matches(int32_t left, int32_t top, int32_t right, int32_t bottom, const GeoPoint& c, uint32_t s, double r,
                    uint32_t density, const void* pal, int32_t count) const {
    return HasPicture() && width == right - left && height == bottom - top && centre == c && scale == s &&
           rotation == r && pixelDensity == density && palette == pal && databaseCount == count &&
           (state & kStale) == 0;
}

void Scene::Swap(Scene& first, Scene& second) {
    std::swap(first.image, second.image);
    std::swap(first.painter, second.painter);
    std::swap(first.width, second.width);
    std::swap(first.height, second.height);
    std::swap(first.centre, second.centre);
    std::swap(first.scale, second.scale);
    std::swap(first.rotation, second.rotation);
    std::swap(first.pixelDensity, second.pixelDensity);
    std::swap(first.state, second.state);
    std::swap(first.displayList, second.displayList);
    std::swap(first.drawnRecord, second.drawnRecord);
    std::swap(first.drawnRect, second.drawnRect);
    std::swap(first.palette, second.palette);
    std::swap(first.databaseCount, second.databaseCount);
    first.state = kShown;
}
