#pragma once

// Threads kept for work beside a caller: the import's steps (the waits for
// the disk, a large cell's read ahead) and a drawing pass's next cells.
// Starting a thread costs about as much as a small cell's whole read, and
// every import asks for some: a thread that
// finishes its job waits for the next one instead of ending. A job never
// waits for a free thread (a job may wait for another one it started), so a
// new thread is started when none is idle; a few idle ones are kept.

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace chartkernel {

// Work handed to a kept thread is run by whichever of that thread and the
// caller comes to it first: a thread woken for it may take longer to start
// than the work takes (a sync on a fast disk), and a caller that asks for
// the result before then runs it instead of waiting.
class BesideWork {
public:
    explicit BesideWork(std::function<void()> work) : work_(std::move(work)) {}
    // Runs the work unless it was taken already.
    void TakeAndRun() {
        if (taken_.exchange(true, std::memory_order_acq_rel)) return;
        work_();
        work_ = nullptr;  // what it holds goes with it
    }
    bool Taken() const { return taken_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> taken_{false};
    std::function<void()> work_;
};

// Hands `work` to a kept thread; false when no thread is to be had. Work the
// caller took before a thread came to it leaves the queue unrun.
bool RunOnKeptThread(std::shared_ptr<BesideWork> work);

// Threads that wait for a job now.
int IdleKeptThreads();

// The result of work run beside the caller, or when it is asked for. Like a
// future of std::async, it waits for work under way before it goes, since
// the work may hold references to the caller's things.
template <class T>
class BesideResult {
public:
    BesideResult() = default;
    BesideResult(std::future<T> future, bool onThread, std::shared_ptr<BesideWork> work)
        : future_(std::move(future)), onThread_(onThread), work_(std::move(work)) {}
    BesideResult(BesideResult&&) noexcept = default;
    BesideResult& operator=(BesideResult&& other) noexcept {
        if (this != &other) {
            WaitIfUnderWay();
            future_ = std::move(other.future_);
            onThread_ = other.onThread_;
            work_ = std::move(other.work_);
        }
        return *this;
    }
    BesideResult(const BesideResult&) = delete;
    BesideResult& operator=(const BesideResult&) = delete;
    ~BesideResult() { WaitIfUnderWay(); }

    bool valid() const { return future_.valid(); }
    T get() {
        if (work_) work_->TakeAndRun();
        return future_.get();
    }
    // Whether the work was handed to a thread of its own (else it runs in
    // get()); the caller may still come to it first.
    bool OnThread() const { return future_.valid() && onThread_; }
    // Work handed to a thread is finished, here when no thread took it yet.
    void WaitIfUnderWay() const {
        if (!OnThread()) return;
        if (work_) work_->TakeAndRun();
        future_.wait();
    }

private:
    std::future<T> future_;
    bool onThread_ = false;
    std::shared_ptr<BesideWork> work_;
};

// `work` on a kept thread when `beside` holds and a thread is to be had;
// else run when its result is asked for.
template <class Work>
auto Beside(bool beside, Work work) -> BesideResult<decltype(work())> {
    using T = decltype(work());
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
    std::future<T> result = task->get_future();
    auto shared = std::make_shared<BesideWork>([task] { (*task)(); });
    const bool onThread = beside && RunOnKeptThread(shared);
    return BesideResult<T>(std::move(result), onThread, std::move(shared));
}

}  // namespace chartkernel
