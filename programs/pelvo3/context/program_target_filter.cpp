#include "programs/pelvo3/context/program_target_filter.h"

#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "programs/pelvo3/context/program_target_control.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

targets::DisplayFilterSettings TargetFilterSettings(const ProgramContext& context, RadarButtons radars) {
    const shell::SettingsRecord& block = context.records.settings;
    const settingsfile::SettingsFileValues& file = context.records.settingsFile;
    targets::DisplayFilterSettings s;
    s.showAidsToNavigation = file.targets.targets_show_aton;
    s.showSart = file.targets.targets_show_sart;
    s.showSarAircraft = file.targets.targets_show_sarair;
    s.hideSleepingClassB = block.aisHideB != 0;
    s.sleepingRange = block.aisRangeNm;
    s.classBRange = shell::classBRange;
    s.standardDisplay = context.display && context.display->StandardCategoryShown();
    s.connector.radarShown[0] = radars.radar1;
    s.connector.radarShown[1] = radars.radar2;
    s.connector.showAssociatedAsAis = file.sensors.show_ass_tgt_as_ais;
    return s;
}

bool TargetShown(const ProgramContext& context, int slot, bool ignoreHorizontal, RadarButtons radars) {
    static const targets::TargetConnector kNoLinks;
    const targets::TargetConnector& links = context.targets ? context.targets->Connector() : kNoLinks;
    const std::span<const shell::Arpa_typ> table(context.records.targets.data(), context.records.targets.size());
    return targets::IsTargetShown(table, slot, ignoreHorizontal, TargetFilterSettings(context, radars), links);
}

}  // namespace pelvo3
