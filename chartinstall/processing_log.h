#pragma once

// The processing list of the chart loader: the lines a running job
// reports, kept between 150 and 200 lines (plus lines that must not be cut,
// such as a summary being shown) so a long import does not slow it down.
// Main thread only.

#include <deque>
#include <functional>
#include <string>

#include "chartinstall/progress_data.h"

namespace chartinstall {

class ProcessingLog {
public:
    static constexpr size_t kTrimAbove = 200;
    static constexpr size_t kTrimTo = 150;

    // The local date-time as "dd.mm.yy hh:nn" for stamped lines; the clock
    // by default.
    std::function<std::string()> stamp;

    void ShowLogLine(const std::string& text, bool timestamp, bool keep);
    void AppendToLastLogLine(const std::string& text);
    // Takes every queued message of the record, in queue order.
    void Drain(S63_ProgressData& progress);
    void Clear() { lines_.clear(); }

    const std::deque<std::string>& Lines() const { return lines_; }
    // Lines deleted from the front since the last Clear or TakeTrimmed: a
    // view showing the list removes as many of its own first lines.
    size_t TakeTrimmed();

private:
    std::deque<std::string> lines_;
    size_t trimmed_ = 0;
};

}  // namespace chartinstall
