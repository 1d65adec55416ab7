#include "programs/pelvo3/program_symbols.h"

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/controls.h"
#include "programs/pelvo3/program_context.h"
#include "shell/settings_block.h"

namespace {

void S52Command(ProgramContext& context, Controls& controls) {
    if (ApplySymbolSet(context, kSymbolsS52)) controls.SetChecked("btnS52", true);
    controls.SetChecked("btnInt1", context.records.settings.presMode == kSymbolsInt1);
}

void Int1Command(ProgramContext& context, Controls& controls) {
    if (ApplySymbolSet(context, kSymbolsInt1)) controls.SetChecked("btnInt1", true);
    controls.SetChecked("btnS52", context.records.settings.presMode != kSymbolsInt1);
}

}  // namespace

std::string SymbolSetPresentation(int mode) { return mode == kSymbolsInt1 ? "Z-Ivi" : "S52"; }

bool ApplySymbolSet(ProgramContext& context, int mode) {
    mode = mode == kSymbolsInt1 ? kSymbolsInt1 : kSymbolsS52;
    MapView* view = context.mainView;
    if (!context.chartManager || !view || !view->IsReady()) return false;
    if (chartkernel::FAILED(context.chartManager->SetViewPresentation(SymbolSetPresentation(mode), view)) ||
        view->presentationName != SymbolSetPresentation(mode))
        return false;
    context.records.settings.presMode = static_cast<decltype(context.records.settings.presMode)>(mode);
    view->Redraw();
    return true;
}

bool ApplyStoredSymbolSet(ProgramContext& context) {
    if (ApplySymbolSet(context, context.records.settings.presMode)) return true;
    // A view that could not take the stored set keeps its own, and the
    // setting says which that is; without a view the setting stays as stored.
    const MapView* view = context.mainView;
    if (view && view->IsReady())
        context.records.settings.presMode = view->presentationName == SymbolSetPresentation(kSymbolsInt1) ? kSymbolsInt1
                                                                                                      : kSymbolsS52;
    return false;
}

void RegisterSymbolSetCommands(CommandRegistry& registry) {
    registry.Register("btnS52Click", S52Command);
    registry.Register("btnInt1Click", Int1Command);
}
