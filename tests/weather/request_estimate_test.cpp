#include <gtest/gtest.h>

#include "weather/request_estimate.h"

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
