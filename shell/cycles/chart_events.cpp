#include "shell/cycles/chart_events.h"

namespace cycles {

namespace {

constexpr int32_t kDrawn = 1;
constexpr int32_t kSplashText = 1;
constexpr int32_t kManagerBasesChanged = 4;
constexpr int32_t kOwnShipDangers = 4;
constexpr int32_t kRouteDangers = 5;
constexpr int32_t kViewBasesChanged = 6;

}  // namespace

int32_t ChartEvents::ChartManagerEvent(int32_t event, int32_t, int32_t, int32_t, const char* text) {
    if (event == kSplashText && splashText) splashText(text ? text : "");
    if (event == kManagerBasesChanged) requests_.chartSetListDirty.Set();
    return 0;
}

int32_t ChartEvents::MainViewEvent(int32_t event, int32_t value, int32_t, int32_t, const char*) {
    if (event == kDrawn) {
        if (value != 1)
            // 0 would read as no request: another drawing of kind 0 is kept as 0xFF.
            requests_.mainViewOtherDraw.store(value == 0 ? uint8_t{0xFF} : static_cast<uint8_t>(value),
                                              std::memory_order_release);
        else if (chartReady_.exchange(true, std::memory_order_acq_rel))
            requests_.mainViewDrawn.Set();
    }
    if (event == kRouteDangers) routeDangerResults.Set();
    if (event == kViewBasesChanged) requests_.chartSetListDirty.Set();
    redrawSeconds.store(-1, std::memory_order_relaxed);
    return 0;
}

int32_t ChartEvents::MiniViewEvent(int32_t event, int32_t value, int32_t value2, int32_t, const char*) {
    if (!ChartReady()) return 0;
    if (event == kDrawn) requests_.miniViewDrawn.Set();
    if (event == kOwnShipDangers) {
        requests_.ownShipDangerCounts[0].store(value, std::memory_order_relaxed);
        requests_.ownShipDangerCounts[1].store(value2, std::memory_order_relaxed);
        requests_.ownShipDangerReady.Set();  // release: the counts go first
    }
    return 0;
}

}  // namespace cycles
