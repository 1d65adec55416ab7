#pragma once
// The sensor input as the program installs it, once per harness process: the
// own ship's and the targets' sentence handlers on an empty target table, and
// a clock held still so that what a run stores does not depend on when it ran.

#include "sensors/own_ship.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/system_clock.h"
#include "sensors/targets/target_handlers.h"
#include "shell/globals.h"

namespace fuzznet {

inline void InstallSensorInputOnce() {
    class FixedClock : public sensors::SystemClock {
    public:
        sensors::ClockTime Now() const override { return {2026, 12, 12, 14, 0, 0}; }
        bool Set(const sensors::ClockTime&) override { return false; }
    };
    static bool done = false;
    if (done) return;
    done = true;
    static FixedClock clock;
    sensors::SetInputClock(&clock);
    sensors::ResetSentenceHandlers();
    sensors::InstallOwnShipHandlers();
    shell::ClearTargetTable();
    targets::InstallTargetHandlers();
}

}  // namespace fuzznet
