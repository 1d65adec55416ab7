#include "sensors/output/output_thread.h"

#include <exception>
#include <system_error>

namespace sensors::output {

OutputThread::OutputThread(Options options, Work work)
    : options_(std::move(options)),
      work_(std::move(work)),
      event_(win::NamedEvent::Create(options_.eventName, false)) {}

OutputThread::~OutputThread() { Stop(); }

bool OutputThread::Start() {
    if (started_.exchange(true)) return false;
    // Cleared here rather than in the thread, so a signal given right after
    // Start is not lost.
    event_->Reset();
    try {
        thread_ = std::thread([this] { Execute(); });
    } catch (const std::system_error&) { return false; }
    return true;
}

void OutputThread::Trigger() {
    if (started_.load() && !terminated_.load()) event_->Set();
}

void OutputThread::Stop() {
    terminated_.store(true);
    event_->Set();
    if (!thread_.joinable()) return;
    if (thread_.get_id() != std::this_thread::get_id())
        thread_.join();
    else
        thread_.detach();  // stopped from its own work: it ends after this run
}

void OutputThread::Execute() {
    while (!terminated_.load()) {
        event_->Wait(options_.waitMs);
        event_->Reset();
        if (terminated_.load()) break;
        try {
            if (work_) work_();
        } catch (...) { failedRuns_.fetch_add(1); }
        runs_.fetch_add(1);
        if (options_.pauseAfterRun.count() > 0) std::this_thread::sleep_for(options_.pauseAfterRun);
    }
}

}  // namespace sensors::output
