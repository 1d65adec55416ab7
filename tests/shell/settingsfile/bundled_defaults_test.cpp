#include "settings_fixture.h"

namespace settingsfile {
namespace {

class BundledDefaultsTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        std::filesystem::copy(PELVO_DEFAULTS_DIR, dir.path(), std::filesystem::copy_options::recursive);
    }
};

TEST_F(BundledDefaultsTest, ReadCleanlyAndMatchAFreshInstallation) {
    shell::SetNewBlockValues(*block);
    const SettingsReadResult main = Start();
    EXPECT_TRUE(main.fileFound);
    EXPECT_TRUE(main.issues.empty()) << main.describe();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(block->boatLength, 100);
    EXPECT_EQ(block->menuToolbar, 2);
    EXPECT_EQ(block->alarmComType, 0);
    EXPECT_EQ(block->portAlarm, 255) << "no serial port is the alert contact until the mariner chooses one";
    EXPECT_EQ(block->mmsi, shell::kNewBlockMmsi);  // saving waits for the real MMSI
    EXPECT_EQ(block->userChart & 0x10, 0x10) << "the standard display at first start";

    const SettingsReadResult monitor = ReadMonitorFile(dir.path(), *block, values, 1920, 1080);
    EXPECT_TRUE(monitor.fileFound);
    EXPECT_TRUE(monitor.issues.empty()) << monitor.describe();
    EXPECT_EQ(block->monBackDay, 255);
    EXPECT_EQ(block->monResFact, 100);
    EXPECT_EQ(block->soundMaxValue, 50000);
}

}  // namespace
}  // namespace settingsfile
