#include "platform/win/named_event.h"

#include <chrono>
#include <map>

namespace win {

namespace {

struct EventDirectory {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<NamedEvent>> byName;
};

EventDirectory& Directory() {
    static EventDirectory directory;
    return directory;
}

}  // namespace

std::shared_ptr<NamedEvent> NamedEvent::Create(const std::string& name, bool initiallySet) {
    if (name.empty()) return std::shared_ptr<NamedEvent>(new NamedEvent(name, initiallySet));
    auto& dir = Directory();
    std::lock_guard<std::mutex> lock(dir.mutex);
    if (auto existing = dir.byName[name].lock()) return existing;
    std::shared_ptr<NamedEvent> event(new NamedEvent(name, initiallySet));
    dir.byName[name] = event;
    // Forget names whose events are gone, so the directory stays small.
    std::erase_if(dir.byName, [](const auto& entry) { return entry.second.expired(); });
    return event;
}

std::shared_ptr<NamedEvent> NamedEvent::Open(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& dir = Directory();
    std::lock_guard<std::mutex> lock(dir.mutex);
    const auto it = dir.byName.find(name);
    return it == dir.byName.end() ? nullptr : it->second.lock();
}

void NamedEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        set_ = true;
    }
    cv_.notify_one();
}

void NamedEvent::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = false;
}

bool NamedEvent::Wait(std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (timeoutMs == kInfinite) {
        cv_.wait(lock, [this] { return set_; });
    } else if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; })) {
        return false;
    }
    set_ = false;
    return true;
}

}  // namespace win
