#pragma once

// The weather layer on the main chart view: the weather manager as the
// view's query building sees it, its weather database and that database's
// query. A drawing pass of the main view at a small scale asks for the
// query; it takes the manager's published layer snapshot when it runs and,
// at one stage of the play (after the chart's area fills, before its lines
// and symbols), draws it with the pass's own projection, so a pass never
// mixes two forecasts or two positions.
//
// Threads: the view calls in on its drawing thread; the manager is read
// there only through IsShown, IsLayerDisabled and LayerSnapshot, which are
// safe off the main thread.

#include <atomic>
#include <memory>
#include <mutex>

#include "chart/view/map_view_weather.h"
#include "platform/weatherservice/weather_layer.h"

namespace weather {

class WeatherManager2;

class WeatherChartLayer final : public chart::view::MapViewWeather {
public:
    // The stage of the chart's display priority 3.
    static constexpr int32_t kStage = 3 * 1000 + 100;

    explicit WeatherChartLayer(const WeatherManager2& manager);

    void SetScheme(weatherservice::LayerScheme scheme) { shared_->scheme = scheme; }

    bool IsShown() const override;
    bool IsLayerDisabled() const override;
    chartkernel::HRESULT PrepareLayer(const chartkernel::GUID& id) override;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> GetWeatherInterface() override;
    // The list is built on the main thread at each change and published
    // with the snapshot; a pass takes the latest.
    chartkernel::HRESULT BuildDrawParams() override { return 0; }
    chart::view::MapViewWeatherParams GetDrawParams() const override;

    // What the last pass drew (for tests and the bench).
    weatherservice::LayerStats LastStats() const;
    uint64_t Passes() const { return shared_->passes.load(); }

    // What the layer, its database and their queries share.
    struct Shared {
        std::atomic<weatherservice::LayerScheme> scheme{weatherservice::LayerScheme::Day};
        std::atomic<uint64_t> passes{0};
        std::mutex statsMutex;
        weatherservice::LayerStats stats;
    };

private:
    const WeatherManager2& manager_;
    std::shared_ptr<Shared> shared_;
    chartkernel::ComPtr<chartkernel::IGeoDatabase> database_;
};

}  // namespace weather
