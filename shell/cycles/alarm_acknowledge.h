#pragma once

// The acknowledge action of the alert button, the keys, the function
// keyboard and a remote acknowledgement on the alarm port: it acknowledges
// through the alert manager, shows or hides the alert list, pulses the
// alarm port's DTR line when silencing is remote, and acknowledges the
// target alarms of the target table.
//
// A remote acknowledgement acknowledges (or silences) only the alert it
// names: a bridge alert system answering one alert never acknowledges
// alarms the mariner has not seen.

#include <cstdint>
#include <span>

#include "shell/target_types.h"

namespace cycles {

class AlertActions {
public:
    virtual ~AlertActions() = default;
    virtual bool ManagerPresent() const = 0;
    virtual int32_t ActiveAlarmsAndWarnings() const = 0;
    virtual int32_t Unacknowledged() const = 0;
    virtual void AcknowledgeTop() = 0;
    virtual void AcknowledgeNumber(int32_t number) = 0;
    virtual void SilenceNumber(int32_t number) = 0;
    virtual bool AlertListVisible() const = 0;
    virtual void ShowAlertList() = 0;
    virtual void HideAlertList() = 0;
    virtual bool AlertButtonDown() const = 0;
    virtual void PulseDtr() = 0;
    virtual void TargetRemoved(const shell::Arpa_typ& target) = 0;
};

struct AcknowledgeState {
    bool remoteSilence = false;  // [Setup] remote_silence
    bool alarmSounding = false;
    bool& settled;  // the alert box shows nothing unacknowledged
};

// Target alarm of one slot: an unacknowledged alarm is acknowledged; a lost
// target in alarm is removed. True when the overlay needs a redraw.
bool AckTargetAlarm(shell::Arpa_typ& target);

// showList: the list may be shown; remote: from the alarm port; number:
// the alert a remote acknowledgement names. True when something was done.
bool AcknowledgeAlarms(bool showList, bool remote, int32_t number, AlertActions& alerts, AcknowledgeState& state,
                       std::span<shell::Arpa_typ> targets);

}  // namespace cycles
