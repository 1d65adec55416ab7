#pragma once

// The two monitor threads: the monitor thread sends queued command frames
// with a pause after each and repeats the alarm and warning sounds (PC
// sound, the monitor's buzzer, the function keyboard panel) while alerts
// stay unacknowledged; the forwarding thread relays the monitor's replies
// to a further controller on the forwarding port.
//
// The queue lock is held only to move frames in or out; the writing pass
// with its pauses runs outside it, so the main thread never waits for a
// pass. Pauses end early when the thread is stopped.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/locks.h"
#include "sensors/output/monitor_frame.h"
#include "sensors/output/output_port.h"
#include "sensors/output/output_state.h"
#include "platform/win/worker_thread.h"

namespace sensors::output {

extern const char* const kMonitorComOutEventName;
extern const char* const kMonFwdComOutEventName;

// One queued frame.
struct MonitorFrameData {
    uint8_t bytes[kMonitorFrameMax] = {};
    int length = 0;   // 0 = skip
    int pauseMs = 0;  // after the write
};

struct MonitorSoundSettings {
    bool soundPc = false;
    bool soundMonitor = false;
    bool soundKeyboard = false;
    bool warningRepeat60s = true;
    bool keyboardConnected = false;
    int alarmVolumeStep = 3;
};

struct MonitorSoundLinks {
    std::function<void(const char* file)> playSound;            // asynchronous, skipped when busy
    std::function<void(const std::string& text)> keyboardText;  // default: the port layer's panel sender
    std::function<void()> requestWarningRepeat;                 // the alert manager
    std::function<uint32_t()> tickMs;                           // defaults to a steady clock
};

// Base of both threads: a frame queue under its own lock and a stop-aware
// writing pass.
class MonitorFrameQueue {
public:
    MonitorFrameQueue(const OutputStateStore& store, OutputPortTable& ports) : store_(store), ports_(ports) {}
    virtual ~MonitorFrameQueue() = default;
    // Pauses after frames are kept by default; off, the frames follow each
    // other at once (tests).
    void SetPausesEnabled(bool enabled) { pausesEnabled_ = enabled; }

protected:
    // The open destination port by its 1-based number; null otherwise.
    OutputPort* OpenPort(int number) { return ports_.OpenPortByNumber(number); }
    // Writes each frame under the port's lock, pausing after it; stops
    // when the thread is stopping.
    void WriteFrames(OutputPort* port, const std::vector<MonitorFrameData>& frames);
    // Sleeps, ending early when stopping.
    void Pause(int ms);
    void BeginStop();

    const OutputStateStore& store_;
    OutputPortTable& ports_;
    ordan::util::CritSection queueLock_;
    std::vector<MonitorFrameData> commandQueue_;
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopping_ = false;
    bool pausesEnabled_ = true;
};

class MonitorComOutThread : public MonitorFrameQueue {
public:
    MonitorComOutThread(const OutputStateStore& store, OutputPortTable& ports, MonitorSoundLinks links);
    ~MonitorComOutThread() override;

    bool Start();
    void Stop();
    void Trigger();

    // Appends a frame (1..20 bytes) with a 250 ms pause and remembers it as
    // the pending one with its flag; refused while the monitor port is not
    // open. Wakes the thread.
    bool QueueFrame(const uint8_t* bytes, int length, bool forwarded);
    // The frame last queued from the forwarding port, once.
    bool TakePendingForwarded(MonitorFrameData& out);

    void SetAlarmSoundState(bool alarms, bool warnings);
    void RestartWarningSoundTimer();
    void SetSoundSettings(const MonitorSoundSettings& settings);

    // One pass of the thread (sound repetition, then the frames).
    void RunPass();

    const win::WorkerThread& thread() const { return *thread_; }
    std::size_t queuedFrames();

private:
    MonitorSoundLinks links_;
    std::unique_ptr<win::WorkerThread> thread_;
    MonitorFrameData pendingForwarded_;
    bool pendingForwardedFlag_ = false;
    std::vector<MonitorFrameData> alarmPattern_;
    std::vector<MonitorFrameData> warningPattern_;
    std::atomic<uint32_t> lastAlarmRepeat_{0};
    std::atomic<uint32_t> lastWarningRepeat_{0};
    std::atomic<bool> alarmUnacknowledged_{false};
    std::atomic<bool> warningUnacknowledged_{false};
    MonitorSoundSettings sound_;  // under queueLock_
    std::vector<MonitorFrameData> pass_;
};

class MonFwdComOutThread : public MonitorFrameQueue {
public:
    MonFwdComOutThread(const OutputStateStore& store, OutputPortTable& ports);
    ~MonFwdComOutThread() override;

    bool Start();
    void Stop();
    // Appends a frame (1..20 bytes) with a 50 ms pause; refused while the
    // forwarding port is not configured or not open. Wakes the thread.
    bool QueueFrame(const uint8_t* bytes, int length);
    void RunPass();
    const win::WorkerThread& thread() const { return *thread_; }

private:
    std::unique_ptr<win::WorkerThread> thread_;
    std::vector<MonitorFrameData> pass_;
};

// The main thread's monitor commands: builds the frame of command n and
// hands it to the monitor thread, or writes it at once when there is none.
class MonitorControl {
public:
    MonitorControl(MonitorSettings& settings, MonitorState& state, OutputPortTable& ports)
        : settings_(settings), state_(state), ports_(ports) {}
    void SetThread(MonitorComOutThread* thread) { thread_ = thread; }

    void SendMonitorCommand(int n);
    // Passed on to the monitor thread when it exists.
    void SetAlarmSoundState(bool alarms, bool warnings);
    void RestartWarningSoundTimer();

private:
    MonitorSettings& settings_;
    MonitorState& state_;
    OutputPortTable& ports_;
    MonitorComOutThread* thread_ = nullptr;
};

}  // namespace sensors::output
