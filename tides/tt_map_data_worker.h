#pragma once

// The chart data worker: fetches the predictions of the stations in the
// chart view with a server object of its own, hands the replies to the
// tide manager and notifies the main window. Woken by the manager; stopped
// and joined by the manager's destructor.

#include <memory>
#include <string>

#include "platform/win/worker_thread.h"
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
    // Asks the thread to stop and waits for it: at once when idle, or after
    // the fetch under way.
    void Stop();
    // Failures the thread caught at its edge (a server that threw).
    uint64_t CaughtFailures() const { return thread_.failedRuns(); }

private:
    // One wake-up: the pending requests fetched and handed over.
    void Fetch();
    // A fetch that ended in an exception: handed over as a failed fetch.
    void HandOverFailure();
    void HandOver(std::string tideReply, std::string streamReply, bool failed, const std::string& message);
    bool RequestPredictions(const std::string& request, std::string* reply, TDateTime start, TDateTime end,
                            int interval);

    TTManager& manager_;
    TTServerFactory factory_;
    bool serverMade_ = false;                        // worker thread only
    std::unique_ptr<tide::TotalTideServer> server_;  // made on the worker thread
    win::WorkerThread thread_;                       // declared last: stopped first
};

}  // namespace tides
