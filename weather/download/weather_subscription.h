#pragma once

// What this vessel may order from the weather data centre: the subscribed
// products (forecast models) with their area, parameters, time steps and
// periods, as the data centre delivered them in the saved-subscription
// document "Subscription/Subscription.xml" of the weather folder.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace weatherdl {

// One weather parameter of a product; also the parameter entry of a
// received model's information.
struct WeatherSub_Object {
    std::string name;
    std::string description;
    double weight = 0.0;        // bytes per square degree and forecast step
    double headerWeight = 0.0;  // bytes once per requested parameter
    int32_t id = 0;

    bool operator==(const WeatherSub_Object&) const = default;
};

struct WeatherSub_Product {
    std::string name;
    std::string description;
    double validUntil = 1.0;  // date-time
    int32_t id = 0;
    std::string coverageName;
    double coverageArea = 0.0;  // the largest area a request may cover, square degrees
    std::string coverageGuid;
    double north = 0.0;
    double south = 0.0;
    double west = 0.0;
    double east = 0.0;
    double width = 0.0;
    double height = 0.0;
    int32_t historyDays = 0;
    std::map<int32_t, WeatherSub_Object> objects;
    std::vector<int32_t> timeSteps;  // hours, in document order
    std::vector<int32_t> periods;    // days, in document order
};

struct WeatherSub {
    std::map<int32_t, WeatherSub_Product> products;
    // The order in which products are listed to the user.
    std::vector<int32_t> productOrder;
    // True only while the model holds a completely loaded document.
    bool loaded = false;
};

// Object ids that never reach a product's parameters.
inline constexpr int32_t kHiddenObjectA = 16;
inline constexpr int32_t kHiddenObjectB = 17;

// False when the file is missing (model untouched), unreadable (previous
// content kept, not loaded) or no saved subscription (empty, not loaded).
bool LoadSubscriptionFile(WeatherSub* subscription, const std::string& path);

}  // namespace weatherdl
