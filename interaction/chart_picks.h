#pragma once

// What a default left click on the chart finds besides routes and objects:
// a target of the target table (its symbol as last drawn) and a NAVTEX
// message with positions. Plain scans over the program's tables; the caller
// shows what was found.

#include <cstdint>
#include <functional>
#include <span>

#include "shell/navtex_types.h"
#include "shell/target_types.h"

namespace interaction {

// The target display buttons: AIS, radar 1 and radar 2.
struct TargetButtonsDown {
    bool ais = true, arpa1 = true, arpa2 = true;
};

// Whether a click may select the target: AIS kinds 4 to 7 while AIS is
// shown, radar and simulated kinds below 4 while their radar is shown
// (radar 1 for keys below 3000, radar 2 from 3000), kind 8 always.
bool TargetSelectable(const shell::Arpa_typ& t, const TargetButtonsDown& buttons);

// The target under a click: the first occupied slot 0 to 1999 whose
// symbol lies less than 12 pixels from (x, y) on both axes, that is shown
// and selectable, other than the one already selected; the selected one
// when only it was hit; -1 when none. Without the display filter no target
// can be told shown: none is picked.
int PickTargetAt(std::span<const shell::Arpa_typ> table, int x, int y, const TargetButtonsDown& buttons,
                 const std::function<bool(int slot)>& isShown, int selected);

// The NAVTEX message under a click: the scan starts after the message picked
// last (`last`, -1 none), wraps from slot 299 to 0 and ends with that message
// itself, and takes the first message with positions on the chart (latitude
// not 0, show flag set) whose position, or any of its listed positions, lies
// within 10 pixels. -1 when none.
using ToScreenFn = std::function<bool(int32_t lon, int32_t lat, int* x, int* y)>;
int PickNavtexAt(std::span<const shell::navtexmsgtyp> store, int last, int x, int y, const ToScreenFn& toScreen);

}  // namespace interaction
