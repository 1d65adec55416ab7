// The tool bar's display commands: the buttons and the keys that stand for them.
#include "programs/pelvo3/display/program_display.h"

#include <cstring>

#include "programs/pelvo3/display/program_display_reset.h"
#include "display/ui/defaults_win.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/controls.h"
#include "display/zoom_steps.h"
#include "mainwindow/main_window.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_user_display.h"

namespace pelvo3 {

namespace {

// The tool bar's display commands by their handler names; a click on the
// button runs the same command as a key that stands for it.
template <int kMode>
void DisplayModeCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->SetDisplayMode(kMode);
}
template <int kBand>
void PresetCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->SelectBand(kBand);
}
// The Std button's own state shows whether the display is the standard one.
// A key stands for the button; the program's own selection resets the
// display as well (StandardDisplay without a sender).
void StdCommand(ProgramContext& context, mainwindow::Controls& controls) {
    StandardDisplay(context, controls, true);
}
void ZoomInCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->ZoomIn();
}
void ZoomOutCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->ZoomOut();
}
// The legend button shows the legend while it is down.
void LegendCommand(ProgramContext&, mainwindow::Controls& controls) {
    controls.SetChecked("btnLegend", !controls.IsChecked("btnLegend"));
}
// The defaults window: shown on its defaults page, or hidden again.
void DefaultsCommand(ProgramContext& context, mainwindow::Controls&) {
    mainwindow::WindowRegistry* windows = context.windows;
    auto* win = windows ? windows->Get<display::ui::TDefaultsWin>(mainwindow::windowname::kDefaults) : nullptr;
    if (!win) return;
    if (win->isVisible()) {
        win->hide();
        return;
    }
    win->ShowPage(display::ui::TDefaultsWin::DefaultsPage);
    windows->Show(mainwindow::windowname::kDefaults);
}
void StandardPaletteCommand(ProgramContext& context, mainwindow::Controls&) {
    if (context.display) context.display->ToggleStandardPalette();
}

constexpr mainwindow::CommandHandler kModeCommands[] = {DisplayModeCommand<0>, DisplayModeCommand<1>,
                                                       DisplayModeCommand<2>, DisplayModeCommand<3>,
                                                       DisplayModeCommand<4>};
constexpr mainwindow::CommandHandler kPresetCommands[] = {PresetCommand<0>, PresetCommand<1>, PresetCommand<2>,
                                                         PresetCommand<3>, PresetCommand<4>, PresetCommand<5>,
                                                         PresetCommand<6>, PresetCommand<7>};

}  // namespace

void ProgramDisplay::RegisterButtonCommands(mainwindow::MainWindow& window) {
    mainwindow::CommandRegistry& commands = window.Commands();
    const auto add = [&window, &commands](const std::string& handler, mainwindow::CommandHandler run,
                                          const char* button) {
        if (!commands.Has(handler)) commands.Register(handler, run);
        if (button) window.BindClick(button, handler);
    };
    add("ZoomInBtnMouseDown", ZoomInCommand, "ZoomInBtn");
    add("ZoomOutBtnMouseDown", ZoomOutCommand, "ZoomOutBtn");
    static_assert(std::size(kPresetCommands) == display::kUsageBands);
    for (std::size_t b = 0; b < std::size(kPresetCommands); ++b)
        add(display::kUsageBandButtons[b].command, kPresetCommands[b], display::kUsageBandButtons[b].button);
    for (int mode = 0; mode < display::TMapConfigs::kModes && mode < static_cast<int>(std::size(kModeCommands)); ++mode)
        add(std::string(kModeButtons[mode]) + "Click", kModeCommands[mode], kModeButtons[mode]);
    add("StdExecute", StdCommand, "StdBtn");
    ConnectDisplayReset(window);
    add("UserExecute", UserDisplay, "UserBtn");
    add("btnLegendClick", LegendCommand, nullptr);  // the button's own toggle shows the legend
    add("DefBtnClick", DefaultsCommand, "DefBtn");
    add("ToggleStandardPalette", StandardPaletteCommand, nullptr);
}

}  // namespace pelvo3
