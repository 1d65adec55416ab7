#pragma once

// The chart data worker: fetches the predictions of the stations in the
// chart view with a server object of its own, hands the replies to the
// tide manager and notifies the main window. Woken by the manager; stopped
// and joined by the manager's destructor.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tides/tt_manager.h"

namespace tides {

class TTMapDataWorker {
public:
    TTMapDataWorker(TTManager& manager, TTServerFactory factory);
    ~TTMapDataWorker();
    TTMapDataWorker(const TTMapDataWorker&) = delete;
    TTMapDataWorker& operator=(const TTMapDataWorker&) = delete;

    void Start();
    void Wake();
    // Asks the thread to stop and waits for it: within a wait slice of
    // 100 ms or after the fetch under way.
    void Stop();
    // Failures the thread caught at its edge (a server that threw).
    uint32_t CaughtFailures() const { return caught_; }

private:
    void Execute();
    bool RequestPredictions(const std::string& request, std::string* reply, TDateTime start, TDateTime end,
                            int interval);

    TTManager& manager_;
    TTServerFactory factory_;
    std::mutex wakeMutex_;
    std::condition_variable wakeEvent_;
    bool woken_ = false;  // the manual-reset event's state
    std::atomic<bool> terminated_{false};
    std::atomic<uint32_t> caught_{0};
    std::unique_ptr<tide::TotalTideServer> server_;  // made and dropped on the worker thread
    std::thread thread_;
};

}  // namespace tides
