#include "chartinstall/processing_log.h"

#include "chartinstall/import_log.h"

namespace chartinstall {

void ProcessingLog::ShowLogLine(const std::string& text, bool timestamp, bool keep) {
    if (!keep && lines_.size() > kTrimAbove) {
        const size_t cut = lines_.size() - kTrimTo;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(cut));
        trimmed_ += cut;
    }
    if (timestamp)
        lines_.push_back((stamp ? stamp() : NowStampText()) + " " + text);
    else
        lines_.push_back(text);
}

void ProcessingLog::AppendToLastLogLine(const std::string& text) {
    if (lines_.empty()) {
        ShowLogLine(text, false, false);
        return;
    }
    lines_.back() += text;
}

void ProcessingLog::Drain(S63_ProgressData& progress) {
    S63_LogMessage message;
    while (progress.TakeMessage(&message)) {
        if (message.append)
            AppendToLastLogLine(message.text);
        else
            ShowLogLine(message.text, message.timestamp, message.noTrimming);
    }
}

size_t ProcessingLog::TakeTrimmed() {
    const size_t n = trimmed_;
    trimmed_ = 0;
    return n;
}

}  // namespace chartinstall
