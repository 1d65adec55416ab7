#pragma once

// A queue of framed sentence texts under its own lock, as the alert manager
// keeps them for the alert-system, VDR, INS and autopilot-command ports. The
// main thread queues; an output thread takes everything at once and gives
// back what it could not send. Each lock is held only for the move.
//
// The queue is bounded: when it would hold more than its capacity the
// oldest texts are dropped and counted, so a port that stays broken cannot
// make it grow without end.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/win/locks.h"

namespace sensors::output {

// The operations an output thread needs of a queue. The alert manager's
// queues provide them; SentenceQueue is the plain implementation.
class SentenceQueueAccess {
public:
    virtual ~SentenceQueueAccess() = default;
    // Moves every queued text into `out` (appended) in queue order.
    virtual void Take(std::vector<std::string>& out) = 0;
    // Appends the texts, in order, at the tail.
    virtual void QueueBack(std::vector<std::string>& texts) = 0;
    // Puts the texts, in order, before everything queued (texts that were
    // taken but could not be written keep their place).
    virtual void ReturnToFront(std::vector<std::string>& texts) = 0;
};

class SentenceQueue : public SentenceQueueAccess {
public:
    static constexpr std::size_t kDefaultCapacity = 1000;

    explicit SentenceQueue(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    void Queue(std::string text);
    void Take(std::vector<std::string>& out) override;
    void QueueBack(std::vector<std::string>& texts) override;
    void ReturnToFront(std::vector<std::string>& texts) override;

    std::size_t size() const;
    // Texts dropped because the queue was full.
    std::uint64_t droppedWhenFull() const;

private:
    void TrimLocked();

    mutable ordan::util::CritSection lock_;
    std::deque<std::string> texts_;
    std::size_t capacity_;
    std::uint64_t droppedWhenFull_ = 0;
};

}  // namespace sensors::output
