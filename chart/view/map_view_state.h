#pragma once

// What a chart view shows, as the main thread sets it and the drawing
// thread, the danger workers and the searches read it: position, scale and
// rotation, the palette, the display category, the number of databases a
// scene is made for and the own ship. One lock (the view's state lock)
// guards all of it; readers take copies, writers change it in one step.

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "chart/manager/view_scene.h"
#include "platform/chartkernel/render/mercator.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/geodesy/geodesy.h"

namespace chart::view {

struct ViewPosition {
    TGeoProjectionInit init;  // whole-number scale, centre, pixel density, projection parameters
    double scale = 0;         // the scale as asked for; init.scale is its whole part
    double rotation = 0;      // degrees
    uint32_t dataScale = 0;   // 0: the display scale picks the data
    GeoPoint anchor{};        // the centre at the last change of scale
};

struct OwnShipState {
    bool set = false;
    GeoPoint position{};
    double course = 0;  // kept while the ship is (almost) still
    double speed = 0;
    bool picksChart = false;  // the chart under the ship picks the query scale
    double bearing = 0;       // from the view centre, degrees (main view)
};

// What a scene must match to be shown, read in one piece.
struct ViewSnapshot {
    TGeoProjectionInit init;
    double rotation = 0;
    chartkernel::PaletteHandle palette;
    int32_t databaseCount = 0;
    chart::manager::SceneParameters Parameters() const;
};

class MapViewState {
public:
    ViewPosition Position() const;
    // Runs change(ViewPosition&) under the state lock and returns its result.
    template <class F>
    decltype(auto) ChangePosition(F&& change) {
        std::lock_guard lock(mutex_);
        return change(position_);
    }
    ViewSnapshot Snapshot() const;

    chartkernel::PaletteHandle Palette() const;
    // 0 day, 1 dusk, 2 night, 3 and 4 the kernel's dusk and night.
    int32_t PaletteScheme() const;
    // The kernel's palette number of the scheme (0, 3 or 4).
    int32_t KernelPalette() const;
    // A scheme above 4 keeps the kernel palette number it had.
    void SetPalette(chartkernel::PaletteHandle palette, int32_t scheme);

    // 0 base, 1 standard, 2 other; -1 for a viewing-group tree of its own.
    int32_t DisplayCategory() const;
    void SetDisplayCategory(int32_t category);

    size_t DatabaseCount() const;
    void SetDatabaseCount(size_t count);

    OwnShipState OwnShip() const;
    template <class F>
    decltype(auto) ChangeOwnShip(F&& change) {
        std::lock_guard lock(mutex_);
        return change(ownShip_);
    }

private:
    mutable std::mutex mutex_;
    ViewPosition position_;
    chartkernel::PaletteHandle palette_;
    int32_t paletteScheme_ = 0;
    int32_t kernelPalette_ = 0;
    int32_t displayCategory_ = 2;
    size_t databaseCount_ = 0;
    OwnShipState ownShip_;
};

}  // namespace chart::view
