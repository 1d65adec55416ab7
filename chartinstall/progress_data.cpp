#include "chartinstall/progress_data.h"

namespace chartinstall {

void S63_ProgressData::SetProgress(int position, int total, const std::string& remainingText,
                                   const std::string& statusText) {
    std::lock_guard<std::mutex> guard(lock_);
    progress_.position = position;
    progress_.total = total;
    progress_.remainingText = remainingText;
    progress_.statusText = statusText;
    changed_ = true;
}

void S63_ProgressData::AddMessage(const std::string& text, bool timestamp, bool noTrimming, bool append) {
    S63_LogMessage message{text, timestamp, noTrimming, append};
    std::lock_guard<std::mutex> guard(lock_);
    queue_.push_back(std::move(message));
}

ProgressSnapshot S63_ProgressData::TakeProgress() {
    std::lock_guard<std::mutex> guard(lock_);
    changed_ = false;
    return progress_;
}

bool S63_ProgressData::TakeMessage(S63_LogMessage* message) {
    std::lock_guard<std::mutex> guard(lock_);
    if (queue_.empty() || !message) return false;
    *message = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

bool S63_ProgressData::Changed() const {
    std::lock_guard<std::mutex> guard(lock_);
    return changed_;
}

size_t S63_ProgressData::QueuedMessages() const {
    std::lock_guard<std::mutex> guard(lock_);
    return queue_.size();
}

}  // namespace chartinstall
