#include "weather/subscription_details.h"

#include <algorithm>
#include <cstdio>

#include "weather/forecast_list.h"

namespace weather {

namespace {

constexpr const char* kWorldwide = "{00000000-0000-0000-0000-000000000001}";

std::string Printf(const char* format, double value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::vector<std::string> SubscriptionDetails(const weatherdl::WeatherSub* subscription, double now,
                                             const std::function<std::string(double)>& longDate) {
    if (!subscription || !subscription->loaded) return {"No subscription data has been loaded."};
    std::vector<std::string> lines;
    for (int32_t id : subscription->productOrder) {
        auto it = subscription->products.find(id);
        if (it == subscription->products.end()) continue;
        const weatherdl::WeatherSub_Product& p = it->second;
        lines.push_back(p.name);
        lines.push_back(p.description);
        const std::string date = longDate ? longDate(p.validUntil) : std::string();
        lines.push_back((p.validUntil >= now ? "Valid until " : "Expired ") + date);
        lines.push_back(Printf("Subscription limited to %.0f sq. degrees", p.coverageArea));
        if (p.coverageGuid == kWorldwide) {
            lines.push_back("Area: Worldwide");
        } else {
            std::string area = "Area:";
            if (p.north != 80) area += " North: " + LatitudeText(p.north);
            if (p.south != -80) area += " South: " + LatitudeText(p.south);
            if (p.east != 180) area += " East: " + LongitudeText(p.east);
            if (p.west != -180) area += " West: " + LongitudeText(p.west);
            lines.push_back(area);
        }
        int period = 0, step = 24;
        for (int32_t d : p.periods) period = std::max(period, d);
        for (int32_t h : p.timeSteps) step = std::min(step, h);
        char text[160];
        std::snprintf(text, sizeof text, "Forecast period up to %d %s with %d %s resolution", period,
                      period == 1 ? "day" : "days", step, step == 1 ? "hour" : "hours");
        lines.push_back(text);
        lines.push_back("Available Parameters:");
        for (const auto& [objectId, object] : p.objects) lines.push_back("    - " + object.name + "  (" + object.description + ")");
        lines.push_back("");
    }
    return lines;
}

}  // namespace weather
