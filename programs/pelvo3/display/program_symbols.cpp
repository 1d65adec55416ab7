#include "programs/pelvo3/display/program_symbols.h"

#include <QApplication>

#include <memory>

#include "aio/aio_chart_host.h"
#include "aio/aio_view_layer.h"
#include "chart/manager/map_helpers.h"
#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "display/ui/piracy_window.h"
#include "display/ui/supplementary_window.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/commands/display_commands.h"
#include "mainwindow/controls.h"
#include "mainwindow/window_colours.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_scheme_palette.h"
#include "shell/globals.h"
#include "shell/settings_block.h"

namespace pelvo3 {

namespace {

constexpr int32_t kPaperChartProducts[] = {185, 193, 229};
// The products of the set on the chart manager; the piracy window follows
// the piracy product.
void SwitchProducts(ProgramContext& context, int mode) {
    chart::manager::MapManager& charts = *context.chartManager;
    bool piracyOn = false;
    for (const SymbolSetProduct& p : SymbolSetProducts(mode, InstalledChartBases(charts))) {
        if (!p.restore)
            charts.SetSupplementaryProduct(p.database, p.code, false, false);
        else if (charts.LoadSupplementaryProduct(p.database, p.code) != 0 && p.code == kPiracyProduct)
            piracyOn = true;
    }
    mainwindow::WindowRegistry* windows = context.windows;
    if (!windows) return;
    if (mode != kSymbolsInt1) {
        if (const QWidget* piracy = windows->Find(mainwindow::windowname::kPiracy); piracy && piracy->isVisible())
            windows->Hide(mainwindow::windowname::kPiracy);
    } else if (piracyOn) {
        if (auto* piracy = windows->Get<display::ui::TPiracyInfo>(mainwindow::windowname::kPiracy)) {
            piracy->ShowForArea(nullptr);
            windows->Show(mainwindow::windowname::kPiracy);
        }
    }
}

void TellSupplementaryWindow(ProgramContext& context, int mode) {
    auto* window = context.windows
                       ? context.windows->Find<display::ui::TSupplementaryDlg>(mainwindow::windowname::kSupplementary)
                       : nullptr;
    if (!window) return;
    window->s52Active = mode != kSymbolsInt1;
    if (window->isVisible()) context.windows->Hide(mainwindow::windowname::kSupplementary);
}

// The supplementary-data window closed by a switch releases its button.
void ReleaseLayersButton(mainwindow::Controls& controls) {
    if (controls.IsChecked("btnSupData")) controls.SetChecked("btnSupData", false);
}

// The mariner's choice goes into the display state byte; the program
// switching the set by itself (at start, from a notice) leaves it.
void KeepChoice(ProgramContext& context, bool int1) {
    uint8_t& state = context.records.settings.userChart;
    state = static_cast<uint8_t>(mainwindow::displaycommands::SymbolSetStateByte(int1, true, state));
}

void S52Command(ProgramContext& context, mainwindow::Controls& controls) {
    if (ApplySymbolSet(context, kSymbolsS52)) {
        KeepChoice(context, false);
        controls.SetChecked("btnS52", true);
        ReleaseLayersButton(controls);
    }
    controls.SetChecked("btnInt1", context.records.settings.presMode == kSymbolsInt1);
    controls.SetChecked("btnS52", context.records.settings.presMode != kSymbolsInt1);
}

void Int1Command(ProgramContext& context, mainwindow::Controls& controls) {
    if (ApplySymbolSet(context, kSymbolsInt1)) {
        KeepChoice(context, true);
        // The paper-chart symbols are a user display.
        for (const char* user : {"UserBtn", "UserBtn2"})
            if (controls.Has(user)) controls.SetChecked(user, true);
        controls.SetChecked("btnInt1", true);
        ReleaseLayersButton(controls);
    }
    controls.SetChecked("btnS52", context.records.settings.presMode != kSymbolsInt1);
    controls.SetChecked("btnInt1", context.records.settings.presMode == kSymbolsInt1);
}

}  // namespace

std::vector<std::string> InstalledChartBases(chart::manager::MapManager& charts) {
    std::vector<std::string> names;
    const int32_t count = charts.GetInstalledBaseCount();
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        charts.GetInstalledBaseName(i, &name, nullptr);
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<SymbolSetProduct> SymbolSetProducts(int mode, const std::vector<std::string>& installed) {
    const bool int1 = mode == kSymbolsInt1;
    std::vector<SymbolSetProduct> products;
    for (const std::string& name : installed) {
        if (chart::manager::IsChartProductBase(name))
            for (int32_t code : kPaperChartProducts) products.push_back({name, code, int1});
        if (int1 && chart::manager::IsAioBase(name)) products.push_back({name, kAioProduct, true});
    }
    return products;
}

bool ApplySymbolSet(ProgramContext& context, int mode) {
    mode = mode == kSymbolsInt1 ? kSymbolsInt1 : kSymbolsS52;
    chart::view::MapView* view = context.mainView;
    if (!context.chartManager || !view || !view->IsReady()) return false;
    if (chartkernel::FAILED(context.chartManager->SetViewPresentation(SymbolSetPresentation(mode), view)) ||
        view->presentationName != SymbolSetPresentation(mode))
        return false;
    context.records.settings.presMode = static_cast<decltype(context.records.settings.presMode)>(mode);
    // The windows' colours follow: the paper-chart set takes the fixed standard colours.
    QApplication::setPalette(SchemePalette(mainwindow::MakeWindowColours(shell::colourScheme)));
    if (auto host = std::dynamic_pointer_cast<razava::AioMapViewHost>(razava::GetAioChartHost()))
        host->SetSymbolizationKind(SymbolSetPresentation(mode));
    SwitchProducts(context, mode);
    TellSupplementaryWindow(context, mode);
    view->Redraw();
    return true;
}

bool ApplyStoredSymbolSet(ProgramContext& context) {
    if (ApplySymbolSet(context, context.records.settings.presMode)) return true;
    // A view that could not take the stored set keeps its own, and the
    // setting says which that is; without a view the setting stays as stored.
    const chart::view::MapView* view = context.mainView;
    if (view && view->IsReady())
        context.records.settings.presMode = view->presentationName == SymbolSetPresentation(kSymbolsInt1) ? kSymbolsInt1
                                                                                                      : kSymbolsS52;
    return false;
}

void RegisterSymbolSetCommands(mainwindow::CommandRegistry& registry) {
    registry.Register("btnS52Click", S52Command);
    registry.Register("btnInt1Click", Int1Command);
}

}  // namespace pelvo3
