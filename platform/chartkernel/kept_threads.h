#pragma once

// Threads kept for the import's work beside its steps (the waits for the
// disk, a large cell's read ahead). Starting a thread costs about as much as
// a small cell's whole read, and every import asks for some: a thread that
// finishes its job waits for the next one instead of ending. A job never
// waits for a free thread (a job may wait for another one it started), so a
// new thread is started when none is idle; a few idle ones are kept.

#include <functional>
#include <future>
#include <memory>
#include <utility>

namespace chartkernel {

// Runs `job` on a kept thread; false, with `job` not run, when no thread is
// to be had.
bool RunOnKeptThread(std::function<void()> job);

// Threads that wait for a job now.
int IdleKeptThreads();

// The result of work run beside the caller, or when it is asked for. Like a
// future of std::async, it waits for work under way before it goes, since
// the work may hold references to the caller's things.
template <class T>
class BesideResult {
public:
    BesideResult() = default;
    BesideResult(std::future<T> future, bool onThread) : future_(std::move(future)), onThread_(onThread) {}
    BesideResult(BesideResult&&) noexcept = default;
    BesideResult& operator=(BesideResult&& other) noexcept {
        if (this != &other) {
            WaitIfUnderWay();
            future_ = std::move(other.future_);
            onThread_ = other.onThread_;
        }
        return *this;
    }
    BesideResult(const BesideResult&) = delete;
    BesideResult& operator=(const BesideResult&) = delete;
    ~BesideResult() { WaitIfUnderWay(); }

    bool valid() const { return future_.valid(); }
    T get() { return future_.get(); }
    // Whether the work runs on a thread of its own (else it runs in get()).
    bool OnThread() const { return future_.valid() && onThread_; }
    void WaitIfUnderWay() const {
        if (OnThread()) future_.wait();
    }

private:
    std::future<T> future_;
    bool onThread_ = false;
};

// `work` on a kept thread when `beside` holds and a thread is to be had;
// else run when its result is asked for.
template <class Work>
auto Beside(bool beside, Work work) -> BesideResult<decltype(work())> {
    using T = decltype(work());
    if (beside) {
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        std::future<T> result = task->get_future();
        if (RunOnKeptThread([task] { (*task)(); })) return BesideResult<T>(std::move(result), true);
        return BesideResult<T>(std::async(std::launch::deferred,
                                          [task, result = std::move(result)]() mutable {
                                              (*task)();
                                              return result.get();
                                          }),
                               false);
    }
    return BesideResult<T>(std::async(std::launch::deferred, std::move(work)), false);
}

}  // namespace chartkernel
