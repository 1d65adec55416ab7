#include "programs/pelvo3/program_context.h"

#include "platform/panels/panel_libraries.h"
#include "sensors/input_hooks.h"
#include "sensors/own_ship.h"
#include "sensors/ports/port.h"
#include "sensors/targets/target_handlers.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

ProgramContext MakeProgramContext() {
    return ProgramContext{
        ProgramRecords{SettingsBlock, settingsfile::settingsFileValues, primaryRoute, targetTable, sensorTimeouts,
                       sensors::ownShip, sensors::inputFlags, primarySource, secondaryRoute, activeRoute,
                       routeExchange, std::span<navtexmsgtyp>(navtexRing, kNavtexRingSlots)},
        ProgramSensors{sensors::ComPorts(), sensors::Hooks(), targets::ProgramTargetRouter(), panels::ProgramPanels()},
    };
}
