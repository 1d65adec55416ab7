#pragma once

// The chart database status export: the chart kernel's installed-database
// enumerator writes the status of every installed database to
// "Data/DBstatus.dix" below the program folder, on a worker thread of
// lowered priority (DBexportThread) so that the chart and the controls keep
// running meanwhile. One export at a time; a running export can be asked to
// stop and is waited for (at the program's end).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/win/caught_failure.h"

namespace manualupdate {

// <program folder>/Data/DBstatus.dix
std::filesystem::path DatabaseStatusFile(const std::filesystem::path& programFolder);

// Has the kernel write the status file (its folder is made when missing) and
// gives the kernel's answer: negative when the export failed. A kernel
// without the enumerator exports nothing and answers S_FALSE (nothing is told).
int32_t ExportDatabaseStatusFile(const std::filesystem::path& file, const std::atomic<bool>* stop);

class DBexportThread {
public:
    // The export: its result (negative: failed); `stop` is set at the end.
    using Job = std::function<int32_t(const std::atomic<bool>& stop)>;
    // Called on the worker thread with the result once the job has ended.
    using Done = std::function<void(int32_t result)>;

    DBexportThread() = default;
    ~DBexportThread();  // stops and waits for a running export
    DBexportThread(const DBexportThread&) = delete;
    DBexportThread& operator=(const DBexportThread&) = delete;

    // False (nothing started) while an export runs, or without a job.
    bool Start(Job job, Done done);
    bool Running() const { return running_.load(); }
    // Asks a running export to stop and waits for its thread.
    void Stop();
    // Waits for a running export to end by itself.
    void Join();
    // Exports that ended in an exception (their result is E_FAIL).
    uint64_t Exceptions() const { return failures_.Counts().Total(); }

private:
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    win::EdgeFailures failures_{"database status export"};
};

}  // namespace manualupdate
