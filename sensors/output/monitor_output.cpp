#include "sensors/output/monitor_output.h"

#include "sensors/ports/port_startup.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace sensors::output {

const char* const kMonitorComOutEventName = "ORDAN_MonitorComOutReadyEvent";
const char* const kMonFwdComOutEventName = "ORDAN_MonFwdComOutReadyEvent";

namespace {

constexpr int kMonitorPortFunction = 30;
constexpr uint32_t kAlarmRepeatMs = 8000;
constexpr uint32_t kWarningRepeatShortMs = 60000;
constexpr uint32_t kWarningRepeatLongMs = 288000;

uint32_t SteadyTickMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

MonitorFrameData Buzzer(bool on, int pauseMs) {
    MonitorFrameData frame;
    const uint8_t data = on ? 0xFF : 0x00;
    frame.length = BuildMonitorFrame("BZZ", &data, 1, frame.bytes, kMonitorFrameMax);
    frame.pauseMs = pauseMs;
    return frame;
}

bool MakeFrame(const uint8_t* bytes, int length, int pauseMs, MonitorFrameData& out) {
    if (bytes == nullptr || length <= 0 || length > kMonitorFrameMax) return false;
    out = MonitorFrameData{};
    std::memcpy(out.bytes, bytes, static_cast<std::size_t>(length));
    out.length = length;
    out.pauseMs = pauseMs;
    return true;
}

}  // namespace

// ---- common ----

void MonitorFrameQueue::WriteFrames(OutputPort* port, const std::vector<MonitorFrameData>& frames) {
    for (const auto& frame : frames) {
        {
            std::lock_guard<std::mutex> guard(stopMutex_);
            if (stopping_) return;
        }
        if (frame.length <= 0) continue;
        port->WriteLocked(reinterpret_cast<const char*>(frame.bytes), static_cast<std::size_t>(frame.length));
        if (frame.pauseMs > 0) Pause(frame.pauseMs);
    }
}

