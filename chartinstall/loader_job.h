#pragma once

// The machinery every chart installer job shares: the process-wide busy and
// stop flags, the services a job reports through, and a worker thread that
// the chart loader owns and reaps (a job never frees itself, so nothing can
// poll or call back into a freed job).

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "chartinstall/progress_data.h"
#include "chartinstall/sync_link.h"

namespace s63loader {
class S63Manager;
class S57Importer;
}  // namespace s63loader

namespace chartinstall {

// Set while a loading, finalizing, deleting or CM93 job runs; the window's
// load commands refuse to start another. Stop is set by ABORT, cleared at
// the start of every run and set again at its end.
struct LoaderFlags {
    std::atomic<bool> busy{false};
    std::atomic<bool> stop{true};
    std::atomic<bool> cm93Loading{false};
};

// The chart loader window as its jobs see it. Every call is made on the
// main thread through the job's synchronize call.
class LoaderWindowLink {
public:
    virtual void ShowRunStarted() = 0;
    virtual void ShowFinalizing(int total) = 0;
    // "Finalizing import..." or "Updating chart database state..." with the
    // bar at `position`.
    virtual void ShowFinalizingStep(const std::string& status, int position, bool stopped) = 0;
    virtual void ShowLoadFinished(bool stopped) = 0;
    virtual void ShowFinalizingDatabase(bool stopped) = 0;
    virtual void ShowFinalizationFinished() = 0;
    // `label`: "Cell deleted" only when it was.
    virtual void ShowDeleteFinished(const std::string& label) = 0;
    virtual std::string PendingFinalizeName() const = 0;
    virtual void ClearPendingFinalize() = 0;
    // A system-modal message box "Kestra Chart Loading".
    virtual void ShowError(const std::string& text) = 0;
    // The import error report over the loader window, modal: 1 Continue,
    // 2 Skip, 3 Stop.
    virtual int AskImportError(const std::string& report) = 0;
    // A Yes/No question of the run (a self-signed medium, an update whose
    // base is missing) over the loader window, modal; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // The processing page of a CM93 job: set up (not stoppable) and ended.
    virtual void ShowCm93Begin(const std::string& title) = 0;
    virtual void ShowCm93End() = 0;

protected:
    ~LoaderWindowLink() = default;
};

struct LoaderServices {
    s63loader::S63Manager* manager = nullptr;
    s63loader::S57Importer* importer = nullptr;
    S63_ProgressData* progress = nullptr;
    LoaderFlags* flags = nullptr;
    LoaderWindowLink* window = nullptr;
    SyncLink* sync = nullptr;
    // Runs the call on the main thread and waits for it; runs it at once
    // when empty (tests, a program without a window).
    std::function<void(const std::function<void()>&)> synchronize;
    std::function<double()> now;  // local date-time; the clock when empty
    // A Yes/No question (text, caption) asked from the job's thread; no
    // asker answers No.
    std::function<bool(const std::string&, const std::string&)> ask;
};

class LoaderJob {
public:
    explicit LoaderJob(LoaderServices services);
    virtual ~LoaderJob();
    LoaderJob(const LoaderJob&) = delete;
    LoaderJob& operator=(const LoaderJob&) = delete;

    // Runs Execute on a thread of its own.
    void Start();
    // The thread class's termination request.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    bool Done() const { return done_; }
    // Waits for the thread; a job is reaped only after this.
    void Join();

protected:
    virtual void Execute() = 0;
    void Synchronize(const std::function<void()>& call);
    double Now() const;

    LoaderServices services_;

private:
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> done_{false};
};

// Whether `path` is `folder` or lies below it, compared as paths (lexically
// normalised, separators and a trailing separator not counting).
bool IsPathInside(const std::string& path, const std::string& folder);

}  // namespace chartinstall
