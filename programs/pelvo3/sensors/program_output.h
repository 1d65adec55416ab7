#pragma once

// The program's output side: the state the output threads read, the seven
// output threads over the serial port table, and the monitor replies bound
// into the sensor input. Main thread only, except what the threads
// themselves read under the store's lock.

#include <atomic>
#include <memory>

#include "sensors/output/com_port_output.h"
#include "sensors/output/monitor_frame.h"
#include "sensors/output/monitor_reply.h"
#include "sensors/output/output_links.h"
#include "sensors/output/output_publisher.h"
#include "sensors/output/output_state.h"
#include "sensors/output/output_threads.h"
#include "programs/pelvo3/context/program_autopilot_command.h"
#include "programs/pelvo3/context/program_output_control.h"

namespace routemonitor {
struct MonitorSnapshot;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramOutput : public OutputControl {
public:
    // The general output thread is woken once in this many 100 ms ticks: it
    // sends its periodic sentences on every run.
    static constexpr int kComOutTicks = 10;

    explicit ProgramOutput(ProgramContext& context);
    ~ProgramOutput() override;
    ProgramOutput(const ProgramOutput&) = delete;
    ProgramOutput& operator=(const ProgramOutput&) = delete;

    // Starts the threads in their start-up order (the NP5000 writer only
    // for autopilot type 2 of the settings), publishes a first state and
    // makes the set the program's.
    void Start();
    // Publishes the present state; wakes the general output thread when its
    // turn has come.
    void Tick100ms();
    // Unbinds and ends every thread; safe to call twice.
    void Stop();

    bool started() const { return threads_ != nullptr; }
    sensors::output::OutputStateStore& store() override { return store_; }
    sensors::output::OutputRequests& requests() override { return requests_; }
    sensors::output::OutputStatePublisher& publisher() override { return publisher_; }
    // The monitor's backlight as last sent or reported (0 before any).
    const sensors::output::MonitorState& monitorState() const override { return monitorState_; }
    // Null until started.
    sensors::output::OutputThreads* threads() override { return threads_.get(); }

    // The radar route link the composer also sends route sentences on; set
    // before Start, and it must outlive Stop.
    void SetRadarRouteLink(sensors::output::RadarRouteLink* link) { radarLink_ = link; }
    // The ACR sentence source the composer asks each cycle; set before Start.
    void SetAcrSource(sensors::output::AcrSentenceSource* acr) { acrSource_ = acr; }

    // The back-up navigator alarm as the composer reads it on its thread:
    // the alert manager sets it (main thread), the composer latches it and
    // sends the call when what it reported changes.
    class BackupNavigatorState : public sensors::output::BackupNavigatorAlarm {
    public:
        void Set(bool on) { alarm_.store(on); }
        bool Reported() override { return latched_.load(); }
        bool Latch() override {
            latched_.store(alarm_.load());
            return latched_.load();
        }

    private:
        std::atomic<bool> alarm_{false};
        std::atomic<bool> latched_{false};
    };
    BackupNavigatorState& backupNavigator() override { return backupNavigator_; }
    void SetBackupNavigatorAlarm(bool on) override { backupNavigator_.Set(on); }

private:
    void Publish();

    ProgramContext& context_;
    sensors::output::OutputStateStore store_;
    sensors::output::OutputRequests requests_;
    sensors::output::ComPortTableOutput ports_;
    sensors::output::OutputStatePublisher publisher_;
    sensors::output::MonitorState monitorState_;
    std::unique_ptr<sensors::output::OutputThreads> threads_;
    std::unique_ptr<sensors::output::MonitorReplyHandler> replies_;
    int ticksToComOut_ = 0;
    sensors::output::RadarRouteLink* radarLink_ = nullptr;
    sensors::output::AcrSentenceSource* acrSource_ = nullptr;
    BackupNavigatorState backupNavigator_;
};

// What the output threads compose route sentences from, out of one snapshot.
void CopyMonitorSnapshot(const routemonitor::MonitorSnapshot& from, sensors::output::RouteMonitorOutput& to);

}  // namespace pelvo3
