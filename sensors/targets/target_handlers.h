#pragma once

// The program-wide target input and its place in the input dispatcher: the
// handlers of the target, AIS, alert, route, NAVTEX and object-transfer
// sentences, bound to the sensor-source table, the own-ship state, the
// target table, the NAVTEX ring and the primary route.

#include "sensors/sentence_dispatch.h"
#include "sensors/targets/target_sentence_router.h"

namespace targets {

// The one instance over the program-wide tables.
TargetInput& ProgramTargetInput();
TargetSentenceRouter& ProgramTargetRouter();

// Registers the handlers with the dispatcher. Called once at start-up,
// after the own-ship handlers.
void InstallTargetHandlers();

// Takes the target-input settings from the settings block and the main
// settings file (AIS ranges, vessel watch, alert ports, object-transfer
// input...). Each sentence and each second takes them anew, so a value
// changed on a settings page reaches the next one.
void ApplyTargetSettings();

// The own station's VDO sentence (own-ship part and AIS part).
unsigned HandleOwnVdo(const sensors::SentenceContext& sentence);

// The one-second work of the target input: radar countdowns, the NAVTEX
// input, and the received route (assembled into the primary route).
void TargetInputSecondTick(int32_t primaryRouteState, const RouteDefaults& defaults, const shell::geometry::TurnContext& turns,
                           bool& routeChanged);

}  // namespace targets
