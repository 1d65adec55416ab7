#include "alerts/alert_queue.h"

#include <iterator>

namespace alerts {

void AlertQueue::TrimLocked() {
    if (texts_.size() <= kCapacity) return;
    const std::size_t extra = texts_.size() - kCapacity;
    texts_.erase(texts_.begin(), texts_.begin() + static_cast<std::ptrdiff_t>(extra));
    dropped_ += extra;
}

void AlertQueue::TakeAll(std::vector<std::string>* out) {
    if (!out) return;
    out->clear();
    std::lock_guard<std::mutex> g(lock_);
    out->swap(texts_);
}

void AlertQueue::QueueSeveral(const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    std::lock_guard<std::mutex> g(lock_);
    texts_.insert(texts_.end(), texts.begin(), texts.end());
    TrimLocked();
}

void AlertQueue::QueueOne(const std::string& text, bool wakeThread) {
    {
        std::lock_guard<std::mutex> g(lock_);
        texts_.push_back(text);
        TrimLocked();
    }
    if (wakeThread) Wake();
}

void AlertQueue::Clear() {
    std::lock_guard<std::mutex> g(lock_);
    texts_.clear();
}

bool AlertQueue::empty() const {
    std::lock_guard<std::mutex> g(lock_);
    return texts_.empty();
}

std::size_t AlertQueue::size() const {
    std::lock_guard<std::mutex> g(lock_);
    return texts_.size();
}

std::uint64_t AlertQueue::dropped() const {
    std::lock_guard<std::mutex> g(lock_);
    return dropped_;
}

std::vector<std::string> AlertQueue::Snapshot() const {
    std::lock_guard<std::mutex> g(lock_);
    return texts_;
}

void AlertQueue::Take(std::vector<std::string>& out) {
    std::lock_guard<std::mutex> g(lock_);
    out.insert(out.end(), std::make_move_iterator(texts_.begin()), std::make_move_iterator(texts_.end()));
    texts_.clear();
}

void AlertQueue::QueueBack(std::vector<std::string>& texts) {
    if (texts.empty()) return;
    std::lock_guard<std::mutex> g(lock_);
    texts_.insert(texts_.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    texts.clear();
    TrimLocked();
}

void AlertQueue::ReturnToFront(std::vector<std::string>& texts) {
    if (texts.empty()) return;
    std::lock_guard<std::mutex> g(lock_);
    texts_.insert(texts_.begin(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    texts.clear();
    TrimLocked();
}

}  // namespace alerts
