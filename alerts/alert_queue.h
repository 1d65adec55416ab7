#pragma once

// One queue of finished alert sentences: the output threads' bounded
// sentence queue with the manager's conveniences on top. The main thread
// appends; an output thread takes everything at once and hands back what it
// could not write.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sensors/output/sentence_queue.h"

namespace alerts {

class AlertQueue : public sensors::output::SentenceQueue {
public:
    // A port that stays broken must not make the queue grow without end.
    static constexpr std::size_t kCapacity = 2000;

    AlertQueue() : SentenceQueue(kCapacity) {}

    // Wakes the queue's output thread; empty: nobody to wake.
    std::function<void()> wake;

    // Empties `out`, then moves every queued sentence into it in order.
    void TakeAll(std::vector<std::string>* out);
    // Appends in order, no wake-up.
    void QueueSeveral(const std::vector<std::string>& texts);
    // Appends one; wakes the output thread after the lock is released.
    void QueueOne(const std::string& text, bool wakeThread);
    void Wake() const {
        if (wake) wake();
    }
    void Clear();

    bool empty() const { return size() == 0; }
    std::uint64_t dropped() const { return droppedWhenFull(); }
};

}  // namespace alerts
