#pragma once

// A worker thread woken by a named auto-reset event. Each wake-up runs the
// work once; signals that arrive during a run collapse into one further run.
// A pause after each run bounds the rate however often it is signalled.
// The work never lets an exception out of the thread.
//
// Stop() ends the thread in order (terminated flag, signal, join) and is
// also run by the destructor, so no thread outlives its object.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/win/named_event.h"

namespace sensors::output {

class OutputThread {
public:
    struct Options {
        std::string eventName;
        // Wait limit per pass; kInfinite waits for a signal only. With a
        // limit the work also runs when the time passes unsignalled.
        std::uint32_t waitMs = win::NamedEvent::kInfinite;
        std::chrono::milliseconds pauseAfterRun{10};
    };
    using Work = std::function<void()>;

    OutputThread(Options options, Work work);
    ~OutputThread();
    OutputThread(const OutputThread&) = delete;
    OutputThread& operator=(const OutputThread&) = delete;

    // Starts the thread once; false when it already ran or could not start.
    bool Start();
    // Signals the event (no effect before Start or after Stop).
    void Trigger();
    // Sets the terminated flag, signals and waits for the thread to end.
    void Stop();

    bool running() const { return thread_.joinable() && !terminated_.load(); }
    bool terminated() const { return terminated_.load(); }
    // Completed runs of the work, and those that ended in an exception.
    std::uint64_t runs() const { return runs_.load(); }
    std::uint64_t failedRuns() const { return failedRuns_.load(); }
    const std::string& eventName() const { return options_.eventName; }

private:
    void Execute();

    Options options_;
    Work work_;
    std::shared_ptr<win::NamedEvent> event_;
    std::thread thread_;
    std::atomic<bool> started_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<std::uint64_t> runs_{0};
    std::atomic<std::uint64_t> failedRuns_{0};
};

}  // namespace sensors::output
