#include "programs/pelvo3/display/program_view_groups.h"

#include "chart/manager/map_manager.h"
#include "chart/view/map_view.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_display_detail.h"
#include "shell/settings_block.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "platform/win/program_folder.h"

namespace pelvo3 {

ProgramViewGroups::ProgramViewGroups(ProgramContext& context) : context_(context) {
    // After the display attached and before it starts.
    steps_.Join(context_.steps.start, StartOrder::kViewGroups, "view groups", [this] { Start(win::ProgramFolder()); });
}

void ProgramViewGroups::Start(const std::filesystem::path& programFolder) {
    folder_ = programFolder;
    settingsfile::ReadDisplayModeFiles(folder_, chart::manager::MapManager::KernelVersion(), tables_);
    started_ = true;
    ApplyToMainView();
}

void ProgramViewGroups::ApplyToMainView() {
    if (chart::view::MapView* view = context_.mainView)
        view->SetViewingGroups(&tables_.Tree(pelvo3::StoredDisplayDetail(context_.records.settings)));
}

void ProgramViewGroups::Save() {
    if (started_) settingsfile::WriteDisplayModeFiles(folder_, chart::manager::MapManager::KernelVersion(), tables_, changed);
}

}  // namespace pelvo3
