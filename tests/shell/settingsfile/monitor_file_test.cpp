#include "settings_fixture.h"

namespace settingsfile {
namespace {

class MonitorFileTest : public SettingsFixture {
protected:
    SettingsReadResult ReadMonitor(int width = 1920, int height = 1080) {
        return ReadMonitorFile(dir.path(), *block, values, width, height);
    }
};

TEST_F(MonitorFileTest, MissingFileGivesEveryDefault) {
    block->screenSize = 24;
    const SettingsReadResult r = ReadMonitor();
    EXPECT_FALSE(r.fileFound);
    EXPECT_EQ(block->monScreentype, 0);
    EXPECT_EQ(block->monBackDay, 255);
    EXPECT_EQ(block->monBackDusk, 240);
    EXPECT_EQ(block->monBackNight, 85);
    EXPECT_EQ(block->monBrightness, 128);
    EXPECT_EQ(block->monContrast, 82);
    EXPECT_EQ(block->monColtemp, 1);
    EXPECT_EQ(block->monResFact, 100);
    EXPECT_FLOAT_EQ(block->symbolScale, 1.0f);
    EXPECT_EQ(block->monRedLevel, 128);
    EXPECT_EQ(block->monGreenLevel, 128);
    EXPECT_EQ(block->monBlueLevel, 128);
    EXPECT_EQ(block->soundMinValue, 10000);
    EXPECT_EQ(block->soundMaxValue, 50000);
    EXPECT_FLOAT_EQ(block->monScreenSize, 24.0f);
    EXPECT_EQ(block->screenSize, 24);
    EXPECT_EQ(block->resFactMap, 100);
    EXPECT_FLOAT_EQ(block->aspectWidth, 4.0f);
    EXPECT_FLOAT_EQ(block->aspectHeight, 3.0f);
    EXPECT_EQ(values.monitor.BackMin, 0);
}

TEST_F(MonitorFileTest, AutomaticFileWinsAndItsValuesAreTaken) {
    dir.write("Color/Monitor.cfg", "[Monitor]\nBrightness=10\n");
    dir.write("Color/Auto_Monitor.cfg",
              "[Monitor]\nBrightness=200\nResFact=120\nScreenSize=26.6\n"
              "[Sound]\nMinValue=2000\nMaxValue=3000\n");
    const SettingsReadResult r = ReadMonitor();
    EXPECT_TRUE(r.fileFound);
    EXPECT_EQ(block->monBrightness, 200);
    EXPECT_FLOAT_EQ(block->symbolScale, 1.2f);
    EXPECT_EQ(block->resFactMap, 120);  // defaults to ResFact
    EXPECT_EQ(block->screenSize, 27);
    EXPECT_EQ(block->soundMinValue, 2000);
    EXPECT_EQ(block->soundMaxValue, 3000);
}

TEST_F(MonitorFileTest, LowVolumeBoundResetsBothBounds) {
    dir.write("Color/Monitor.cfg", "[Sound]\nMinValue=99\nMaxValue=3000\n");
    ReadMonitor();
    EXPECT_EQ(block->soundMinValue, 10000);
    EXPECT_EQ(block->soundMaxValue, 50000);
}

TEST_F(MonitorFileTest, PortraitScreenSwapsTheAspectFields) {
    ReadMonitor(1080, 1920);
    EXPECT_FLOAT_EQ(block->aspectWidth, 3.0f);
    EXPECT_FLOAT_EQ(block->aspectHeight, 4.0f);
    dir.write("Color/Monitor.cfg", "[Monitor]\nAspectX=16\nAspectY=9\n");
    ReadMonitor(1920, 1920);
    EXPECT_FLOAT_EQ(block->aspectWidth, 16.0f);
    EXPECT_FLOAT_EQ(block->aspectHeight, 9.0f);
}

TEST_F(MonitorFileTest, MonitorTypeGivesTheMinimumBacklight) {
    const struct {
        const char* type;
        int backMin;
    } cases[] = {
        {"HD24T21MEC", 15}, {"HD27T22DEC", 2}, {"HD27T22MEC", 2}, {"HD27T22", 1}, {"X26T22", 1},
        {"24T22", 1},       {"19T22", 1},      {"26T21", 42},     {"19T21", 16},  {"23T14", 17},
        {"19T14", 27},      {"20T17", 52},     {"hd24t21", 0},    {"", 0},        {"Unknown", 0},
    };
    for (const auto& c : cases) {
        dir.write("Color/Monitor.cfg", std::string("[Monitor]\nType=") + c.type + "\n");
        values.monitor = MonitorFileValues{};
        ReadMonitor();
        EXPECT_EQ(values.monitor.BackMin, c.backMin) << c.type;
    }
    // A BackMin of its own wins; the type is not read.
    dir.write("Color/Monitor.cfg", "[Monitor]\nBackMin=5\nType=HD24T21MEC\n");
    values.monitor = MonitorFileValues{};
    ReadMonitor();
    EXPECT_EQ(values.monitor.BackMin, 5);
    EXPECT_EQ(values.monitor.Type, "");
}

TEST_F(MonitorFileTest, BadValuesReadAsDefaultsAndAreListed) {
    dir.write("Color/Monitor.cfg", "[Monitor]\nBackDay=300\nContrast=high\nnonsense\n");
    const SettingsReadResult r = ReadMonitor();
    EXPECT_EQ(block->monBackDay, 255);
    EXPECT_EQ(block->monContrast, 82);
    EXPECT_TRUE(r.hasErrors());
    EXPECT_EQ(r.issues.size(), 3u) << r.describe();
    EXPECT_TRUE(messages.empty());  // the caller shows the one box
}

}  // namespace
}  // namespace settingsfile
