// The display commands' values: brilliance slider, palettes, orientation
// and the compact panel.

#include <gtest/gtest.h>

#include <utility>

#include "mainwindow/commands/display_commands.h"

using namespace mainwindow;

namespace {

using namespace mainwindow::displaycommands;

TEST(DisplayCommands, BrillianceSlider) {
    struct Case {
        int brightness, position;
    } cases[] = {{0, 0}, {7, 0}, {10, 0}, {11, 1}, {50, 4}, {59, 4}, {60, 5}, {196, 8}, {200, 9}, {255, 9}, {300, 10}};
    for (const Case& c : cases) EXPECT_EQ(SliderPositionFor(c.brightness), c.position) << c.brightness;
    // Stored 50 lies on step 4 (40..59): moving back there keeps it, green; another step is red at its threshold.
    EXPECT_TRUE(SliderMoved(4, 50).green);
    EXPECT_EQ(SliderMoved(4, 50).sliderBrightness, 50);
    EXPECT_FALSE(SliderMoved(6, 50).green);
    EXPECT_EQ(SliderMoved(6, 50).sliderBrightness, 82);
    EXPECT_EQ(SliderMoved(10, 255).sliderBrightness, 255);
}

TEST(DisplayCommands, PalettesReachTheMonitorAndKeyboard) {
    const SchemeBrightness stored{200, 90, 20};
    struct Case {
        int scheme, command, brightness;
        const char* keyboard;
    } cases[] = {{0, 2, 200, "A01,200"}, {1, 3, 90, "A01,200"}, {2, 4, 20, "A01,100"}, {5, 7, 255, "A01,200"}};
    for (const Case& c : cases) {
        EXPECT_EQ(MonitorCommandFor(c.scheme), c.command) << c.scheme;
        EXPECT_EQ(MonitorBrightnessFor(c.scheme, stored), c.brightness) << c.scheme;
        EXPECT_EQ(FunctionKeyboardText(c.scheme), c.keyboard) << c.scheme;
    }
}

TEST(DisplayCommands, OrientationAndPanels) {
    EXPECT_EQ(OrientationOffset(0, 35, 'H', 90), 0);
    EXPECT_EQ(OrientationOffset(2, 35, 'H', 90), 35);
    EXPECT_EQ(OrientationOffset(3, 35, 'N', 90), 0);
    EXPECT_EQ(OrientationOffset(4, 35, 'C', 90), 90);
    EXPECT_EQ(OrientationOffset(3, 35, 'H', 90), 35);
    EXPECT_TRUE(CompactPanelShown(true, false, false));
    EXPECT_FALSE(CompactPanelShown(true, true, false));
    EXPECT_FALSE(CompactPanelShown(true, false, true));
    EXPECT_FALSE(CompactPanelShown(false, false, false));
    EXPECT_DOUBLE_EQ(WeatherTimeOffset(-12), 12.0 / 144);
}

}  // namespace

namespace {

TEST(DisplayDetail, SymbolSetStateByte) {
    // INT 1 sets bit 2 only when clicked; S-52 clears it only when clicked.
    EXPECT_EQ(displaycommands::SymbolSetStateByte(true, true, 0x11), 0x15);
    EXPECT_EQ(displaycommands::SymbolSetStateByte(true, false, 0x11), 0x11);
    EXPECT_EQ(displaycommands::SymbolSetStateByte(false, true, 0x1D), 0x11);
    EXPECT_EQ(displaycommands::SymbolSetStateByte(false, false, 0x1D), 0x1D);
    EXPECT_EQ(displaycommands::MagnificationText(12), "x1.2");
}

// The metric the chart manager reloads its presentations with: x1.0 at the
// monitor's 100 % is the manager's own 4900, and it grows faster than the
// position above x1.0.
TEST(SymbolMagnification, MetricForPositionAndMonitorScale) {
    struct Case {
        int position;
        double scalePercent;
        int32_t metric;
    } cases[] = {{10, 100, 4900}, {5, 100, 3025}, {15, 100, 7525}, {12, 100, 5860}, {10, 50, 3400}, {10, 0, 1900}};
    for (const Case& c : cases)
        EXPECT_EQ(displaycommands::MagnificationMetric(c.position, c.scalePercent), c.metric)
            << c.position << " at " << c.scalePercent;
    const std::pair<int, int> stored[] = {{0, 10}, {4, 10}, {5, 5}, {15, 15}, {16, 10}, {255, 10}};
    for (const auto& [value, valid] : stored) EXPECT_EQ(displaycommands::ValidMagnification(value), valid) << value;
}

// Each set keeps its magnification; the chart takes a change once the
// two-second countdown ends, and only when it has another.
TEST(SymbolMagnification, KeptPerSetAndAppliedAfterTheCountdown) {
    displaycommands::SymbolMagnification m;
    // At start the stored value belongs to the set in use (INT 1 here).
    EXPECT_EQ(m.Restore(12, true), 12);
    EXPECT_EQ(m.Kept(true), 12);
    EXPECT_EQ(m.Kept(false), 10);
    EXPECT_EQ(m.Applied(), 0) << "the chart has the view's own metrics";
    auto t = m.Second(12, true);
    EXPECT_FALSE(t.ended);
    t = m.Second(12, true);
    EXPECT_TRUE(t.ended);
    ASSERT_TRUE(t.apply.has_value());
    EXPECT_EQ(*t.apply, 12);
    EXPECT_FALSE(m.Second(12, true).ended) << "idle until the next change";

    // Stepped twice within the countdown: the chart takes the last once.
    m.Stepped(13, true);
    EXPECT_FALSE(m.Second(13, true).apply);
    m.Stepped(14, true);
    EXPECT_EQ(m.Kept(true), 14) << "kept at once, a switch of set before the countdown ends keeps it";
    EXPECT_FALSE(m.Second(14, true).apply);
    t = m.Second(14, true);
    ASSERT_TRUE(t.apply.has_value());
    EXPECT_EQ(*t.apply, 14);
    EXPECT_EQ(m.Kept(true), 14);
    EXPECT_EQ(m.Kept(false), 10);

    // Back to S-52 at its own x1.0, then to INT 1 again: no reload for a value the chart has.
    m.Changed();
    m.Second(10, false);
    EXPECT_EQ(*m.Second(10, false).apply, 10);
    m.Changed();
    m.Second(m.Kept(true), true);
    EXPECT_EQ(*m.Second(m.Kept(true), true).apply, 14);
    m.Changed();
    m.Second(14, true);
    t = m.Second(14, true);
    EXPECT_TRUE(t.ended);
    EXPECT_FALSE(t.apply.has_value());
    // A stored value out of range is x1.0, and the chart takes it too.
    EXPECT_EQ(m.Restore(200, false), 10);
    m.Second(10, false);
    t = m.Second(10, false);
    ASSERT_TRUE(t.apply.has_value());
    EXPECT_EQ(*t.apply, 10);
}

}  // namespace
