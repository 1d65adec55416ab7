#pragma once

// One worker thread of the program: it waits for a wake-up (an auto-reset
// event, named when other code must find it) or for its time-out, runs its
// work once and waits again. Wake-ups that come during a run collapse into
// one further run. A work that is the thread's whole body (it waits by
// itself) runs once instead. A run that lets an exception out is counted,
// and the failure policy decides whether the thread tries again after a
// delay or ends. Stop ends the thread in order (stopping flag, wake-up, join); the
// destructor stops it, so no thread outlives its object. A stopped worker
// may be started again.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win/caught_failure.h"
#include "platform/win/named_event.h"

namespace win {

class WorkerThread {
public:
    using Work = std::function<void()>;

    struct Options {
        // The wake-up event's name; empty: an event nobody else can open.
        std::string eventName{};
        // Wait limit per pass in milliseconds; kInfinite waits for a wake-up only.
        std::uint32_t waitMs = NamedEvent::kInfinite;
        // The first run needs no wake-up; otherwise a wake-up given before
        // Start is dropped.
        bool runAtStart = false;
        // The work is the thread's whole body: it runs at once, and again
        // only when the failure policy retries a failed run.
        bool runOnce = false;
        // Rest after every run, bounding the rate however often it is woken.
        std::chrono::milliseconds pauseAfterRun{0};
        // After a failed run (the count so far): true goes on after
        // retryDelay (a wake-up or Stop cuts it short), false ends the
        // thread. Null: the thread goes on at once.
        std::function<bool(std::uint64_t failedRuns)> onFailure{};
        std::chrono::milliseconds retryDelay{0};
        // Told of each failed run, on the worker, before the failure policy.
        std::function<void(const CaughtFailure&)> log{};
    };

    WorkerThread(Options options, Work work);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // False when the thread runs already or could not be started.
    bool Start();
    // Wakes the thread (no effect while it is not running).
    void Wake();
    // The wait limit from the next pass on (kInfinite or milliseconds).
    void SetWaitMs(std::uint32_t waitMs);
    // True when the thread has ended within the time (or never ran).
    bool WaitFinished(std::chrono::milliseconds limit);
    // Sets the stopping flag and wakes the thread; it ends after the run
    // in progress (a work that waits by itself must be released too).
    void RequestStop();
    // RequestStop, then waits for the thread to end. From the thread's own
    // work: the thread ends after this run.
    void Stop();

    bool running() const { return started_.load() && !stopping_.load(); }
    // Set by Stop until the next Start.
    bool stopping() const { return stopping_.load(); }
    // Completed runs of the work, and those that ended in an exception (also by kind).
    std::uint64_t runs() const { return runs_.load(); }
    std::uint64_t failedRuns() const { return failures_.Total(); }
    const FailureCounts& failures() const { return failures_; }
    const std::string& eventName() const { return options_.eventName; }

private:
    void Execute();
    // False when the thread is to end.
    bool AfterFailure();

    Options options_;
    Work work_;
    std::shared_ptr<NamedEvent> event_;
    std::atomic<std::uint32_t> waitMs_;
    std::thread thread_;  // touched only by Start and Stop
    // Read by other threads in place of thread_.
    std::atomic<bool> started_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> runs_{0};
    FailureCounts failures_;
    std::mutex finishedMutex_;
    std::condition_variable finishedCv_;
    bool finished_ = true;
};

}  // namespace win
