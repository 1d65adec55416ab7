#pragma once

// The text of the weather window's subscription details page: each
// product of the subscription with its validity, largest area, coverage,
// longest period and finest step, and its parameters.

#include <functional>
#include <string>
#include <vector>

#include "weather/download/weather_subscription.h"

namespace weather {

// Null or not loaded: "No subscription data has been loaded.". `longDate`
// writes a date-time in the long date format.
std::vector<std::string> SubscriptionDetails(const weatherdl::WeatherSub* subscription, double now,
                                             const std::function<std::string(double)>& longDate);

}  // namespace weather