void MonitorFrameQueue::Pause(int ms) {
    if (!pausesEnabled_) return;
    std::unique_lock<std::mutex> lock(stopMutex_);
    stopCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void MonitorFrameQueue::BeginStop() {
    {
        std::lock_guard<std::mutex> guard(stopMutex_);
        stopping_ = true;
    }
    stopCv_.notify_all();
}

// ---- monitor thread ----

MonitorComOutThread::MonitorComOutThread(const OutputStateStore& store, OutputPortTable& ports, MonitorSoundLinks links)
    : MonitorFrameQueue(store, ports), links_(std::move(links)) {
    if (!links_.tickMs) links_.tickMs = SteadyTickMs;
    if (!links_.keyboardText)
        links_.keyboardText = [](const std::string& text) { sensors::SendFunctionKeyboardText(text); };
    for (int i = 0; i < 3; ++i) {
        alarmPattern_.push_back(Buzzer(true, 400));
        alarmPattern_.push_back(Buzzer(false, 250));
    }
    for (int i = 0; i < 2; ++i) {
        warningPattern_.push_back(Buzzer(true, 250));
        warningPattern_.push_back(Buzzer(false, 250));
    }
    win::WorkerThread::Options options;
    options.eventName = kMonitorComOutEventName;
    options.waitMs = 1000;
    options.pauseAfterRun = std::chrono::milliseconds(0);
    thread_ = std::make_unique<win::WorkerThread>(options, [this] { RunPass(); });
}

MonitorComOutThread::~MonitorComOutThread() { Stop(); }

bool MonitorComOutThread::Start() { return thread_->Start(); }

void MonitorComOutThread::Stop() {
    BeginStop();
    thread_->Stop();
}

void MonitorComOutThread::Trigger() { thread_->Wake(); }

bool MonitorComOutThread::QueueFrame(const uint8_t* bytes, int length, bool forwarded) {
    OutputSettings settings;
    store_.ReadSettings(settings);
    if (OpenPort(settings.SensorPort(kMonitorPortFunction)) == nullptr) return false;
    MonitorFrameData frame;
    if (!MakeFrame(bytes, length, 250, frame)) return false;
    {
        ordan::util::AutoLockCritSection guard(queueLock_);
        commandQueue_.push_back(frame);
        pendingForwarded_ = frame;
        pendingForwardedFlag_ = forwarded;
    }
    thread_->Wake();
    return true;
}

bool MonitorComOutThread::TakePendingForwarded(MonitorFrameData& out) {
    ordan::util::AutoLockCritSection guard(queueLock_);
    if (!pendingForwardedFlag_) return false;
    pendingForwardedFlag_ = false;
    out = pendingForwarded_;
    return true;
}

void MonitorComOutThread::SetAlarmSoundState(bool alarms, bool warnings) {
    if (!alarmUnacknowledged_.load() && alarms) lastAlarmRepeat_.store(0);
    alarmUnacknowledged_.store(alarms);
    if (!warningUnacknowledged_.load() && warnings) lastWarningRepeat_.store(0);
    warningUnacknowledged_.store(warnings);
    thread_->Wake();
}

void MonitorComOutThread::RestartWarningSoundTimer() { lastWarningRepeat_.store(0); }

void MonitorComOutThread::SetSoundSettings(const MonitorSoundSettings& settings) {
    ordan::util::AutoLockCritSection guard(queueLock_);
    sound_ = settings;
}

std::size_t MonitorComOutThread::queuedFrames() {
    ordan::util::AutoLockCritSection guard(queueLock_);
    return commandQueue_.size();
}

void MonitorComOutThread::RunPass() {
    const uint32_t now = links_.tickMs();
    MonitorSoundSettings sound;
    {
        ordan::util::AutoLockCritSection guard(queueLock_);
        sound = sound_;
    }
    const std::vector<MonitorFrameData>* pattern = nullptr;
    char text[32];
    if (alarmUnacknowledged_.load()) {
        if (now - lastAlarmRepeat_.load() > kAlarmRepeatMs) {
            lastAlarmRepeat_.store(now);
            if (sound.soundPc && links_.playSound) links_.playSound("new_alarm.wav");
            if (sound.soundMonitor) pattern = &alarmPattern_;
            if (sound.soundKeyboard && sound.keyboardConnected && links_.keyboardText) {
                std::snprintf(text, sizeof text, "TA,%d", sound.alarmVolumeStep);
                links_.keyboardText(text);
            }
        }
    } else if (warningUnacknowledged_.load()) {
        const uint32_t interval = sound.warningRepeat60s ? kWarningRepeatShortMs : kWarningRepeatLongMs;
        if (now - lastWarningRepeat_.load() > interval) {
            lastWarningRepeat_.store(now);
            if (sound.soundPc && links_.playSound) links_.playSound("new_warning.wav");
            if (sound.soundMonitor) pattern = &warningPattern_;
            if (sound.soundKeyboard && sound.keyboardConnected && links_.keyboardText) {
                std::snprintf(text, sizeof text, "TW,%d", sound.alarmVolumeStep);
                links_.keyboardText(text);
            }
            if (links_.requestWarningRepeat) links_.requestWarningRepeat();
        }
    }
    if (thread_->stopping()) return;

    OutputSettings settings;
    store_.ReadSettings(settings);
    OutputPort* port = OpenPort(settings.SensorPort(kMonitorPortFunction));
    if (port == nullptr) return;  // a chosen pattern is dropped
    pass_.clear();
    {
        ordan::util::AutoLockCritSection guard(queueLock_);
        pass_.swap(commandQueue_);
    }
    if (pattern) pass_.insert(pass_.end(), pattern->begin(), pattern->end());
    WriteFrames(port, pass_);
}

// ---- forwarding thread ----

MonFwdComOutThread::MonFwdComOutThread(const OutputStateStore& store, OutputPortTable& ports)
    : MonitorFrameQueue(store, ports) {
    win::WorkerThread::Options options;
    options.eventName = kMonFwdComOutEventName;
    options.waitMs = 1000;
    options.pauseAfterRun = std::chrono::milliseconds(50);
    thread_ = std::make_unique<win::WorkerThread>(options, [this] { RunPass(); });
}

MonFwdComOutThread::~MonFwdComOutThread() { Stop(); }

bool MonFwdComOutThread::Start() { return thread_->Start(); }

void MonFwdComOutThread::Stop() {
    BeginStop();
    thread_->Stop();
}

bool MonFwdComOutThread::QueueFrame(const uint8_t* bytes, int length) {
    OutputSettings settings;
    store_.ReadSettings(settings);
    if (OpenPort(settings.monitorForwardPort) == nullptr) return false;
    MonitorFrameData frame;
    if (!MakeFrame(bytes, length, 50, frame)) return false;
    {
        ordan::util::AutoLockCritSection guard(queueLock_);
        commandQueue_.push_back(frame);
    }
    thread_->Wake();
    return true;
}

void MonFwdComOutThread::RunPass() {
    OutputSettings settings;
    store_.ReadSettings(settings);
    OutputPort* port = OpenPort(settings.monitorForwardPort);
    if (port == nullptr) return;
    pass_.clear();
    {
        ordan::util::AutoLockCritSection guard(queueLock_);
        pass_.swap(commandQueue_);
    }
    WriteFrames(port, pass_);
}

// ---- main-thread commands ----

void MonitorControl::SendMonitorCommand(int n) {
    OutputPort* port = ports_.OpenPortByNumber(settings_.monitorPort);
    if (port == nullptr) return;
    if (settings_.screentype == 2 && n >= 2 && n <= 4) n += 20;
    uint8_t frame[kMonitorFrameMax];
    const int length = MonitorCommandFrame(n, settings_, state_, frame, sizeof frame);
    if (length > 0) {
        if (thread_)
            thread_->QueueFrame(frame, length, false);
        else
            port->WriteLocked(reinterpret_cast<const char*>(frame), static_cast<std::size_t>(length));
    }
    // The minimum backlight follows every backlight change.
    if (n >= 2 && n <= 4) SendMonitorCommand(state_.briActive ? 37 : 38);
}

void MonitorControl::SetAlarmSoundState(bool alarms, bool warnings) {
    if (thread_) thread_->SetAlarmSoundState(alarms, warnings);
}

void MonitorControl::RestartWarningSoundTimer() {
    if (thread_) thread_->RestartWarningSoundTimer();
}

}  // namespace sensors::output
