#pragma once

// The program-wide target table as the input fills it: handlers installed,
// every slot free and no MMSI left from an earlier test, the index taken
// anew, the own ship off Gothenburg with a known MMSI.

#include "platform/geodesy/geodesy.h"
#include "sensors/own_ship.h"
#include "sensors/targets/target_handlers.h"
#include "sensors/targets/target_store.h"
#include "shell/globals.h"
#include "shell/settings_block.h"

namespace targettest {

inline void PrepareProgramTargets() {
    targets::InstallTargetHandlers();
    shell::ClearTargetTable();
    for (shell::Arpa_typ& t : shell::targetTable) t.ais.mmsi = 0;
    targets::TargetInput& in = targets::ProgramTargetInput();
    targets::RebuildTargetIndex(in);
    in.counters = targets::TargetInputCounters{};
    // The input takes these with each sentence.
    shell::SettingsBlock.aisRangeNm = 20;
    shell::SettingsBlock.showNavtex = 1;
    shell::SettingsBlock.mmsi = 265000001;
    sensors::ownShip.ownPosition = {deg2nrm(11.5), deg2nrm(57.5)};
    sensors::ownShip.ownPositionValid = true;
    sensors::inputFlags.positionValid = true;
}

// The slot of the program's table that holds the key, -1 none.
inline int ProgramSlotOf(int32_t key) {
    for (int i = 0; i < 2000; ++i)
        if (shell::targetTable[i].slotInUse == key) return i;
    return -1;
}

}  // namespace targettest
