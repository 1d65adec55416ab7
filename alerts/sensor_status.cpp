// Lost-sensor and link alerts from the sensor watchdogs, and the switches
// that publish chart-area alerts as warnings or cautions.

#include "alerts/alarm_manager.h"

namespace alerts {

namespace {

// Alerts a lost or returning sensor raises or clears besides its own.
constexpr int32_t kCodeHeadingDifference = 268;
constexpr int32_t kCodePositionDifference = 272;
constexpr int32_t kCodeAllPositionsLost = 284;
constexpr int32_t kCodeAllHeadingsLost = 285;
constexpr int32_t kCodeTrackControlStopped = 560;
constexpr int32_t kCodeSwitchToHeadingControl = 562;
constexpr int32_t kCodeValidPositionAvailable = 568;
constexpr int32_t kCodeValidSpeedAvailable = 569;

// Track control of this type stops by itself this long after all positions went.
constexpr int32_t kTrackControlStopSeconds = 110;

}  // namespace

enum class SensorGroup : uint8_t {
    Position,
    CogSog,
    Heading,
    WaterSpeed,
    RadarTargets,
    Ais,
    Wind,
    Autopilot,
    Monitor,
    AlertLink,
    AutopilotAlerts,
};

// The slots whose status raises or clears alerts; the other slots only keep
// their status. An alert's key is its code + 1000 unless the row names one.
struct SensorAlertRow {
    int slot;
    SensorGroup group;
    int number;            // 1 or 2 of a pair of sensors, else 0
    int partner;           // the other slot of the pair, else -1
    int32_t code;          // the alert (with BAM codes where the two differ)
    int32_t legacyCode;    // in legacy mode without BAM codes
    int32_t trackControl;  // with the older track-control autopilot types
    int32_t caution;       // while the partner still delivers, without legacy mode
    int32_t key;           // 0: code + 1000
    const char* text;      // null: none
};

namespace {

using enum SensorGroup;

constexpr SensorAlertRow kSensorAlertRows[] = {
    {shell::kTimeoutPosition1, Position, 1, shell::kTimeoutPosition2, 558, 263, 0, 0, 0, nullptr},
    {shell::kTimeoutPosition2, Position, 2, shell::kTimeoutPosition1, 559, 264, 0, 0, 0, nullptr},
    {shell::kTimeoutCogSog1, CogSog, 1, shell::kTimeoutCogSog2, 0, 525, 0, 0, 0, nullptr},
    {shell::kTimeoutCogSog2, CogSog, 2, shell::kTimeoutCogSog1, 0, 526, 0, 0, 0, nullptr},
    {shell::kTimeoutHeading1, Heading, 1, shell::kTimeoutHeading2, 527, 0, 274, 1035, 0, nullptr},
    {shell::kTimeoutHeading2, Heading, 2, shell::kTimeoutHeading1, 528, 0, 275, 1036, 0, nullptr},
    {shell::kTimeoutSpeedLog, WaterSpeed, 0, -1, 529, 0, 276, 0, 0, nullptr},
    {shell::kTimeoutRadarTargets1, RadarTargets, 1, shell::kTimeoutRadarTargets2, 0, 0, 0, 0, 0, nullptr},
    {shell::kTimeoutRadarTargets2, RadarTargets, 2, shell::kTimeoutRadarTargets1, 0, 0, 0, 0, 0, nullptr},
    {shell::kTimeoutAis, Ais, 0, -1, 534, 0, 0, 0, 3534, nullptr},
    {shell::kTimeoutRelativeWind, Wind, 0, -1, 536, 0, 0, 0, 0, nullptr},
    {shell::kTimeoutAutopilot, Autopilot, 0, -1, 565, 0, 270, 0, 0, "Autopilot data lost"},
    {shell::kTimeoutDisplayMonitor, Monitor, 0, -1, 273, 0, 0, 0, 0, "Lost monitor control and alert buzzer"},
    {shell::kTimeoutAlertHeartbeat, AlertLink, 0, -1, 557, 0, 0, 0, 0, nullptr},
    {shell::kTimeoutAutopilotAlerts, AutopilotAlerts, 0, -1, 566, 0, 0, 0, 0, nullptr},
};

const SensorAlertRow* RowOfSlot(int slot) {
    for (const SensorAlertRow& row : kSensorAlertRows)
        if (row.slot == slot) return &row;
    return nullptr;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < shell::kSensorTimeoutSlots; }

}  // namespace

int AlarmManager::GetSensorStatus(int number) const {
    if (!ValidSlot(number)) return 0;
    return sensorStatus[static_cast<std::size_t>(number)];
}

void AlarmManager::SetSensorStatus(int number, bool present) {
    if (!ValidSlot(number)) return;
    const uint8_t value = present ? 1 : 0;
    if (sensorStatus[static_cast<std::size_t>(number)] == value) return;
    if (const SensorAlertRow* row = RowOfSlot(number)) {
        if (present)
            SensorPresent(*row);
        else
            SensorLost(*row);
    }
    sensorStatus[static_cast<std::size_t>(number)] = value;
    sensorSequenceLetter = sensorSequenceLetter == 'N' ? 'P' : 'N';
}

namespace {

// The program state the rules ask about, read once per change.
struct SensorRuleState {
    bool trackControl;   // track control enabled
    int apType;          // tc_ap_type
    bool tc2;            // track control with autopilot type 2 or more
    bool bamCodes;       // not legacy mode, or tc2
    bool trackSteering;  // autopilot steering mode "T"
};

SensorRuleState RuleState(const AlertProgramState& program, const AlertSettings& settings, bool legacyMode) {
    SensorRuleState s{};
    s.trackControl = program.TrackControl();
    s.apType = settings.tcApType;
    s.tc2 = s.trackControl && s.apType >= 2;
    s.bamCodes = !legacyMode || s.tc2;
    s.trackSteering = program.Steering() == 'T';
    return s;
}

int32_t KeyOf(const SensorAlertRow& row, int32_t code) {
    return code == row.code && row.key != 0 ? row.key : code + 1000;
}

}  // namespace

void AlarmManager::SensorLost(const SensorAlertRow& row) {
    const SensorRuleState s = RuleState(program, settings, legacyMode);
    auto running = [this](int slot) {
        return program.CountdownRunning(slot);
    };
    auto raise = [&](int32_t code) { RaiseAlert(KeyOf(row, code), code, row.text ? row.text : std::string()); };
    auto raiseOther = [this](int32_t code) { RaiseAlert(code + 1000, code); };
    auto clearOther = [this](int32_t code) { ClearAlert(code + 1000, code); };

    switch (row.group) {
        case Position:
            if (s.bamCodes) {
                if (s.tc2 && s.trackSteering && !running(shell::kTimeoutPosition1) && !running(shell::kTimeoutPosition2)) {
                    raiseOther(kCodeAllPositionsLost);
                    raiseOther(kCodeSwitchToHeadingControl);
                    if (s.apType >= 3) trackControlStopCountdown = kTrackControlStopSeconds;
                }
                raise(row.code);
            } else {
                raise(row.legacyCode);
            }
            clearOther(kCodePositionDifference);
            if (hooks.positionLost) hooks.positionLost(row.number - 1);
            break;
        case CogSog:
            if (legacyMode && !s.tc2) raise(row.legacyCode);
            break;
        case Heading:
            if (s.trackControl && s.apType < 2) {
                raise(row.trackControl);
            } else {
                if (s.tc2 && s.trackSteering && !running(shell::kTimeoutHeading1) && !running(shell::kTimeoutHeading2))
                    raiseOther(kCodeAllHeadingsLost);
                if (!legacyMode && running(row.partner))
                    raise(row.caution);
                else
                    raise(row.code);
            }
            clearOther(kCodeHeadingDifference);
            break;
        case WaterSpeed:
            if (!s.trackControl || (s.apType >= 2 && !s.trackSteering)) {
                raise(row.code);
            } else {
                raise(row.trackControl);
                if (s.trackSteering) raiseOther(kCodeSwitchToHeadingControl);
            }
            break;
        case RadarTargets:
            if (hooks.markRadarTargetsLost) hooks.markRadarTargetsLost(row.number);
            break;
        case Ais:
            if (program.aisReceived) raise(row.code);
            if (hooks.markAisTargetsLost) hooks.markAisTargetsLost();
            break;
        case Autopilot:
            if (s.apType >= 2) raise(row.code);
            if (s.trackSteering && s.apType < 2) {
                raise(row.trackControl);
                clearOther(kCodeSwitchToHeadingControl);
                raiseOther(kCodeTrackControlStopped);
            }
            SetRemoteLink(false);
            break;
        case Monitor:
            if (settings.monitorAlarm) raise(row.code);
            break;
        case Wind:
        case AlertLink: raise(row.code); break;
        case AutopilotAlerts:
            if (s.tc2 && s.apType == 2) raise(row.code);
            break;
    }
}

void AlarmManager::SensorPresent(const SensorAlertRow& row) {
    const SensorRuleState s = RuleState(program, settings, legacyMode);
    auto clear = [&](int32_t code) { ClearAlert(KeyOf(row, code), code); };
    auto raiseOther = [this](int32_t code) { RaiseAlert(code + 1000, code); };
    auto clearOther = [this](int32_t code) { ClearAlert(code + 1000, code); };

    switch (row.group) {
        case Position:
            if (s.bamCodes) {
                clear(row.code);
                clearOther(kCodeAllPositionsLost);
            } else {
                clear(row.legacyCode);
            }
            if (s.tc2) {
                clearOther(kCodeSwitchToHeadingControl);
                trackControlStoppedFlag = false;
                if (hooks.trackControlStopped) hooks.trackControlStopped(false);
                if (s.apType >= 3 && s.trackSteering) raiseOther(kCodeValidPositionAvailable);
            }
            break;
        case CogSog:
            if (legacyMode && !s.tc2) clear(row.legacyCode);
            break;
        case Heading:
            if (s.trackControl && s.apType < 2) {
                clear(row.trackControl);
            } else {
                clear(row.code);
                clear(row.caution);
            }
            if (s.tc2) clearOther(kCodeAllHeadingsLost);
            break;
        case WaterSpeed:
            clear(row.trackControl);
            clear(row.code);
            if (s.trackControl) {
                clearOther(kCodeSwitchToHeadingControl);
                if (s.apType >= 3 && s.trackSteering) raiseOther(kCodeValidSpeedAvailable);
            }
            break;
        case RadarTargets: break;
        case Ais:
            if (program.aisReceived) clear(row.code);
            break;
        case Autopilot: clear(s.apType < 2 ? row.trackControl : row.code); break;
        case Monitor:
            if (settings.monitorAlarm) clear(row.code);
            break;
        case Wind:
        case AlertLink: clear(row.code); break;
        case AutopilotAlerts:
            if (s.tc2 && s.apType == 2) clear(row.code);
            break;
    }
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
