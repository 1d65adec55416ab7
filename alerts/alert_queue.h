#pragma once

// One queue of finished alert sentences under its own lock. The main thread
// appends; an output thread takes everything at once and hands back what it
// could not write. The lock is held only while strings move, never while a
// port is written.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "sensors/output/sentence_queue.h"

namespace alerts {

class AlertQueue : public sensors::output::SentenceQueueAccess {
public:
    // A port that stays broken must not make the queue grow without end.
    static constexpr std::size_t kCapacity = 2000;

    // Wakes the queue's output thread; empty: nobody to wake.
    std::function<void()> wake;

    // Empties `out`, then moves every queued sentence into it in order.
    void TakeAll(std::vector<std::string>* out);
    // Appends in order, no wake-up. An empty list does not take the lock.
    void QueueSeveral(const std::vector<std::string>& texts);
    // Appends one; wakes the output thread after the lock is released.
    void QueueOne(const std::string& text, bool wakeThread);
    void Wake() const { if (wake) wake(); }
    void Clear();

    bool empty() const;
    std::size_t size() const;
    std::uint64_t dropped() const;
    // A copy for inspection (tests, diagnostics).
    std::vector<std::string> Snapshot() const;

    // The output threads' view.
    void Take(std::vector<std::string>& out) override;
    void QueueBack(std::vector<std::string>& texts) override;
    void ReturnToFront(std::vector<std::string>& texts) override;

private:
    void TrimLocked();
    mutable std::mutex lock_;
    std::vector<std::string> texts_;
    std::uint64_t dropped_ = 0;
};

}  // namespace alerts
