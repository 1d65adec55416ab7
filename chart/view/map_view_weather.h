#pragma once

// The weather manager as the main chart view's query building sees it, and
// the query of its weather database. A drawing pass of the main view at a
// small scale (1:500 000 and smaller) adds the weather query to its queries;
// the pass then draws the layer from that query at the query's stage of the
// play. Forecast grids are no chart data at harbour scales, so there the
// layer is not drawn.
//
// Threads: the calls come from the view's drawing thread, while the view's
// weather lock is held (MapView::SetWeather waits for them).

#include <memory>

#include "platform/chartkernel/geo_database.h"

class QPainter;

namespace chart::view {

class MapView;

// The layer is added at display scales of at least this denominator.
inline constexpr uint32_t kWeatherLayerMinScale = 500000;

// The draw-parameter list one pass takes: the view only hands it from the
// manager to the query.
using MapViewWeatherParams = std::shared_ptr<const void>;

class MapViewWeather {
public:
    virtual ~MapViewWeather() = default;
    // A forecast is loaded and the overlay is on.
    virtual bool IsShown() const = 0;
    // Set while the layer is to stay off (a load is running).
    virtual bool IsLayerDisabled() const = 0;
    // The weather data made ready for the identifier; E_FAIL when there are none.
    virtual chartkernel::HRESULT PrepareLayer(const chartkernel::GUID& id) = 0;
    // The weather database (a counted reference), or null.
    virtual chartkernel::ComPtr<chartkernel::IGeoDatabase> GetWeatherInterface() = 0;
    virtual chartkernel::HRESULT BuildDrawParams() = 0;
    virtual MapViewWeatherParams GetDrawParams() const = 0;
};

// What a query of the weather database answers besides IGeoDatabaseQuery:
// it takes the draw parameters before it runs and, once run, draws itself
// at its stage of the play.
class IMapViewLayerQuery : public chartkernel::IUnknown {
public:
    static constexpr chartkernel::GUID kIID{0x5D0C2E71, 0x6B3A, 0x4F0E, {0x9C, 0x41, 0x27, 0xA8, 0x13, 0x5E, 0x60, 0xB4}};
    virtual chartkernel::HRESULT SetDrawParams(const MapViewWeatherParams& params) = 0;
    virtual void DrawStage(MapView& view, QPainter& dc, int32_t stage) = 0;

protected:
    ~IMapViewLayerQuery() = default;
};

}  // namespace chart::view
