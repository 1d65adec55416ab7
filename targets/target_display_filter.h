#pragma once

// Which targets of the program's target table are drawn and can be picked:
// the screen limits, a target in alarm always, the mariner's switches for
// AIS aids to navigation, SAR aircraft and AIS-SART, MOB and EPIRB devices,
// sleeping targets beyond the AIS range and sleeping class B targets beyond
// the class B range, seismic streamers on the standard display, and for
// radar targets the radar buttons and the radar-to-AIS association. Reads
// the table only; the caller hands the settings as they stand now.

#include <span>

#include "shell/target_types.h"
#include "targets/target_connector.h"

namespace targets {

// A range of this many NM or more sets no limit.
constexpr float kNoRangeLimit = 9999.0f;

struct DisplayFilterSettings {
    bool showAidsToNavigation = true;  // targets_show_aton
    bool showSart = true;              // targets_show_sart: AIS-SART, MOB and EPIRB
    bool showSarAircraft = true;       // targets_show_sarair
    bool hideSleepingClassB = false;   // ais_hideB
    float sleepingRange = kNoRangeLimit;  // NM: the AIS range
    float classBRange = kNoRangeLimit;    // NM: the active range
    bool standardDisplay = false;      // the main chart shows the standard display category
    ConnectorSettings connector;       // the radar buttons, "show associated as AIS"
};

// Whether the target in `slot` is shown. With ignoreHorizontal a target far
// left or right of the screen still counts (its trail may reach in).
bool IsTargetShown(std::span<const shell::Arpa_typ> table, int slot, bool ignoreHorizontal,
                   const DisplayFilterSettings& settings, const TargetConnector& connector);

}  // namespace targets
