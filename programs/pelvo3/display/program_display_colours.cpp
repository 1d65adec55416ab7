// The display's colours: the palettes written for the kernel, the standard palette and the overlay's colour scheme.
#include "programs/pelvo3/display/program_display.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "shell/globals.h"
#include "display/calibrated_tables.h"
#include "display/palette_writer.h"
#include "mainwindow/command_registry.h"
#include "platform/win/program_folder.h"
#include "platform/win/registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/settings_block.h"

namespace pelvo3 {

bool ProgramDisplay::ToggleStandardPalette() {
    chart::manager::MapManager* manager = context_.chartManager;
    if (!manager) return false;
    manager->SetOwnPalette(standardPaletteOn_);
    standardPaletteOn_ = !standardPaletteOn_;
    ApplyColourScheme(context_.records.settings.colourScheme);
    if (context_.mainView) context_.mainView->SetColourScheme(context_.records.settings.colourScheme);
    return true;
}

void ProgramDisplay::RestoreOwnPalette() {
    if (standardPaletteOn_ && context_.chartManager) context_.chartManager->SetOwnPalette(true);
    standardPaletteOn_ = false;
}

void ProgramDisplay::WritePalettes(chart::manager::MapManager& manager) {
    if (!win::ProgramFolderSet()) return;
    const std::filesystem::path folder = win::ProgramPath("\\Color");
    std::vector<display::ColorCalibrator::PalettePresentation> presentations;
    for (const chart::manager::TMapSymbolization& s : manager.Symbolizations())
        presentations.push_back({s.presentation.Get(), s.name, s.topic});
    const win::Registry registry(manager.RegistryFile());
    using display::ColorCalibrator::WritePaletteFile;
    WritePaletteFile(folder / "Standard.pal", folder, presentations, false, &registry);
    if (WritePaletteFile(folder / "Kestra.pal", folder, presentations, true, &registry) == chartkernel::S_OK)
        manager.SetOwnPalette(true);
    // The colours read back from the kernel palettes (the overlay's among
    // them) follow the monitor's calibration while the colour folder gives one.
    // Each table is read (or computed) once per palette rewrite: the colours
    // are asked for at every scheme change and danger check.
    struct Tables {
        std::mutex lock;
        std::map<std::pair<int32_t, bool>, std::optional<chart::manager::MapManager::CalibratedPairs>> made;
    };
    manager.calibratedTable = [folder, tables = std::make_shared<Tables>()](
                                  int32_t palette, bool int1, chart::manager::MapManager::CalibratedPairs* pairs) {
        std::lock_guard guard(tables->lock);
        auto [at, fresh] = tables->made.try_emplace({palette, int1});
        if (fresh) {
            std::vector<display::ColorCalibrator::tagCALCOLOR> list;
            if (display::ColorCalibrator::GetCalibratedTable(folder, static_cast<uint32_t>(palette), &list, int1) == 0) {
                at->second.emplace();
                for (const auto& entry : list) at->second->emplace_back(entry.index, entry.colour);
            }
        }
        if (!at->second) return false;
        *pairs = *at->second;
        return true;
    };
    std::vector<display::ColorCalibrator::tagCALCOLOR> day;
    manager.SetColourCalibration(display::ColorCalibrator::GetCalibratedTable(folder, 0, &day, false) == 0 &&
                                 !day.empty());
}

void ProgramDisplay::ApplyColourScheme(int scheme) {
    chart::view::MapView* view = context_.mainView;
    uint8_t table[189];
    // Day bright, dusk and night of the kernel's five palettes.
    const int palette = scheme == 1 ? 3 : scheme == 2 ? 4 : 0;
    if (!view || !view->GetColourTable(palette, table)) return;
    display::TokenColours colours{};
    for (size_t i = 0; i < 63; ++i) colours[i] = table[i * 3] | (table[i * 3 + 1] << 8) | (table[i * 3 + 2] << 16);
    colours[63] = colours[21];  // LAND2 as LANDA
    display::ApplyColourScheme(overlayColours_, colours, scheme, context_.records.settings.presMode == 1);
    overlayScheme_ = scheme;
}

}  // namespace pelvo3
