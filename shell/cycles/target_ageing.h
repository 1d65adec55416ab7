#pragma once

// Targets age by one second per run of the one-second cycle. A target whose
// reports stop is first marked lost soon ('L'), then lost ('X'), after times
// that depend on its kind; a lost target that can no longer be drawn is
// removed. Dead-reckoned targets move on from their last report instead.

#include <cstdint>
#include <functional>
#include <span>

#include "shell/target_types.h"

namespace cycles {

struct AgeingContext {
    // A replay that is not playing holds every age at 0.
    bool replayPaused = false;
    // The clock of this run, seconds.
    int64_t clockSeconds = 0;
    // Targets farther than this (NM) are out of the display range; 0 no limit.
    float displayRange = 0;
    // Whether the target's screen point lies in the chart window.
    std::function<bool(const shell::Arpa_typ&)> onChart;
    // A target moved (dead reckoning): its screen point is due.
    std::function<void(shell::Arpa_typ&)> moved;
    // The lost letter changed for the target of this slot, linked to
    // another: the link is taken anew (a lost target has no partner).
    std::function<void(int slot)> associationChanged;
    // The target of this slot was removed (its slot is free already): its
    // link goes, its dialog goes when it shows it.
    std::function<void(int slot)> removed;
};

struct AgeingResult {
    int markedLostSoon = 0;
    int markedLost = 0;
    int removed = 0;
    bool redraw = false;
    // Links and removals no hook was there to tell.
    int untold = 0;
};

// The lost-soon and lost ages (seconds) of a target.
struct LostAges {
    int32_t lostSoon;
    int32_t lost;
};
LostAges LostAgesOf(const shell::Arpa_typ& target);

AgeingResult AgeTargets(std::span<shell::Arpa_typ> targets, const AgeingContext& context);

}  // namespace cycles
