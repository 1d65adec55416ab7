#pragma once

// The chart manager's and the chart views' event callbacks. They run on the
// thread that raises the event (a view's drawing thread or danger worker,
// or the main thread), so they only set requests and counts, which the
// main cycle and the one-second cycle act on; the danger counts are
// published before their request.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "shell/cycles/cycle_requests.h"

namespace cycles {

class ChartEvents {
public:
    explicit ChartEvents(CycleRequests& requests) : requests_(requests) {}

    // Progress texts for the splash (main thread).
    std::function<void(std::string_view)> splashText;

    // Where the events come from: the program marks each source it handed
    // the matching callback to.
    enum class Source { kChartManager, kMainView, kMiniView };
    void MarkConnected(Source source) { connected_[static_cast<int>(source)] = true; }
    // The wiring report's view: the splash hook and each source, whether set.
    template <class Visit>
    void ForEachHook(Visit&& visit) const {
        visit("splashText", static_cast<bool>(splashText));
        visit("chartManagerEvent", connected_[0]);
        visit("mainViewEvent", connected_[1]);
        visit("miniViewEvent", connected_[2]);
    }

    int32_t ChartManagerEvent(int32_t event, int32_t value, int32_t value2, int32_t value3, const char* text);
    int32_t MainViewEvent(int32_t event, int32_t value, int32_t value2, int32_t value3, const char* text);
    int32_t MiniViewEvent(int32_t event, int32_t value, int32_t value2, int32_t value3, const char* text);

    // The main chart has been drawn once since start-up.
    bool ChartReady() const { return chartReady_.load(std::memory_order_acquire); }
    // Route danger results changed; taken by the one-second cycle.
    Request routeDangerResults;
    // Seconds since a chart redraw began; -1 none. Every main-view event ends it.
    std::atomic<int32_t> redrawSeconds{-1};

private:
    CycleRequests& requests_;
    std::atomic<bool> chartReady_{false};
    bool connected_[3] = {false, false, false};
};

}  // namespace cycles
