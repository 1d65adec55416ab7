#pragma once

// The 100 ms main cycle: turns the requests that callbacks, handlers and the
// sensor readers leave behind into chart and window work, reads every sensor
// input and drives the own-ship update, in one fixed order. Plain logic over
// the steps it is given; each step is optional.

#include <functional>

#include "shell/cycles/countdown.h"
#include "shell/cycles/cycle_requests.h"

namespace cycles {

struct MainCycleSteps {
    std::function<void()> dangerIntake;
    std::function<void()> alarmIndication;
    std::function<void()> symbolImages;
    std::function<void()> chartSetList;
    std::function<void()> autoZoom;  // only when the automatic range is on
    std::function<bool()> autoRangeOn;
    std::function<bool()> chartPictureWaitsForScheme;
    std::function<void()> chartFollowUp;  // the main view drew
    std::function<void(uint8_t)> otherDraw;
    std::function<void()> miniViewDrawn;
    std::function<void()> serverViewDrawn;
    std::function<void()> miniLayout;
    std::function<void()> overlayRepaint;
    std::function<void()> autoButton;
    std::function<bool()> routeModified;
    std::function<void()> routeReactivate;
    std::function<bool()> routeCheckBusy;
    std::function<bool()> routeCheckCanStart;
    std::function<void()> routeCheckStart;
    std::function<void()> eblRepaint;
    std::function<void()> statusPanels;
    // Serial ports, TCP inputs and the IEC 61162-450 queues.
    std::function<void()> readInputs;
    std::function<void()> ownShipUpdate;
    std::function<void()> depthPanel;
    std::function<void()> alarmDtrEnd;
    std::function<void()> alarmContact;  // the alarm indication's contact delay
    std::function<void()> radarOff;
    std::function<void()> standbyLimits;
    std::function<void()> afterTick;  // outputs woken, route monitoring
};

class MainCycle {
public:
    MainCycle(CycleRequests& requests, MainCycleSteps steps, const bool& gate)
        : requests_(requests), steps_(std::move(steps)), gate_(gate) {}

    void Tick();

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
