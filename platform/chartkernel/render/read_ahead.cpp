#include "platform/chartkernel/render/read_ahead.h"

#include <utility>

#include "platform/chartkernel/render/drawing_faults.h"

namespace chartkernel {

ReadAhead::ReadAhead(size_t count, size_t window, int threads, std::function<void(size_t, bool)> read)
    : count_(count), window_(window), read_(std::move(read)), done_(count, 0) {
    if (window_ == 0) return;
    for (int t = 0; t < threads && static_cast<size_t>(t) < count; ++t)
        threads_.push_back(Beside(true, [this] { run(); }));
}

ReadAhead::~ReadAhead() { Stop(); }

void ReadAhead::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!stopped_ && next_ < count_ && next_ > turn_ + window_) {
            ++idle_;
            moved_.wait(lock, [&] { return stopped_ || next_ >= count_ || next_ <= turn_ + window_; });
            --idle_;
        }
        if (stopped_ || next_ >= count_) return;
        const size_t index = next_++;
        lock.unlock();
        // The thread's edge: an item whose read threw is counted with the
        // drawing's faults and stands read (with nothing), so its turn
        // does not wait for ever.
        try {
            read_(index, false);
        } catch (...) { SharedDrawingFaults().failedCalls.Add(win::CurrentFailure().kind); }
        lock.lock();
        done_[index] = 1;
        readDone_.notify_all();
    }
}

bool ReadAhead::Ready(size_t index) {
    std::lock_guard lock(mutex_);
    return index < count_ && done_[index];
}

void ReadAhead::Await(size_t index) {
    if (index >= count_) return;
    std::unique_lock lock(mutex_);
    if (index > turn_) {
        turn_ = index;
        if (idle_ > 0) moved_.notify_all();
    }
    if (next_ <= index) {
        next_ = index + 1;
        lock.unlock();
        // Stands read also when the read throws: a turn asked again does
        // not wait for ever.
        struct Done {
            ReadAhead* self;
            size_t index;
            ~Done() {
                std::lock_guard lock(self->mutex_);
                self->done_[index] = 1;
            }
        } done{this, index};
        read_(index, true);
        return;
    }
    readDone_.wait(lock, [&] { return done_[index] != 0; });
}

void ReadAhead::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_ && threads_.empty()) return;
        stopped_ = true;
    }
    moved_.notify_all();
    // A thread that never came to its loop runs it here, and finds it stopped.
    for (BesideResult<void>& thread : threads_) thread.get();
    threads_.clear();
}

}  // namespace chartkernel
