#pragma once

// The bridge tools as the other parts use them: the bearing list and the
// calculator's lines of position that the chart's tools feed, the GNSS
// monitor and its panel, the publications, the ACR sentences and the own
// ship's sources. The context holds it while the bridge tools run.

#include <cstdint>
#include <string>

#include "programs/pelvo3/context/program_bridge_services.h"

struct GeoPoint;
namespace bridge {
class ADPManager;
class BearingList;
class LopPage;
class ZUderidSyncManager;
}  // namespace bridge
namespace sensors::output {
class AcrSentenceSource;
}

namespace pelvo3 {

class ProgramDeadReckoning;

class BridgeTools : public AnchorWatchState {
public:
    // The GNSS interference monitor; null while it is not configured.
    virtual bridge::ZUderidSyncManager* gnss() = 0;
    virtual void ToggleGnssPanel() = 0;
    virtual bridge::ADPManager& publications() = 0;
    // What the output composer asks for the ACR sentence each cycle.
    virtual sensors::output::AcrSentenceSource& acr() = 0;
    virtual bridge::BearingList& bearings() = 0;
    virtual bridge::LopPage& lops() = 0;
    // The radar cursor's target (from `reference` on the bearing over the
    // range) as a bearing and a range line of position on the calculator.
    virtual void AddRadarLop(const GeoPoint& reference, float bearingDeg, float rangeHundredths,
                             const std::string& radarName) = 0;
    // The own-ship block's source choice; the sensor record dead reckoning
    // started from (-1 none).
    virtual int32_t OwnShipSources() = 0;
    virtual ProgramDeadReckoning& deadReckoning() = 0;

protected:
    ~BridgeTools() override = default;
};

}  // namespace pelvo3
