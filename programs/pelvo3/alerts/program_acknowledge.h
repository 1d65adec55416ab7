#pragma once

// The acknowledge action over the running program: the alert manager, the
// alert list window, the alarm port's DTR line and the target table.

#include <cstdint>
#include <functional>

#include "shell/common/hook_slots.h"

namespace alerts {
class AlarmManager;
}

namespace pelvo3 {

struct ProgramContext;

struct AcknowledgeRequest : public shell::HookOwner {
    bool showList = false;
    bool remote = false;  // from the alarm port
    int32_t number = 0;   // the alert a remote acknowledgement names; 0 none
    bool alarmSounding = false;
    // Only alerts: the targets' own alarms stay (a click on the mini map).
    bool leaveTargets = false;
    // The alert box shows nothing unacknowledged; the action may set it.
    bool* settled = nullptr;
    PELVO_HOOK_SLOT(alertButtonDown, bool());
};

// True when something was acknowledged, or the list shown or hidden.
bool AcknowledgeProgramAlarms(ProgramContext& context, alerts::AlarmManager* manager,
                              const AcknowledgeRequest& request);

}  // namespace pelvo3
