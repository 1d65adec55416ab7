// Values the start-up derives: the screen check, the tool bar, the alert
// volume step and the own address, matched by network and never by text.
#include <gtest/gtest.h>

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
