#pragma once

// Reads the items of a list a few ahead of a consumer that takes them in
// order: threads of its own each take the next item not yet taken while it
// lies no more than `window` items past the consumer's turn, and wait when
// it does not; the consumer waits only for the item at its turn. A thread is
// never held up by a batch's slowest item, and what waits to be taken in
// stays bounded by the window.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/chartkernel/kept_threads.h"

namespace chartkernel {

class ReadAhead {
public:
    // `read(index, atTurn)` reads one item: on one of `threads` threads, or
    // on the consumer's own at its turn (atTurn) when no thread took it
    // before. What it throws on a thread is counted with the drawing's
    // faults, the item left as read; on the consumer's thread it goes out
    // through Await.
    ReadAhead(size_t count, size_t window, int threads, std::function<void(size_t index, bool atTurn)> read);
    // Stops, and waits for the reads under way: they refer to the caller's
    // things.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Whether the item at `index` is read (Await would not wait).
    bool Ready(size_t index);
    // The consumer's turn is at `index` (it never goes back): returns once
    // that item is read, here when no thread took it yet. Items before it no
    // thread took are left unread.
    void Await(size_t index);
    // No item is taken from here on; returns once the reads under way are
    // done.
    void Stop();

private:
    void run();

    const size_t count_, window_;
    const std::function<void(size_t, bool)> read_;
    std::mutex mutex_;
    std::condition_variable moved_;  // the turn moved on, or the reads stop
    std::condition_variable readDone_;
    std::vector<uint8_t> done_;
    size_t next_ = 0;  // the first item no one took
    size_t turn_ = 0;
    int idle_ = 0;  // threads waiting for the turn to move on
    bool stopped_ = false;
    std::vector<BesideResult<void>> threads_;
};

}  // namespace chartkernel
