#pragma once

// The 100 ms main cycle: turns the requests that callbacks, handlers and the
// sensor readers leave behind into chart and window work, reads every sensor
// input and drives the own-ship update, in one fixed order. Plain logic over
// the steps it is given; the program binds every step or names the ones it
// leaves empty, with the reason, in its wiring list.

#include <cstdint>
#include <functional>

#include "shell/common/hook_slots.h"
#include "shell/cycles/countdown.h"
#include "shell/cycles/cycle_requests.h"

namespace cycles {

// One step a line: name, signature, what it is for.
#define PELVO_MAIN_CYCLE_STEPS(HOOK)                                       \
    HOOK(dangerIntake, void())                                             \
    HOOK(alarmIndication, void())                                          \
    HOOK(symbolImages, void())                                             \
    HOOK(chartSetList, void())                                             \
    HOOK(autoZoom, void()) /* only when the automatic range is on */       \
    HOOK(autoRangeOn, bool())                                              \
    HOOK(chartPictureWaitsForScheme, bool())                               \
    HOOK(chartFollowUp, void()) /* the main view drew */                   \
    HOOK(otherDraw, void(uint8_t))                                         \
    HOOK(miniViewDrawn, void())                                            \
    HOOK(serverViewDrawn, void())                                          \
    HOOK(miniLayout, void())                                               \
    HOOK(overlayRepaint, void())                                           \
    HOOK(autoButton, void())                                               \
    HOOK(routeModified, bool())                                            \
    HOOK(routeReactivate, void())                                          \
    HOOK(routeCheckBusy, bool())                                           \
    HOOK(routeCheckCanStart, bool())                                       \
    HOOK(routeCheckStart, void())                                          \
    HOOK(eblRepaint, void())                                               \
    HOOK(statusPanels, void())                                             \
    HOOK(readInputs, void()) /* serial, TCP and IEC 61162-450 inputs */    \
    HOOK(ownShipUpdate, void())                                            \
    HOOK(depthPanel, void())                                               \
    HOOK(alarmDtrEnd, void())                                              \
    HOOK(chartCursor, void()) /* the chart's cursor where the pointer is */ \
    HOOK(alarmContact, void()) /* the alarm indication's contact delay */  \
    HOOK(radarOff, void())                                                 \
    HOOK(standbyLimits, void())                                            \
    HOOK(afterTick, void()) /* outputs woken, route monitoring */

struct MainCycleSteps {
    PELVO_HOOK_MEMBERS(PELVO_MAIN_CYCLE_STEPS)
};

class MainCycle {
public:
    MainCycle(CycleRequests& requests, MainCycleSteps steps, const bool& gate)
        : requests_(requests), steps_(std::move(steps)), gate_(gate) {}

    void Tick();
    const MainCycleSteps& Steps() const { return steps_; }

    // Set on every tick that ran; the one-second cycle reads and clears it.
    bool ran = false;
    bool chartSideReady = false;
    // Drops DTR on the alarm port again at its end.
    Countdown alarmDtrDelay;
    Countdown trackballDelay;

private:
    CycleRequests& requests_;
    MainCycleSteps steps_;
    const bool& gate_;
};

}  // namespace cycles
