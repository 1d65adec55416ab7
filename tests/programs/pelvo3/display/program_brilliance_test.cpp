// The brilliance panel in the main window: the palette list's drop-down
// opens it on a steered monitor, the slider sends the monitor its level,
// "Cal" the scheme's calibrated level, a new palette moves the slider.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSlider>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "mainwindow/main_window.h"
#include "programs/pelvo3/display/program_brilliance.h"
#include "programs/pelvo3/context/program_context.h"
#include "sensors/output/function_keyboard.h"
#include "shell/cycles/hook_list.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "support/mouse_press.h"

using namespace pelvo3;

namespace {

TEST(ProgramBrilliance, PaletteDropDownSliderAndCalReachTheMonitor) {
    ProgramContext context = MakeProgramContext();
    mainwindow::MainWindow window;
    window.SetContext(&context);
    window.resize(1000, 700);
    window.show();
    shell::SettingsRecord& b = context.records.settings;
    const shell::SettingsRecord saved = b;
    b.monBackDay = 255;
    b.monBackDusk = 240;
    b.monBackNight = 85;
    b.monScreentype = 0;
    const uint8_t scheme = shell::colourScheme;
    shell::colourScheme = 2;

    ProgramBrilliance brilliance(context, window);
    sensors::output::ConsoleControls console;
    brilliance.SetConsole(&console);
    std::vector<std::pair<int, int>> sent;
    brilliance.sendMonitor = [&sent](int command, int level) { sent.emplace_back(command, level); };
    brilliance.monitorPortOpen = [] { return true; };
    cycles::HookList& second = context.steps.cycleSecond;  // the program's one-second cycle
    brilliance.Start();
    auto* slider = window.findChild<QSlider*>("sBrillVal");
    QWidget* panel = window.findChild<QWidget*>("pnBrill");
    EXPECT_EQ(slider->value(), 6);  // night's 85
    EXPECT_TRUE(sent.empty());

    auto* palette = window.findChild<QComboBox*>("Daylight");
    const auto press = [palette] {
        testsupport::PressMouse(palette, Qt::LeftButton);
        if (QWidget* popup = palette->view()->window(); popup->isVisible()) palette->hidePopup();
    };
    press();
    EXPECT_FALSE(panel->isVisible());  // the monitor is not one the program steers
    b.monScreentype = 1;
    press();
    EXPECT_TRUE(panel->isVisible());

    slider->setValue(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(5, 15));
    window.findChild<QAbstractButton*>("btnBrillCal")->click();
    EXPECT_EQ(slider->value(), 6);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].first, 4);  // the night palette's command
    for (int i = 0; i < 10; ++i) second.Run();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(console.brilliancePanelVisible);

    // The console's knob: it opens the panel, and the level it turned to
    // reaches the monitor through the panel's slider (outside the stored step: red, the step's level).
    brilliance.KnobOpened();
    EXPECT_TRUE(panel->isVisible());
    console.brilliance = 8;
    brilliance.KnobCommand(5);
    EXPECT_EQ(slider->value(), 8);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], std::make_pair(5, 149));
    slider->setValue(6);
    EXPECT_EQ(console.brilliance, 6);

    // Stopped, the panel no longer counts the seconds of the cycle.
    brilliance.Stop();
    EXPECT_TRUE(second.Names().empty());
    for (int i = 0; i < 10; ++i) second.Run();
    EXPECT_TRUE(panel->isVisible());

    b = saved;
    shell::colourScheme = scheme;
}

}  // namespace
