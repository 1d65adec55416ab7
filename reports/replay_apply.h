#pragma once

// Applies played replay records to the own-ship state and the target
// table: the own ship takes the recorded position and motion, radar targets
// come in as tracked-target reports and AIS targets as position reports,
// through the target table's one door. The chart view and the position
// offset records are not restored.

#include <cstdint>
#include <functional>

#include "platform/geodesy/geodesy.h"
#include "reports/replay_player.h"

namespace sensors {
struct OwnShipState;
struct InputFlags;
}  // namespace sensors
namespace targets {
struct TargetInput;
}

namespace reports {

struct ReplayStateHooks {
    // The minute shown: the dialog's time picker and the main window's clock labels.
    std::function<void(int minuteOfDay)> showTime;
    // The AIS ship database browser asked for this target: automatic
    // following off and the main view centred on it; true when centred.
    std::function<bool(const GeoPoint& position)> centreOnTarget;
    // The 100 ms cycle once, so the chart and the panels show the minute.
    std::function<void()> runMainCycle;
};

// Frees every target slot before a replay shows its first minute.
void ClearReplayTargets(targets::TargetInput& targets);

class ReplayStateSink : public ReplaySink {
public:
    ReplayStateSink(sensors::OwnShipState& own, sensors::InputFlags& flags, targets::TargetInput& targets,
                    ReplayStateHooks hooks);

    void ShowTime(int minuteOfDay) override;
    void Apply(const ReplayRecord& record) override;
    void MinuteDone() override;

    // The MMSI the AIS ship database browser asks to find; -1 none.
    int32_t aisBrowserMmsi = -1;
    // Set by the own-ship record.
    float displayHeading = 0;
    int16_t positionSourceCode = 0;  // 12 while replay mode is on
    char positionModeIndicator = ' ';

private:
    void ApplyOwnShip(const ReplayRecord& r);
    void ApplyRadarTarget(const ReplayRecord& r);
    void ApplyAisTarget(const ReplayRecord& r);

    sensors::OwnShipState& own_;
    sensors::InputFlags& flags_;
    targets::TargetInput& targets_;
    ReplayStateHooks hooks_;
};

}  // namespace reports
