#pragma once

// The targets subsystem in the running program: the radar-to-AIS association
// and the target dialog's state plugged into the target input's hooks, so
// that associations are kept, AIS safety texts (types 12 and 14) and the AIS
// alarm are shown, and the radar route link that the route sentences go out
// on is kept open by the one-second upkeep. Main thread only.

#include <functional>
#include <string>

#include "programs/pelvo3/radar_route_link.h"
#include "routemonitor/socket_upkeep.h"
#include "targets/target_connector.h"
#include "targets/target_dialog_state.h"

struct ProgramContext;

class ProgramTargets {
public:
    explicit ProgramTargets(ProgramContext& context);
    ~ProgramTargets();
    ProgramTargets(const ProgramTargets&) = delete;
    ProgramTargets& operator=(const ProgramTargets&) = delete;

    // Installs the hooks; onShow receives each new text to show the mariner.
    void Start(std::function<void(const std::string&)> onShow);
    void Stop();
    // The one-second upkeep of the radar route link.
    void Tick1s();

    targets::TargetConnector& connector() { return connector_; }
    targets::TargetDialogState& dialog() { return dialog_; }
    RadarRouteSocket& radarLink() { return radarLink_; }

private:
    ProgramContext& context_;
    targets::TargetConnector connector_;
    targets::TargetDialogState dialog_;
    targets::ConnectorSettings settings_;
    RadarRouteSocket radarLink_;
    bool started_ = false;
};
