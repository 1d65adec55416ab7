#pragma once

// The output threads of the program: the general output thread that runs
// the composer and the four queue writers (alert system, VDR, INS, NP5000
// autopilot), each woken by its named auto-reset event. The monitor threads
// join the same set (monitor_output.h).
//
// The start functions create a thread once and return 1, or 0 when it
// already existed or could not start. StopAll ends them in reverse order
// (also run by the destructor), so the program can shut down cleanly.

#include <atomic>
#include <memory>

#include "sensors/output/monitor_output.h"
#include "sensors/output/nmea_output_composer.h"
#include "sensors/output/output_state.h"
#include "platform/win/worker_thread.h"
#include "sensors/output/queue_writer.h"
#include "sensors/output/sentence_queue.h"

namespace sensors::output {

extern const char* const kComOutEventName;
extern const char* const kAlarmComOutEventName;
extern const char* const kVdrComOutEventName;
extern const char* const kInsComOutEventName;
extern const char* const kNP5000ComOutEventName;

// The alert manager's four queues; null until the alert manager exists.
struct AlertQueues {
    SentenceQueueAccess* alarmPort = nullptr;
    SentenceQueueAccess* vdr = nullptr;
    SentenceQueueAccess* ins = nullptr;
    SentenceQueueAccess* command = nullptr;
};

class OutputThreads {
public:
    OutputThreads(OutputStateStore& store, OutputRequests& requests, OutputPortTable& ports, ComposerLinks links);
    ~OutputThreads();
    OutputThreads(const OutputThreads&) = delete;
    OutputThreads& operator=(const OutputThreads&) = delete;

    // The alert manager hands its queues over once it exists.
    void SetAlertQueues(const AlertQueues& queues);
    // Appends a framed autopilot command to the alert manager's command
    // queue and wakes the NP5000 thread; false while there is no queue.
    // Suits AutopilotLinks::queueCommand.
    bool QueueAutopilotCommand(const std::string& framed);

    int StartComOutThread();
    int StartAlarmComOutThread();
    int StartVdrComOutThread();
    int StartInsComOutThread();
    int StartNP5000ComOutThread();
    int StartMonitorComOutThread(MonitorSoundLinks links);
    int StartMonFwdComOutThread();

    // The start-up order: general output, alert system, VDR, INS, monitor,
    // monitor forwarding, and the NP5000 writer only for autopilot type 2.
    void StartAll(int tcApType, MonitorSoundLinks soundLinks);

    void TriggerComOut();
    void TriggerAlarmComOut();
    void TriggerVdrComOut();
    void TriggerInsComOut();
    void TriggerNP5000ComOut();

    void StopAll();

    // For the status window and tests; read after the thread stopped or
    // accept a value that is a run behind.
    const win::WorkerThread* comOutThread() const { return comOut_.get(); }
    const win::WorkerThread* queueThread(QueueKind kind) const;
    const QueueWriter& writer(QueueKind kind) const;
    const NmeaOutputComposer& composer() const { return composer_; }
    // Null until started.
    MonitorComOutThread* monitorThread() { return monitor_.get(); }
    MonFwdComOutThread* forwardThread() { return monitorForward_.get(); }

private:
    int StartQueueThread(QueueKind kind, const char* eventName);
    void RunQueueWriter(QueueKind kind);

    OutputStateStore& store_;
    OutputPortTable& ports_;
    NmeaOutputComposer composer_;
    QueueWriter writers_[4] = {QueueWriter(QueueKind::AlarmPort), QueueWriter(QueueKind::Vdr),
                               QueueWriter(QueueKind::Ins), QueueWriter(QueueKind::NP5000)};
    std::atomic<SentenceQueueAccess*> queues_[4] = {};
    std::unique_ptr<win::WorkerThread> comOut_;
    std::unique_ptr<win::WorkerThread> queueThreads_[4];
    std::unique_ptr<MonitorComOutThread> monitor_;
    std::unique_ptr<MonFwdComOutThread> monitorForward_;
};

// The program's set, null until the main window creates it; the wake
// functions do nothing without it.
extern std::atomic<OutputThreads*> programOutputThreads;
void TriggerComOut();
void TriggerAlarmComOut();
void TriggerVdrComOut();
void TriggerInsComOut();
void TriggerNP5000ComOut();

}  // namespace sensors::output
