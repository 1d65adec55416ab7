#include "shell/cycles/call_step.h"
#include "shell/cycles/ten_second_cycle.h"

namespace cycles {

void TenSecondCycle::Tick(bool chartUpdateRunning) {
    tenSecondFlag = true;
    CallStep(steps_.panelsAndLists);
    if (routeAutosave.Tick()) CallStep(steps_.routeAutosave);
    CallStep(steps_.importMessage);
    CallStep(steps_.linkSupervision);
    // The counter goes on counting while a chart update holds the refresh.
    if (++hourCounter > kRunsPerHour && !chartUpdateRunning) {
        hourCounter = 0;
        CallStep(steps_.hourlyRefresh);
    }
    if (steps_.dayOfYear) {
        const int day = steps_.dayOfYear();
        if (day != trackDay && steps_.positionKnown && steps_.positionKnown()) {
            trackDay = day;
            CallStep(steps_.newTrackDay);
        }
    }
}

}  // namespace cycles
