#include "programs/pelvo3/context/program_context.h"

#include "platform/panels/panel_libraries.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/targets/target_handlers.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

namespace pelvo3 {

ProgramContext MakeProgramContext() {
    return ProgramContext{
        ProgramRecords{shell::SettingsBlock, settingsfile::settingsFileValues, shell::primaryRoute, shell::targetTable, shell::sensorTimeouts,
                       sensors::ownShip, sensors::inputFlags, shell::primarySource, shell::secondaryRoute, shell::activeRoute,
                       shell::routeExchange, std::span<shell::navtexmsgtyp>(shell::navtexRing, shell::kNavtexRingSlots)},
        ProgramSensors{sensors::ComPorts(), sensors::Hooks(), targets::ProgramTargetRouter(), panels::ProgramPanels()},
        ProgramServices{},
        ProgramSteps{},
    };
}

}  // namespace pelvo3
