#pragma once

// The target display filter as the running program applies it wherever
// targets are drawn or picked: the settings are read as they stand at each
// question, the radar-to-AIS links from the targets part (none while it
// does not run, as nothing links them then).

#include "targets/target_display_filter.h"

namespace pelvo3 {

struct ProgramContext;

// The radar 1 and radar 2 buttons as the caller reads them now.
struct RadarButtons {
    bool radar1 = true, radar2 = true;
};

// The filter's settings now: the Boat/TGT page's switches and ranges, the
// main chart's display category, and the radar buttons given.
targets::DisplayFilterSettings TargetFilterSettings(const ProgramContext& context, RadarButtons radars);

// Whether the target in `slot` is shown (ignoreHorizontal: its screen x
// left out, for the trails).
bool TargetShown(const ProgramContext& context, int slot, bool ignoreHorizontal, RadarButtons radars);

}  // namespace pelvo3
