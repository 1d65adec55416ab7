// Lost-sensor and link alerts from the sensor watchdogs, and the switches
// that publish chart-area alerts as warnings or cautions.

#include "alerts/alarm_manager.h"

namespace alerts {

int AlarmManager::GetSensorStatus(int number) const {
    if (number < 0 || number > 23) return 0;
    return sensorStatus[static_cast<std::size_t>(number)];
}

void AlarmManager::SetSensorStatus(int number, bool present) {
    if (number < 0 || number > 23) return;
    const uint8_t value = present ? 1 : 0;
    if (sensorStatus[static_cast<std::size_t>(number)] == value) return;

    const bool tcOn = program.trackControlEnabled;
    const int apType = settings.tcApType;
    const bool tc2 = tcOn && apType >= 2;
    const bool bamCodes = !legacyMode || tc2;
    const bool trackSteering = program.steeringMode == 'T';
    auto running = [this](int sensor) {
        return program.sensorCountdownRunning ? program.sensorCountdownRunning(sensor) : false;
    };
    auto raise = [this](int code, const std::string& text = {}) { RaiseAlert(code + 1000, code, text); };
    auto clear = [this](int code) { ClearAlert(code + 1000, code); };

    switch (number) {
        case 0:
        case 1: {
            const int which = number;  // 0 position 1, 1 position 2
            if (!present) {
                if (bamCodes) {
                    if (tc2 && trackSteering && !running(0) && !running(1)) {
                        raise(284);
                        raise(562);
                        if (apType >= 3) trackControlStopCountdown = 110;
                    }
                    raise(which == 0 ? 558 : 559);
                } else {
                    raise(which == 0 ? 263 : 264);
                }
                clear(272);
                if (hooks.positionLost) hooks.positionLost(which);
            } else {
                if (bamCodes) {
                    clear(which == 0 ? 558 : 559);
                    clear(284);
                } else {
                    clear(which == 0 ? 263 : 264);
                }
                if (tc2) {
                    clear(562);
                    trackControlStoppedFlag = false;
                    if (hooks.trackControlStopped) hooks.trackControlStopped(false);
                    if (apType >= 3 && trackSteering) raise(568);
                }
            }
            break;
        }
        case 2:
        case 3:
            if (legacyMode && !tc2) {
                if (!present)
                    raise(number == 2 ? 525 : 526);
                else
                    clear(number == 2 ? 525 : 526);
            }
            break;
        case 4:
        case 5: {
            const bool first = number == 4;
            const bool simpleTc = tcOn && apType < 2;
            if (!present) {
                if (!simpleTc) {
                    if (tc2 && trackSteering && !running(4) && !running(5)) raise(285);
                    if (!legacyMode && running(first ? 5 : 4))
                        RaiseAlert(first ? 2035 : 2036, first ? 1035 : 1036);
                    else
                        raise(first ? 527 : 528);
                } else {
                    raise(first ? 274 : 275);
                }
                clear(268);
            } else {
                if (!simpleTc) {
                    clear(first ? 527 : 528);
                    ClearAlert(first ? 2035 : 2036, first ? 1035 : 1036);
                } else {
                    clear(first ? 274 : 275);
                }
                if (tc2) clear(285);
            }
            break;
        }
        case 6:
            if (!present) {
                if (!tcOn || (apType >= 2 && !trackSteering)) {
                    raise(529);
                } else {
                    raise(276);
                    if (trackSteering) raise(562);
                }
            } else {
                clear(276);
                clear(529);
                if (tcOn) {
                    clear(562);
                    if (apType >= 3 && trackSteering) raise(569);
                }
            }
            break;
        case 7:
        case 8:
            if (!present && hooks.markRadarTargetsLost) hooks.markRadarTargetsLost(number == 7 ? 1 : 2);
            break;
        case 11:
            if (!present) {
                if (program.aisReceived) RaiseAlert(3534, 534);
                if (hooks.markAisTargetsLost) hooks.markAisTargetsLost();
            } else if (program.aisReceived) {
                ClearAlert(3534, 534);
            }
            break;
        case 13:
            if (!present)
                raise(536);
            else
                clear(536);
            break;
        case 16:
            if (!present) {
                if (apType >= 2) raise(565, "Autopilot data lost");
                if (trackSteering && apType < 2) {
                    raise(270, "Autopilot data lost");
                    clear(562);
                    raise(560);
                }
                SetRemoteLink(false);
            } else if (apType < 2) {
                clear(270);
            } else {
                clear(565);
            }
            break;
        case 18:
            if (settings.monitorAlarm) {
                if (!present)
                    raise(273, "Lost monitor control and alert buzzer");
                else
                    clear(273);
            }
            break;
        case 20:
            if (!present)
                raise(557);
            else
                clear(557);
            break;
        case 23:
            if (tc2 && apType == 2) {
                if (!present)
                    raise(566);
                else
                    clear(566);
            }
            break;
        default: break;
    }
    sensorStatus[static_cast<std::size_t>(number)] = value;
    sensorSequenceLetter = sensorSequenceLetter == 'N' ? 'P' : 'N';
}

// Ends and removes every alert of a code that the switch no longer uses.
void AlarmManager::EndAlertsOfCode(int32_t code) {
    bool removed = false;
    for (std::size_t i = 0; i < alerts.size();) {
        TAlarm& a = alerts[i];
        if (a.code != code) {
            ++i;
            continue;
        }
        a.lastChangeTime = Now();
        a.StepRevision();
        a.acknowledged = true;
        a.active = false;
        QueueRemovalAlr(a);
        if (outputMode == 2) SendAlf(a);
        alerts.erase(alerts.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed) StateChanged();
}

void AlarmManager::SetAreaAlertAsWarning(bool on) {
    if (areaAlertAsWarning == on) return;
    areaAlertAsWarning = on;
    EndAlertsOfCode(on ? 1033 : 524);
}

void AlarmManager::SetHazardAlertAsWarning(bool on) {
    if (hazardAlertAsWarning == on) return;
    hazardAlertAsWarning = on;
    EndAlertsOfCode(on ? 1034 : 538);
}

}  // namespace alerts
