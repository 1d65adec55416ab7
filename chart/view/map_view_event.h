#pragma once

// A manual-reset event: stays set until reset; waiting on a set event
// returns at once.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace chart::view {

class MapViewEvent {
public:
    void Set() {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        cv_.notify_all();
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        set_ = false;
    }
    bool IsSet() const {
        std::lock_guard lock(mutex_);
        return set_;
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return set_; });
    }
    // True when the event was set within the time; a nudge ends the wait
    // early (false unless set), so that the waiter looks again at what else
    // it waits for.
    bool WaitFor(int milliseconds) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return set_ || nudged_; });
        nudged_ = false;
        return set_;
    }
    void Nudge() {
        {
            std::lock_guard lock(mutex_);
            nudged_ = true;
        }
        cv_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool set_ = false;
    bool nudged_ = false;
};

}  // namespace chart::view
