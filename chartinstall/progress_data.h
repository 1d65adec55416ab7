#pragma once

// The progress channel between a chart installer's worker and the chart
// loader window: processing lines queued first in, first out, and the
// position, maximum and two texts of the running job. The worker writes,
// the window's 500 ms timer takes; every operation holds the record's own
// lock for one copy only.

#include <deque>
#include <mutex>
#include <string>

namespace chartinstall {

// One processing line (or a piece added to the last line) on its way to
// the window.
struct S63_LogMessage {
    std::string text;
    bool timestamp = false;  // the window puts date and time in front
    bool noTrimming = false;  // the window does not shorten its list first
    bool append = false;      // extends the last line instead of a new one
};

struct ProgressSnapshot {
    int position = 0;
    int total = 100;
    std::string statusText;
    std::string remainingText;
};

class S63_ProgressData {
public:
    void SetProgress(int position, int total, const std::string& remainingText, const std::string& statusText);
    void AddMessage(const std::string& text, bool timestamp, bool noTrimming, bool append);
    // Clears the changed flag.
    ProgressSnapshot TakeProgress();
    // False when the queue is empty.
    bool TakeMessage(S63_LogMessage* message);
    bool Changed() const;
    size_t QueuedMessages() const;

private:
    mutable std::mutex lock_;
    std::deque<S63_LogMessage> queue_;
    ProgressSnapshot progress_;
    bool changed_ = false;
};

}  // namespace chartinstall
