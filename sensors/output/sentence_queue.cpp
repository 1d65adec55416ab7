#include "sensors/output/sentence_queue.h"

#include <iterator>

namespace sensors::output {

void SentenceQueue::Queue(std::string text) {
    ordan::util::AutoLockCritSection guard(lock_);
    texts_.push_back(std::move(text));
    TrimLocked();
}

void SentenceQueue::Take(std::vector<std::string>& out) {
    ordan::util::AutoLockCritSection guard(lock_);
    out.insert(out.end(), std::make_move_iterator(texts_.begin()), std::make_move_iterator(texts_.end()));
    texts_.clear();
}

void SentenceQueue::QueueBack(std::vector<std::string>& texts) {
    if (texts.empty()) return;
    ordan::util::AutoLockCritSection guard(lock_);
    for (auto& text : texts) texts_.push_back(std::move(text));
    texts.clear();
    TrimLocked();
}

void SentenceQueue::ReturnToFront(std::vector<std::string>& texts) {
    if (texts.empty()) return;
    ordan::util::AutoLockCritSection guard(lock_);
    texts_.insert(texts_.begin(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
    texts.clear();
    TrimLocked();
}

std::size_t SentenceQueue::size() const {
    ordan::util::AutoLockCritSection guard(lock_);
    return texts_.size();
}

std::uint64_t SentenceQueue::droppedWhenFull() const {
    ordan::util::AutoLockCritSection guard(lock_);
    return droppedWhenFull_;
}

void SentenceQueue::TrimLocked() {
    while (texts_.size() > capacity_) {
        texts_.pop_front();
        ++droppedWhenFull_;
    }
}

}  // namespace sensors::output
