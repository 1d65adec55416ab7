#pragma once

// The weather layer on the main chart view: at one stage of each drawing
// pass (after the chart's area fills, before its lines and symbols) it
// draws the manager's published layer snapshot with the pass's own
// projection, so a pass never mixes two forecasts or two positions. It is
// one of the view's overlay hooks, beside the others.
//
// Threads: OnDrawStage runs on the view's drawing thread and reads only the
// manager's LayerSnapshot (locked there) and this object's atomics.

#include <atomic>
#include <memory>
#include <mutex>

#include "chart/view/map_view_renderer.h"
#include "platform/weatherservice/weather_layer.h"

namespace weather {

class WeatherManager2;

class WeatherChartLayer final : public chart::view::MapViewOverlayHooks {
public:
    // The stage of the chart's display priority 3.
    static constexpr int32_t kStage = 3 * 1000 + 100;

    explicit WeatherChartLayer(const WeatherManager2& manager) : manager_(manager) {}

    void SetScheme(weatherservice::LayerScheme scheme) { scheme_ = scheme; }
    void OnDrawStage(chart::view::MapView& view, QPainter& dc, int32_t stage) override;

    // What the last pass drew (for tests and the bench).
    weatherservice::LayerStats LastStats() const;
    uint64_t Passes() const { return passes_.load(); }

private:
    const WeatherManager2& manager_;
    std::atomic<weatherservice::LayerScheme> scheme_{weatherservice::LayerScheme::Day};
    std::atomic<uint64_t> passes_{0};
    mutable std::mutex statsMutex_;
    weatherservice::LayerStats stats_;
};

}  // namespace weather
