#include "chart/view/map_view_state.h"

#include <utility>

namespace chart::view {

ViewPosition MapViewState::Position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

ViewSnapshot MapViewState::Snapshot() const {
    std::lock_guard lock(mutex_);
    ViewSnapshot s;
    s.init = position_.init;
    s.rotation = position_.rotation;
    s.palette = palette_;
    s.databaseCount = static_cast<int32_t>(databaseCount_);
    return s;
}

chart::manager::SceneParameters ViewSnapshot::Parameters() const {
    chart::manager::SceneParameters p;
    p.centreX = init.centreLon;
    p.centreY = init.centreLat;
    p.scale = static_cast<int32_t>(init.scale);
    p.rotation = rotation;
    p.pixelDensity = init.pixelsPerMetreX;
    p.palette = palette;
    p.databaseCount = databaseCount;
    return p;
}

chartkernel::PaletteHandle MapViewState::Palette() const {
    std::lock_guard lock(mutex_);
    return palette_;
}

int32_t MapViewState::PaletteScheme() const {
    std::lock_guard lock(mutex_);
    return paletteScheme_;
}

int32_t MapViewState::KernelPalette() const {
    std::lock_guard lock(mutex_);
    return kernelPalette_;
}

void MapViewState::SetPalette(chartkernel::PaletteHandle palette, int32_t scheme) {
    std::lock_guard lock(mutex_);
    palette_ = std::move(palette);
    paletteScheme_ = scheme;
    if (scheme == 0)
        kernelPalette_ = 0;
    else if (scheme == 1 || scheme == 3)
        kernelPalette_ = 3;
    else if (scheme == 2 || scheme == 4)
        kernelPalette_ = 4;
}

int32_t MapViewState::DisplayCategory() const {
    std::lock_guard lock(mutex_);
    return displayCategory_;
}

void MapViewState::SetDisplayCategory(int32_t category) {
    std::lock_guard lock(mutex_);
    displayCategory_ = category;
}

size_t MapViewState::DatabaseCount() const {
    std::lock_guard lock(mutex_);
    return databaseCount_;
}

void MapViewState::SetDatabaseCount(size_t count) {
    std::lock_guard lock(mutex_);
    databaseCount_ = count;
}

OwnShipState MapViewState::OwnShip() const {
    std::lock_guard lock(mutex_);
    return ownShip_;
}

}  // namespace chart::view
