#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "sensors/output/function_keyboard.h"
#include "sensors/ports/port_startup.h"

using namespace sensors::output;

namespace keyboardtest {
uint32_t Command(int code, int step) {
    return (static_cast<uint32_t>(code) << 16) | (static_cast<uint32_t>(step) & 0xFF);
}
}  // namespace keyboardtest
using keyboardtest::Command;

struct FunctionKeyboardTest : ::testing::Test {
    std::atomic<bool> watchReset{false};
    OperatorActivity activity{&watchReset};
    ConsoleControls controls;
    std::vector<std::string> texts;
    std::vector<int> monitorCommands;
    std::vector<std::pair<int, int>> keys;
    std::vector<double> echoLevels;
    int repaints = 0;
    std::unique_ptr<FunctionKeyboard> keyboard;
    void SetUp() override {
        FunctionKeyboardLinks links;
        links.handleFunctionKey = [this](int c, int v) { keys.emplace_back(c, v); };
        links.keyboardText = [this](const std::string& t) { texts.push_back(t); };
        links.sendMonitorCommand = [this](int n) { monitorCommands.push_back(n); };
        links.setEchoLevel = [this](double l) { echoLevels.push_back(l); };
        links.repaintOverlay = [this] { ++repaints; };
        keyboard = std::make_unique<FunctionKeyboard>(controls, activity, links);
    }
};

TEST_F(FunctionKeyboardTest, EblKnobStepsAndWrapsTheActiveEbl) {
    struct Case {
        float start;
        int step;
        float expect;
    } cases[] = {{10.0f, 3, 10.9f}, {10.0f, -3, 9.1f}, {10.0f, 10, 20.0f}, {359.5f, 3, 0.4f}, {0.2f, -3, 359.3f}};
    for (const auto& c : cases) {
        controls.eblActive[0] = false;
        controls.eblActive[1] = true;
        controls.eblBearing[1] = c.start;
        keyboard->HandleCommand(Command(40, c.step));
        EXPECT_NEAR(controls.eblBearing[1], c.expect, 1e-3) << c.start << " " << c.step;
    }
    EXPECT_EQ(controls.eblText[1], "359.3");
}

TEST_F(FunctionKeyboardTest, KnobWithNothingActiveOnlyCountsAsActivity) {
    controls.eblBearing[0] = 5.0f;
    activity.NoteOperatorActivity(20);
    keyboard->HandleCommand(Command(40, 3));
    keyboard->HandleCommand(Command(45, 3));
    EXPECT_FLOAT_EQ(controls.eblBearing[0], 5.0f);
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(activity.idleCounter(), 0);
}

TEST_F(FunctionKeyboardTest, VrmNeverGoesNegative) {
    controls.vrmActive[0] = true;
    controls.vrmRange[0] = 0.05f;
    keyboard->HandleCommand(Command(45, -1));
    EXPECT_FLOAT_EQ(controls.vrmRange[0], 0.0f);
    keyboard->HandleCommand(Command(45, 2));
    EXPECT_FLOAT_EQ(controls.vrmRange[0], 4.0f);
    EXPECT_FALSE(controls.vrmText[0].empty());
}

TEST_F(FunctionKeyboardTest, BrillianceStopsAtItsEndsAndTellsTheMonitor) {
    controls.brilliance = 9;
    keyboard->HandleCommand(Command(41, 1));
    keyboard->HandleCommand(Command(41, 1));
    EXPECT_EQ(controls.brilliance, 10);
    EXPECT_TRUE(controls.brilliancePanelVisible);
    controls.brilliance = 0;
    keyboard->HandleCommand(Command(42, -1));
    EXPECT_EQ(controls.brilliance, 0);
    EXPECT_EQ(monitorCommands, (std::vector<int>{5, 5, 5}));
}

TEST_F(FunctionKeyboardTest, PanelBrightnessRadarEchoAndOtherKeys) {
    keyboard->HandleCommand(Command(43, 5));
    EXPECT_TRUE(texts.empty());  // not enabled
    controls.panelBrightnessEnabled = true;
    controls.panelBrightness = 250;
    keyboard->HandleCommand(Command(43, 5));
    EXPECT_EQ(texts, (std::vector<std::string>{"A01,255"}));

    controls.radarPanelVisible = true;
    controls.radarTransparency = 6;
    keyboard->HandleCommand(Command(44, 1));
    ASSERT_EQ(echoLevels.size(), 1u);
    EXPECT_NEAR(echoLevels[0], 12 * 0.05, 1e-9);
    controls.radarHighlight = 2;
    keyboard->HandleCommand(Command(44, -1));
    EXPECT_NEAR(echoLevels[1], 9 * 0.1, 1e-9);

    keyboard->HandleCommand((7u << 16) | 0x1234);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{7, 0x1234}}));
}

TEST(OperatorActivity, WatchAlarmResetOnlyAfterTenIdleSeconds) {
    std::atomic<bool> reset{false};
    OperatorActivity activity(&reset);
    activity.NoteOperatorActivity(0);  // idle for 30 s or more at start
    EXPECT_TRUE(reset.exchange(false));
    for (int i = 0; i < 5; ++i) activity.SecondTick();
    activity.NoteOperatorActivity(0);
    EXPECT_FALSE(reset.load());
    for (int i = 0; i < 12; ++i) activity.SecondTick();
    activity.NoteOperatorActivity(0);
    EXPECT_TRUE(reset.load());
    for (int i = 0; i < 30; ++i) activity.SecondTick();
    EXPECT_EQ(activity.idleCounter(), -1);
}

TEST(FunctionKeyboardPanel, PanelTextGoesThroughThePortLayersSender) {
    std::vector<std::string> sent;
    sensors::SetFunctionKeyboardSender([&](const char* text) { sent.emplace_back(text); });
    ConsoleControls controls;
    controls.panelBrightnessEnabled = true;
    controls.panelBrightness = 100;
    OperatorActivity activity(nullptr);
    FunctionKeyboard keyboard(controls, activity, {});
    keyboard.HandleCommand(Command(43, -2));
    EXPECT_EQ(sent, (std::vector<std::string>{"A01,080"}));
    sensors::SetFunctionKeyboardSender(nullptr);
}
