#pragma once

// The periodic output: turns the published output state into the sentences
// other bridge equipment expects of the ECDIS (watch alarm, track-pilot
// data, RMC, the program's own status sentences, route and steering
// sentences, route transfer, NAVTEX receiver query, camera tracking and AIS
// information answers). Runs only on the general output thread, once per
// wake-up, from its own copy of the state.

#include <atomic>
#include <cstdint>

#include "platform/win/locks.h"
#include "sensors/output/autopilot_commands.h"
#include "sensors/output/output_links.h"
#include "sensors/output/output_port.h"
#include "sensors/output/output_state.h"
#include "sensors/output/sentence_batch.h"

namespace sensors::output {

struct ComposerLinks {
    OutputPortTable* ports = nullptr;
    // Serialises the sends to the TCP clients with the heading forwarder.
    ordan::util::CritSection* outputLock = nullptr;
    TcpClientSink* tcp = nullptr;
    RadarRouteLink* radar = nullptr;
    BackupNavigatorAlarm* backupNavigator = nullptr;
    AcrSentenceSource* acr = nullptr;
    AutopilotLinks autopilot;
};

// Written by the composer's thread, readable from any thread.
struct ComposerStats {
    std::atomic<std::uint64_t> runs{0};
    std::atomic<std::uint64_t> portWrites{0};
    std::atomic<std::uint64_t> portWriteFailures{0};
    std::atomic<std::uint64_t> radarSendFailures{0};
};

class NmeaOutputComposer {
public:
    NmeaOutputComposer(const OutputStateStore& store, OutputRequests& requests, ComposerLinks links)
        : store_(store), requests_(requests), links_(links) {}

    // One run: copies the state out of the store and composes from it.
    void ComposeNmeaOutput();
    // One run from a given state (tests, replay of a fixed state).
    void ComposeFrom(const OutputState& state);

    const ComposerStats& stats() const { return stats_; }
    std::uint64_t sentencesLeftOut() const { return batch_.leftOut(); }

private:
    void WatchAlarm(const OutputState& s);
    void TrackPilotData(const OutputState& s);
    void AcrOutput(const OutputState& s);
    void BuildRmc(const OutputState& s, bool localDate);
    void StatusSentences(const OutputState& s);
    void RouteMonitoring(const OutputState& s);
    void AutopilotSteering(const OutputState& s);
    void RouteTransfer(const OutputState& s, bool routeOutputDue);
    void RouteSummary(const OutputState& s, bool routeOutputDue);
    void RouteCleared(const OutputState& s);
    void NavtexReceiver(const OutputState& s);
    void CameraTracking(const OutputState& s);

    void WriteBatch(OutputPort* port);
    void WriteToXmitPorts(const OutputState& s, int bit);
    void SendToRadar(const OutputState& s);
    void SendToClients();
    void FormatCrossTrack(const OutputState& s);
    // Sends one framed sentence (the batch) to the xmit ports with the bit
    // and to the radar route link.
    void RouteSentenceOut(const OutputState& s);

    const OutputStateStore& store_;
    OutputRequests& requests_;
    ComposerLinks links_;
    OutputState state_;  // the run's copy; large, so not on the stack
    SentenceBatch batch_;
    char rmc_[128] = {};  // framed RMC of the run
    std::size_t rmcLength_ = 0;
    char status_[2] = {'V', 0};
    char crossTrack_[32] = {};
    ComposerStats stats_;
};

// The draught figure of $PODNC: whole metres, plus one when the remaining
// tenths are above 0.1 m.
int DraughtFigure(int draughtDm);

}  // namespace sensors::output
