#include "platform/win/worker_thread.h"

#include <system_error>

namespace win {

WorkerThread::WorkerThread(Options options, Work work)
    : options_(std::move(options)),
      work_(std::move(work)),
      event_(NamedEvent::Create(options_.eventName, false)),
      waitMs_(options_.waitMs) {}

WorkerThread::~WorkerThread() { Stop(); }

bool WorkerThread::Start() {
    if (thread_.joinable()) {
        if (!stopping_.load()) return false;
        Stop();  // a stopped thread is joined before it runs again
    }
    stopping_.store(false);
    // Set or cleared here rather than in the thread, so a wake-up given
    // right after Start is not lost.
    if (options_.runAtStart)
        event_->Set();
    else
        event_->Reset();
    {
        std::lock_guard lock(finishedMutex_);
        finished_ = false;
    }
    try {
        thread_ = std::thread([this] { Execute(); });
    } catch (const std::system_error&) {
        std::lock_guard lock(finishedMutex_);
        finished_ = true;
        return false;
    }
    started_.store(true);
    return true;
}

void WorkerThread::Wake() {
    if (started_.load() && !stopping_.load()) event_->Set();
}

void WorkerThread::SetWaitMs(std::uint32_t waitMs) { waitMs_.store(waitMs); }

bool WorkerThread::WaitFinished(std::chrono::milliseconds limit) {
    std::unique_lock lock(finishedMutex_);
    return finishedCv_.wait_for(lock, limit, [this] { return finished_; });
}

void WorkerThread::RequestStop() {
    stopping_.store(true);
    event_->Set();
}

void WorkerThread::Stop() {
    RequestStop();
    started_.store(false);
    if (!thread_.joinable()) return;
    if (thread_.get_id() != std::this_thread::get_id())
        thread_.join();
    else
        thread_.detach();  // stopped from its own work: it ends after this run
}

void WorkerThread::Execute() {
    while (!stopping_.load()) {
        if (!options_.runOnce) event_->Wait(waitMs_.load());
        if (stopping_.load()) break;
        bool failed = false;
        try {
            if (work_) work_();
        } catch (...) {
            // The thread's edge: a run never takes the thread down.
            const CaughtFailure failure = CurrentFailure();
            failures_.Add(failure.kind);
            failed = true;
            if (options_.log) options_.log(failure);
        }
        runs_.fetch_add(1);
        if (failed ? !AfterFailure() : options_.runOnce) break;
        if (options_.pauseAfterRun.count() > 0) std::this_thread::sleep_for(options_.pauseAfterRun);
    }
    {
        std::lock_guard lock(finishedMutex_);
        finished_ = true;
    }
    finishedCv_.notify_all();
}

bool WorkerThread::AfterFailure() {
    if (!options_.onFailure) return true;
    if (!options_.onFailure(failures_.Total())) return false;
    if (options_.retryDelay.count() > 0) event_->Wait(static_cast<std::uint32_t>(options_.retryDelay.count()));
    return !stopping_.load();
}

}  // namespace win
