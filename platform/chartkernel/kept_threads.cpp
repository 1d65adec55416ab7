#include "platform/chartkernel/kept_threads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace chartkernel {

namespace {

class KeptThreads {
public:
    static KeptThreads& Instance() {
        static KeptThreads threads;
        return threads;
    }

    // The threads are detached: at the end they are told to stop and are
    // waited for.
    ~KeptThreads() {
        std::unique_lock<std::mutex> lock(mu_);
        stop_ = true;
        wake_.notify_all();
        ended_.wait(lock, [this] { return live_ == 0; });
    }

    // Enough for an import's waits at once (the copies, the folder, the
    // swap) and a read ahead beside them, and for a drawing pass's readers
    // (one per core but one), which would otherwise be started anew for
    // every pass. Worked out here, not in a namespace constant: another
    // file's start-up may start the first thread before such a constant is.
    KeptThreads() : idleKept_(std::max(4, static_cast<int>(std::thread::hardware_concurrency()))) {}

    bool Run(std::shared_ptr<BesideWork> job) {
        std::lock_guard<std::mutex> lock(mu_);
        if (stop_) return false;
        // Jobs their callers ran already need no thread.
        jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                                   [](const std::shared_ptr<BesideWork>& j) { return j->Taken(); }),
                    jobs_.end());
        jobs_.push_back(std::move(job));
        // Each job waiting has an idle thread of its own, or a new one.
        if (idle_ >= static_cast<int>(jobs_.size())) {
            wake_.notify_one();
            return true;
        }
        try {
            std::thread(&KeptThreads::Loop, this).detach();
        } catch (const std::system_error&) {
            jobs_.pop_back();
            return false;
        }
        ++live_;
        return true;
    }

    int Idle() {
        std::lock_guard<std::mutex> lock(mu_);
        return idle_;
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> lock(mu_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty()) break;
            std::shared_ptr<BesideWork> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job->TakeAndRun();
            job = nullptr;  // what it holds goes before the thread waits again
            lock.lock();
            if (idle_ >= idleKept_) break;
        }
        --live_;
        ended_.notify_all();
    }

    const int idleKept_;
    std::mutex mu_;  // guards everything below
    std::condition_variable wake_, ended_;
    std::deque<std::shared_ptr<BesideWork>> jobs_;
    int idle_ = 0, live_ = 0;
    bool stop_ = false;
};

}  // namespace

bool RunOnKeptThread(std::shared_ptr<BesideWork> work) { return KeptThreads::Instance().Run(std::move(work)); }

int IdleKeptThreads() { return KeptThreads::Instance().Idle(); }

}  // namespace chartkernel
