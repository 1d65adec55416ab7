#include "alerts/alert_queue.h"

namespace alerts {

void AlertQueue::TakeAll(std::vector<std::string>* out) {
    if (!out) return;
    out->clear();
    Take(*out);
}

void AlertQueue::QueueSeveral(const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    std::vector<std::string> copies(texts);
    QueueBack(copies);
}

void AlertQueue::QueueOne(const std::string& text, bool wakeThread) {
    Queue(text);
    if (wakeThread) Wake();
}

void AlertQueue::Clear() {
    std::vector<std::string> gone;
    Take(gone);
}

}  // namespace alerts
