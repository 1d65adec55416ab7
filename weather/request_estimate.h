#pragma once

// The request page's rules apart from its controls: when "Start" serves and
// what the size label says (the estimated download size, or why there is
// none).

#include <cstdint>
#include <string>
#include <vector>

#include "weather/download/weather_subscription.h"

namespace weather {

inline constexpr int32_t kSubscriptionModel = -99;
inline constexpr int32_t kCycloneModel = 10;
// Below this display scale (1:500 000) no forecast is ordered.
inline constexpr double kMinimumOrderScale = 500000.0;

struct RequestChoice {
    int32_t modelId = 0;
    double areaSqDeg = 0.0;
    bool hasArea = false;
    int periodDays = 0;
    int timeStepHours = 0;
    std::vector<int32_t> checkedParams;
    bool includeCyclones = false;
    double displayScale = 0.0;  // of the main chart view; 0 without one
};

bool StartEnabled(const RequestChoice& choice);

struct SizeLabel {
    bool shown = false;
    bool warning = false;
    std::string text;
};

// product: the chosen model's, null when it is not in the subscription.
SizeLabel EstimatedSize(const RequestChoice& choice, const weatherdl::WeatherSub_Product* product);

}  // namespace weather
