#pragma once

// Auto-reset events that threads of the program find by name. Set releases
// one waiting thread and the event resets itself as that thread wakes; with
// nobody waiting the event stays set until the next wait takes it. Setting
// an event that is already set changes nothing, so many signals during one
// run of a worker collapse into one further run.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace win {

class NamedEvent {
public:
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

    // The event of that name in this process, created when there is none
    // yet (then initially set as asked). An empty name makes an unnamed
    // event that nobody else can open. The event lives while anyone holds it.
    static std::shared_ptr<NamedEvent> Create(const std::string& name, bool initiallySet = false);
    // The existing event of that name; null when there is none.
    static std::shared_ptr<NamedEvent> Open(const std::string& name);

    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    void Set();
    void Reset();
    // True when the event was set (and is now reset again by this wait);
    // false when the time-out in milliseconds passed first.
    bool Wait(std::uint32_t timeoutMs = kInfinite);

    const std::string& name() const { return name_; }

private:
    NamedEvent(std::string name, bool initiallySet) : name_(std::move(name)), set_(initiallySet) {}

    const std::string name_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool set_;
};

}  // namespace win
