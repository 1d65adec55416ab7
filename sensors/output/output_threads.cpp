#include "sensors/output/output_threads.h"

namespace sensors::output {

const char* const kComOutEventName = "ORDAN_ComOutReadyEvent";
const char* const kAlarmComOutEventName = "ORDAN_AlarmComOutReadyEvent";
const char* const kVdrComOutEventName = "ORDAN_VdrComOutReadyEvent";
const char* const kInsComOutEventName = "ORDAN_InsComOutReadyEvent";
const char* const kNP5000ComOutEventName = "ORDAN_NP5000ComOutReadyEvent";

std::atomic<OutputThreads*> programOutputThreads{nullptr};

namespace {
int Slot(QueueKind kind) { return static_cast<int>(kind); }

// Rest after each run of a writer: bounds its rate however often it is woken.
constexpr std::chrono::milliseconds kOutputPause{10};

// The set's own ports and command queue where the caller left them open.
ComposerLinks WithDefaults(ComposerLinks links, OutputPortTable& ports, OutputThreads* self) {
    if (links.ports == nullptr) links.ports = &ports;
    if (links.autopilot.ports == nullptr) links.autopilot.ports = &ports;
    if (!links.autopilot.queueCommand)
        links.autopilot.queueCommand = [self](const std::string& framed) {
            return self->QueueAutopilotCommand(framed);
        };
    return links;
}
}  // namespace

OutputThreads::OutputThreads(OutputStateStore& store, OutputRequests& requests, OutputPortTable& ports,
                             ComposerLinks links)
    : store_(store), ports_(ports), composer_(store, requests, WithDefaults(std::move(links), ports, this)) {}

OutputThreads::~OutputThreads() { StopAll(); }

void OutputThreads::SetAlertQueues(const AlertQueues& queues) {
    queues_[Slot(QueueKind::AlarmPort)].store(queues.alarmPort);
    queues_[Slot(QueueKind::Vdr)].store(queues.vdr);
    queues_[Slot(QueueKind::Ins)].store(queues.ins);
    queues_[Slot(QueueKind::NP5000)].store(queues.command);
}

bool OutputThreads::QueueAutopilotCommand(const std::string& framed) {
    SentenceQueueAccess* queue = queues_[Slot(QueueKind::NP5000)].load();
    if (queue == nullptr) return false;
    std::vector<std::string> one{framed};
    queue->QueueBack(one);
    TriggerNP5000ComOut();
    return true;
}

int OutputThreads::StartComOutThread() {
    if (comOut_) return 0;
    win::WorkerThread::Options options;
    options.eventName = kComOutEventName;
    options.pauseAfterRun = kOutputPause;
    comOut_ = std::make_unique<win::WorkerThread>(options, [this] { composer_.ComposeNmeaOutput(); });
    return comOut_->Start() ? 1 : 0;
}

int OutputThreads::StartQueueThread(QueueKind kind, const char* eventName) {
    auto& thread = queueThreads_[Slot(kind)];
    if (thread) return 0;
    win::WorkerThread::Options options;
    options.eventName = eventName;
    options.pauseAfterRun = kOutputPause;
    thread = std::make_unique<win::WorkerThread>(options, [this, kind] { RunQueueWriter(kind); });
    return thread->Start() ? 1 : 0;
}

void OutputThreads::RunQueueWriter(QueueKind kind) {
    OutputSettings settings;
    store_.ReadSettings(settings);
    writers_[Slot(kind)].Run(settings, ports_, queues_[Slot(kind)].load());
}

int OutputThreads::StartAlarmComOutThread() { return StartQueueThread(QueueKind::AlarmPort, kAlarmComOutEventName); }
int OutputThreads::StartVdrComOutThread() { return StartQueueThread(QueueKind::Vdr, kVdrComOutEventName); }
int OutputThreads::StartInsComOutThread() { return StartQueueThread(QueueKind::Ins, kInsComOutEventName); }
int OutputThreads::StartNP5000ComOutThread() { return StartQueueThread(QueueKind::NP5000, kNP5000ComOutEventName); }

int OutputThreads::StartMonitorComOutThread(MonitorSoundLinks links) {
    if (monitor_) return 0;
    monitor_ = std::make_unique<MonitorComOutThread>(store_, ports_, std::move(links));
    return monitor_->Start() ? 1 : 0;
}

int OutputThreads::StartMonFwdComOutThread() {
    if (monitorForward_) return 0;
    monitorForward_ = std::make_unique<MonFwdComOutThread>(store_, ports_);
    return monitorForward_->Start() ? 1 : 0;
}

void OutputThreads::StartAll(int tcApType, MonitorSoundLinks soundLinks) {
    StartComOutThread();
    StartAlarmComOutThread();
    StartVdrComOutThread();
    StartInsComOutThread();
    StartMonitorComOutThread(std::move(soundLinks));
    StartMonFwdComOutThread();
    if (tcApType == 2) StartNP5000ComOutThread();
}

void OutputThreads::TriggerComOut() {
    if (comOut_) comOut_->Wake();
}
void OutputThreads::TriggerAlarmComOut() {
    if (auto& t = queueThreads_[Slot(QueueKind::AlarmPort)]) t->Wake();
}
void OutputThreads::TriggerVdrComOut() {
    if (auto& t = queueThreads_[Slot(QueueKind::Vdr)]) t->Wake();
}
void OutputThreads::TriggerInsComOut() {
    if (auto& t = queueThreads_[Slot(QueueKind::Ins)]) t->Wake();
}
void OutputThreads::TriggerNP5000ComOut() {
    if (auto& t = queueThreads_[Slot(QueueKind::NP5000)]) t->Wake();
}

void OutputThreads::StopAll() {
    if (monitorForward_) monitorForward_->Stop();
    if (monitor_) monitor_->Stop();
    for (int i = 3; i >= 0; --i)
        if (queueThreads_[i]) queueThreads_[i]->Stop();
    if (comOut_) comOut_->Stop();
}

const win::WorkerThread* OutputThreads::queueThread(QueueKind kind) const { return queueThreads_[Slot(kind)].get(); }
const QueueWriter& OutputThreads::writer(QueueKind kind) const { return writers_[Slot(kind)]; }

void TriggerComOut() {
    if (OutputThreads* t = programOutputThreads.load()) t->TriggerComOut();
}
void TriggerAlarmComOut() {
    if (OutputThreads* t = programOutputThreads.load()) t->TriggerAlarmComOut();
}
void TriggerVdrComOut() {
    if (OutputThreads* t = programOutputThreads.load()) t->TriggerVdrComOut();
}
void TriggerInsComOut() {
    if (OutputThreads* t = programOutputThreads.load()) t->TriggerInsComOut();
}
void TriggerNP5000ComOut() {
    if (OutputThreads* t = programOutputThreads.load()) t->TriggerNP5000ComOut();
}

}  // namespace sensors::output
