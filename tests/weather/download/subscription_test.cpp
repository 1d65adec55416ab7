#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "platform/win/text_files.h"
#include "weather/download/weather_subscription.h"
#include "weather_test_support.h"

using testsupport::TempDir;
using weatherdl::LoadSubscriptionFile;
using weatherdl::WeatherSub;
using weathertest::KernelVersion;

namespace {

std::string Product(int id, const std::string& name, const std::string& coverage, const std::string& objects,
                    const std::string& valid = "45000.5") {
    return "<Product Description=\"" + name + " model\" Name=\"" + name + "\" Scheduled=\"1\" Valid=\"" + valid +
           "\" id=\"" + std::to_string(id) + "\" history_days=\"4\">" + coverage + objects +
           "<TimeStep Value=\"6\"/><TimeStep Value=\"3\"/><TimeStep Value=\"6\"/><Period Value=\"2\"/></Product>";
}

std::string Coverage(const std::string& bounds) {
    return "<Coverage Area=\"250.0\" Name=\"Demo\" " + bounds + " width=\"10.0\" height=\"5.0\"/>";
}

std::string Object(int id, const std::string& name) {
    return "<Object Description=\"" + name + " field\" HeaderWeight=\"100.0\" Name=\"" + name +
           "\" Weight=\"2.5\" id=\"" + std::to_string(id) + "\"/>";
}

std::string Document(const std::string& products) {
    return "<?xml version=\"1.0\"?><Saved_Weather_Download_Subscription><Weather_Subscription>" + products +
           "</Weather_Subscription></Saved_Weather_Download_Subscription>";
}

}  // namespace

TEST(Subscription, ProductsAreFiledByIdAndListedInTheDataCentresOrder) {
    KernelVersion v(405);
    TempDir dir;
    const std::string objects = Object(2, "Wind") + Object(16, "Header") + Object(1, "Pressure") + Object(2, "Wind2");
    const std::string path = dir.file("Subscription.xml").string();
    ASSERT_TRUE(win::WriteUtf16File(
        path, Document(Product(20, "A", Coverage("North=\"0\" South=\"0\" East=\"0\" West=\"0\""), objects) +
                       Product(2, "B", Coverage("North=\"50\" South=\"0\""), Object(17, "R")) +
                       Product(10, "C", Coverage(""), objects) + Product(9, "D", Coverage(""), objects) +
                       Product(3, "E1", Coverage(""), objects) + Product(3, "E2", Coverage(""), objects) +
                       Product(15, "F", Coverage(""), objects, "99999999.0"))));
    WeatherSub sub;
    ASSERT_TRUE(LoadSubscriptionFile(&sub, path));
    EXPECT_TRUE(sub.loaded);
    EXPECT_EQ(sub.productOrder, (std::vector<int32_t>{9, 10, 2, 3, 20}));  // 15 has no valid date
    const auto& a = sub.products.at(20);
    EXPECT_EQ(a.north, 80.0);
    EXPECT_EQ(a.south, -80.0);
    EXPECT_EQ(a.east, 180.0);
    EXPECT_EQ(a.west, -180.0);
    EXPECT_EQ(a.width, 10.0);
    EXPECT_EQ(a.historyDays, 4);
    EXPECT_EQ(a.timeSteps, (std::vector<int32_t>{6, 3, 6}));
    ASSERT_EQ(a.objects.size(), 2u);  // 16 left out, the later 2 wins
    EXPECT_EQ(a.objects.at(2).name, "Wind2");
    EXPECT_DOUBLE_EQ(a.validUntil, 45000.5);
    const auto& b = sub.products.at(2);
    EXPECT_EQ(b.north, 50.0);
    EXPECT_EQ(b.south, 0.0);
    EXPECT_TRUE(b.objects.empty());
    EXPECT_EQ(sub.products.at(3).name, "E2");
}

TEST(Subscription, TheFirstGenerationLeavesTheSizesOut) {
    KernelVersion v(404);
    TempDir dir;
    const std::string path = dir.file("Subscription.xml").string();
    ASSERT_TRUE(win::WriteUtf16File(path, Document(Product(1, "A", Coverage(""), Object(1, "P")))));
    WeatherSub sub;
    ASSERT_TRUE(LoadSubscriptionFile(&sub, path));
    EXPECT_EQ(sub.products.at(1).width, 0.0);
    EXPECT_EQ(sub.products.at(1).historyDays, 0);
}

TEST(Subscription, DamagedAndMissingFilesLeaveWhatTheySay) {
    KernelVersion v(405);
    TempDir dir;
    const std::string good = dir.file("good.xml").string();
    ASSERT_TRUE(win::WriteUtf16File(good, Document(Product(1, "A", Coverage(""), Object(1, "P")))));
    WeatherSub sub;
    ASSERT_TRUE(LoadSubscriptionFile(&sub, good));

    EXPECT_FALSE(LoadSubscriptionFile(&sub, dir.file("missing.xml").string()));
    EXPECT_TRUE(sub.loaded);
    EXPECT_EQ(sub.products.size(), 1u);

    EXPECT_FALSE(LoadSubscriptionFile(&sub, dir.write("empty.xml", "").string()));
    EXPECT_FALSE(sub.loaded);
    EXPECT_EQ(sub.products.size(), 1u);

    for (const std::string& bad :
         {std::string("<Saved_Configuration/>"), Document(Product(1, "A", "", Object(1, "P"))),  // no Coverage
          Document("<Product Name=\"x\"/>"), Document(Product(1, "A", Coverage(""), "")),
          Document(Product(1, "A", Coverage(""), Object(1, "P"))).substr(0, 200)}) {
        ASSERT_TRUE(LoadSubscriptionFile(&sub, good));
        EXPECT_FALSE(LoadSubscriptionFile(&sub, dir.write("bad.xml", bad).string())) << bad;
        EXPECT_FALSE(sub.loaded);
        EXPECT_TRUE(sub.products.empty());
        EXPECT_TRUE(sub.productOrder.empty());
    }
}
