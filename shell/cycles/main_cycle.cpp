#include "shell/cycles/call_step.h"
#include "shell/cycles/main_cycle.h"

namespace cycles {

namespace {

template <class F>
bool Ask(const F& f, bool otherwise) {
    return f ? f() : otherwise;
}

}  // namespace

void MainCycle::Tick() {
    if (!gate_) return;
    ran = true;
    if (requests_.ownShipDangerReady.Take()) CallStep(steps_.dangerIntake);
    if (requests_.alarmIndication.Take()) CallStep(steps_.alarmIndication);
    if (requests_.symbolImagesStale.Take()) CallStep(steps_.symbolImages);
    if (requests_.chartSetListDirty.Take()) CallStep(steps_.chartSetList);
    if (requests_.autoZoom.Pending() && Ask(steps_.autoRangeOn, false)) {
        requests_.autoZoom.Take();
        CallStep(steps_.autoZoom);
    }
    // A picture client waits for another colour scheme: this drawing is not
    // the one it asked for.
    if (Ask(steps_.chartPictureWaitsForScheme, false)) requests_.mainViewDrawn.Take();
    if (chartSideReady && requests_.mainViewDrawn.Take()) CallStep(steps_.chartFollowUp);
    if (chartSideReady) {
        const uint8_t other = requests_.mainViewOtherDraw.exchange(0, std::memory_order_acq_rel);
        if (other != 0 && steps_.otherDraw) steps_.otherDraw(other);
        if (requests_.miniViewDrawn.Take()) CallStep(steps_.miniViewDrawn);
        if (requests_.serverViewDrawn.Take()) CallStep(steps_.serverViewDrawn);
    }
    if (requests_.miniLayout.Take()) CallStep(steps_.miniLayout);
    // The painter clears this request itself when it has painted.
    if (requests_.overlayRepaint.Pending()) CallStep(steps_.overlayRepaint);
    if (requests_.autoButton.Take()) CallStep(steps_.autoButton);
    if (requests_.routeReactivate.Pending() && !Ask(steps_.routeModified, false)) {
        requests_.routeReactivate.Take();
        CallStep(steps_.routeReactivate);
    }
    if (requests_.routeCheckStart.Pending()) {
        if (Ask(steps_.routeCheckBusy, false)) {
            requests_.routeCheckStart.Take();
        } else if (Ask(steps_.routeCheckCanStart, true)) {
            requests_.routeCheckStart.Take();
            CallStep(steps_.routeCheckStart);
        }
    }
    if (requests_.eblRepaint.Take()) CallStep(steps_.eblRepaint);
    CallStep(steps_.statusPanels);
    CallStep(steps_.readInputs);
    CallStep(steps_.ownShipUpdate);
    CallStep(steps_.depthPanel);
    if (alarmDtrDelay.Tick()) CallStep(steps_.alarmDtrEnd);
    CallStep(steps_.chartCursor);
    CallStep(steps_.alarmContact);
    if (requests_.radarOff.Take()) CallStep(steps_.radarOff);
    CallStep(steps_.standbyLimits);
    trackballDelay.Tick();
    CallStep(steps_.afterTick);
}

}  // namespace cycles
