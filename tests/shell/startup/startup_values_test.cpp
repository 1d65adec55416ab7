// Values the start-up derives: the screen check, the tool bar, the alert
// volume step and the own address, matched by network and never by text.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "shell/startup/startup_values.h"

namespace {

TEST(StartupValues, ScreenCheck) {
    EXPECT_FALSE(startup::ScreenCheck(1280, 1024));
    const auto small = startup::ScreenCheck(1280, 1000);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->caption, "Detecded screen resolution = 1280x1000");
    EXPECT_EQ(small->text, "Resolution below 1280x1024 is not supported !");
}

TEST(StartupValues, ToolBarAndVolume) {
    EXPECT_TRUE(startup::VerticalToolBar(2, 1920, 1080));
    EXPECT_FALSE(startup::VerticalToolBar(2, 1280, 1024));
    EXPECT_FALSE(startup::VerticalToolBar(0, 1920, 1080));
    EXPECT_TRUE(startup::VerticalToolBar(1, 1280, 1024));
    EXPECT_EQ(startup::AlarmVolumeStep(30000), 5);
    EXPECT_EQ(startup::AlarmVolumeStep(0), 2);
}

// The system number is the same for the same id and keeps the route-id
// base, (number + 50000) x 10000, inside 32 bits.
TEST(StartupValues, SystemNumberFromTheSystemId) {
    const std::string a = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    const std::string b = "{0E984725-C51C-4BF4-9960-E1C80E27ABA0}";
    EXPECT_EQ(startup::SystemNumber(a), startup::SystemNumber(std::string(a)));
    EXPECT_NE(startup::SystemNumber(a), startup::SystemNumber(b));
    for (const std::string& id : {a, b}) {
        const int32_t n = startup::SystemNumber(id);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 50000);
        EXPECT_LE((int64_t{n} + 50000) * 10000, int64_t{INT32_MAX});
    }
    EXPECT_EQ(startup::SystemNumber(""), 0);
}

TEST(StartupValues, OwnAddressByNetworkNotByText) {
    EXPECT_EQ(startup::ChooseOwnAddress({"10.0.0.5", "172.31.3.7"}), "172.31.3.7");
    EXPECT_EQ(startup::ChooseOwnAddress({"10.0.0.5", "192.168.1.2"}), "192.168.1.2");
    // Texts that contain the network's digits but lie elsewhere.
    EXPECT_EQ(startup::ChooseOwnAddress({"172.31.30.9", "10.172.31.3", "172.31.3.40", "10.0.0.1"}), "172.31.3.40");
    EXPECT_EQ(startup::ChooseOwnAddress({}), "");
    EXPECT_FALSE(startup::InNetwork("172.31.3", "172.31.3"));  // not a whole address
    EXPECT_FALSE(startup::InNetwork("172.31.3.256", "172.31.3"));
    EXPECT_TRUE(startup::InNetwork("172.31.3.255", "172.31.3"));
}

}  // namespace
