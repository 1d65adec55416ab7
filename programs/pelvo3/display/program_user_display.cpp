#include "programs/pelvo3/display/program_user_display.h"

#include <cstdint>
#include <string>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "display/ui/supplementary_window.h"
#include "mainwindow/commands/display_commands.h"
#include "mainwindow/controls.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/display/program_display_detail.h"
#include "programs/pelvo3/display/program_symbols.h"
#include "shell/settings_block.h"

namespace pelvo3 {

namespace {

namespace dc = mainwindow::displaycommands;

constexpr const char* kUserButtons[] = {"UserBtn", "UserBtn2"};

void SetUserButtons(mainwindow::Controls& controls, bool down) {
    for (const char* button : kUserButtons)
        if (controls.Has(button)) controls.SetChecked(button, down);
}

// The overlay of the AIO bases from the stored product state.
void LoadAioOverlay(ProgramContext& context, uint8_t choice) {
    chart::manager::MapManager* charts = context.chartManager;
    if (!charts) return;
    for (const std::string& base : UserDisplayAioBases(choice, InstalledChartBases(*charts)))
        charts->LoadSupplementaryProduct(base, kAioProduct);
}

// The supplementary-data window learns which symbol set is on; a shown one
// closes and its button is released, so that it is opened afresh on the
// products as they are now.
void RefreshSupplementaryWindow(ProgramContext& context, mainwindow::Controls& controls) {
    mainwindow::WindowRegistry* windows = context.windows;
    auto* window = windows ? windows->Find<display::ui::TSupplementaryDlg>(mainwindow::windowname::kSupplementary)
                           : nullptr;
    if (!window) return;
    window->s52Active = context.records.settings.presMode != kSymbolsInt1;
    if (!window->isVisible()) return;
    windows->Hide(mainwindow::windowname::kSupplementary);
    controls.SetChecked("btnSupData", false);
}

}  // namespace

void UserDisplay(ProgramContext& context, mainwindow::Controls& controls) {
    DisplayControl* display = context.display;
    if (!display || !display->ViewsReady()) {
        // The click changed nothing: the button shows the display as it is.
        SetUserButtons(controls, !controls.IsChecked("StdBtn"));
        return;
    }
    SetUserButtons(controls, true);
    shell::SettingsRecord& settings = context.records.settings;
    // The up-down's own change reaches the chart with the magnification's countdown.
    const int magnification = dc::ValidMagnification(settings.userRes);
    controls.SetValue("udXfact", magnification);
    controls.SetText("edXfact", dc::MagnificationText(magnification));

    const uint8_t choice = settings.userChart;
    chart::view::MapView* view = context.mainView;
    view->BeginUpdate();
    display->ShowDisplayMode(UserDisplayDetail(choice));
    LoadAioOverlay(context, choice);
    view->EndUpdate();
    RefreshSupplementaryWindow(context, controls);
}

}  // namespace pelvo3
