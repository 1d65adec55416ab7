#include <gtest/gtest.h>

#include "weather/forecast_list.h"
#include "weather/request_estimate.h"
#include "weather/subscription_details.h"

TEST(RequestPage, StartRuleAndEstimatedSize) {
    weatherdl::WeatherSub_Product product;
    weatherdl::WeatherSub_Object wind;
    wind.id = 2;
    wind.weight = 2;
    wind.headerWeight = 1024;
    product.objects[2] = wind;
    weather::RequestChoice c;
    c.modelId = 1;
    c.areaSqDeg = 100;
    c.hasArea = true;
    c.periodDays = 5;
    c.timeStepHours = 3;
    c.checkedParams = {2, 7};  // 7 is not in the product
    c.displayScale = 2'000'000;
    EXPECT_TRUE(weather::StartEnabled(c));
    auto label = weather::EstimatedSize(c, &product);
    EXPECT_EQ(label.text, "Estimated Size: 9 kb");  // (100 * 2 * 40 + 1024) / 1024
    c.includeCyclones = true;
    EXPECT_EQ(weather::EstimatedSize(c, &product).text, "Estimated Size: 65 kb");
    c.displayScale = 100'000;
    EXPECT_FALSE(weather::StartEnabled(c));
    label = weather::EstimatedSize(c, &product);
    EXPECT_TRUE(label.warning);
    EXPECT_EQ(label.text, "Zoom out to a minimum of 1:500 000 to download weather data");
    c.modelId = weather::kCycloneModel;  // no area needed, at any scale
    EXPECT_TRUE(weather::StartEnabled(c));
    c.displayScale = 0;
    c.includeCyclones = false;
    EXPECT_EQ(weather::EstimatedSize(c, &product).text, "Estimated Size: 4501 kb");  // 57600 square degrees
    c.modelId = 1;
    c.checkedParams.clear();
    EXPECT_FALSE(weather::StartEnabled(c));
    EXPECT_FALSE(weather::EstimatedSize(c, &product).shown);
    c.checkedParams = {2};
    c.hasArea = false;
    EXPECT_FALSE(weather::StartEnabled(c));
    c.modelId = weather::kSubscriptionModel;
    EXPECT_EQ(weather::EstimatedSize(c, nullptr).text, "Estimated Size: 27 kb");
}

TEST(SubscriptionDetails, ProductsWithValidityAreaAndParameters) {
    EXPECT_EQ(weather::SubscriptionDetails(nullptr, 0, {}), std::vector<std::string>{"No subscription data has been loaded."});
    weatherdl::WeatherSub sub;
    sub.loaded = true;
    weatherdl::WeatherSub_Product gfs;
    gfs.name = "GFS";
    gfs.description = "Global model";
    gfs.validUntil = 100;
    gfs.coverageArea = 2500;
    gfs.coverageGuid = "{00000000-0000-0000-0000-000000000001}";
    gfs.periods = {3, 7, 1};
    gfs.timeSteps = {6, 3};
    gfs.objects[2] = {"Wind", "10 m wind", 1, 0, 2};
    gfs.objects[1] = {"Pressure", "Mean sea level", 1, 0, 1};
    weatherdl::WeatherSub_Product local = gfs;
    local.name = "Local";
    local.validUntil = 10;
    local.coverageGuid = "x";
    local.north = 62;
    local.south = -80;
    local.east = 180;
    local.west = 5;
    local.periods = {1};
    local.timeSteps = {1};
    local.objects.erase(2);
    sub.products[9] = gfs;
    sub.products[4] = local;
    sub.productOrder = {9, 4, 77};
    const auto lines = weather::SubscriptionDetails(&sub, 50, [](double d) { return "day " + std::to_string(int(d)); });
    const std::vector<std::string> want = {
        "GFS", "Global model", "Valid until day 100", "Subscription limited to 2500 sq. degrees", "Area: Worldwide",
        "Forecast period up to 7 days with 3 hours resolution", "Available Parameters:",
        "    - Pressure  (Mean sea level)", "    - Wind  (10 m wind)", "",
        "Local", "Global model", "Expired day 10", "Subscription limited to 2500 sq. degrees",
        "Area: North: " + weather::LatitudeText(62) + " West: " + weather::LongitudeText(5),
        "Forecast period up to 1 day with 1 hour resolution", "Available Parameters:", "    - Pressure  (Mean sea level)", ""};
    EXPECT_EQ(lines, want);
}
