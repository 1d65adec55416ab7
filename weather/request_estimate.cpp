#include "weather/request_estimate.h"

#include <cstdio>

namespace weather {

namespace {

bool ZoomedIn(const RequestChoice& c) { return c.displayScale > 0 && c.displayScale < kMinimumOrderScale; }

}  // namespace

bool StartEnabled(const RequestChoice& c) {
    if (c.modelId == kCycloneModel || c.modelId == kSubscriptionModel) return true;
    if (!c.hasArea || c.checkedParams.empty()) return false;
    return !ZoomedIn(c);
}

SizeLabel EstimatedSize(const RequestChoice& c, const weatherdl::WeatherSub_Product* product) {
    if (c.modelId == kSubscriptionModel) return {true, false, "Estimated Size: 27 kb"};
    if (ZoomedIn(c)) return {true, true, "Zoom out to a minimum of 1:500 000 to download weather data"};
    double area = c.areaSqDeg;
    if (c.modelId == kCycloneModel) area = 57600.0;
    if (area == 0.0 || !product || c.timeStepHours <= 0) return {};
    const double steps = c.periodDays * (24.0 / c.timeStepHours);
    double bytes = 0;
    for (int32_t id : c.checkedParams) {
        auto it = product->objects.find(id);
        if (it != product->objects.end()) bytes += area * it->second.weight * steps + it->second.headerWeight;
    }
    double kb = bytes / 1024.0 + (c.includeCyclones ? 56.0 : 0.0);
    if (kb == 0) return {};
    char text[64];
    std::snprintf(text, sizeof text, "Estimated Size: %.0f kb", kb);
    return {true, false, text};
}

}  // namespace weather
