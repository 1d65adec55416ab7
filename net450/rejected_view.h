#pragma once

// The "Rejected data" page's logic: a live, pausable list of the lines the
// receiver refused, two memo lines per record, capped so that the view cannot
// grow without bound; and the file-name rules of its save and of the capture
// log.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace net450 {

class T450Receiver;

// The controls the logic drives.
class RejectedViewSink {
public:
    virtual ~RejectedViewSink() = default;
    virtual void SetPauseChecked(bool checked) = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual void ClearMemo() = 0;
    // Lines added by one flush, then one scroll to the end.
    virtual void AppendMemo(const std::vector<std::string>& lines) = 0;
};

class RejectedView {
public:
    static constexpr size_t kMaxMemoLines = 2048;

    RejectedView(T450Receiver& receiver, RejectedViewSink* sink);

    void ApplyRejectedPause();
    void QueueRejectedLine(std::string_view text);
    void FlushRejectedLines();
    // The 100 ms timer: drains the receiver while the page is on screen.
    void Timer100msTimer(bool windowVisible, bool pageActive);

    void TabSheetRejectedShow();
    void TabSheetRejectedHide();
    void RejectedPauseClick();
    void RejectedClearClick();
    // Before the save dialog: pauses the view. False when there is nothing to save.
    bool PrepareSave();
    // Writes the memo lines, each with CR LF; false on failure (ignored by the window).
    bool SaveTo(const std::string& fileName) const;

    // ".txt" appended when the file part has no extension.
    static std::string SaveFileName(const std::string& chosen);
    // ".pcap" appended unless the name is longer than 4 characters and ends
    // in ".pcap" in any case.
    static std::string CaptureLogFileName(const std::string& chosen);
    // Header line of a rejected record: "%s (%d), %s:".
    static std::string HeaderLine(int port, int reason);

    bool Paused() const { return paused_; }
    bool ViewActive() const { return viewActive_; }
    const std::vector<std::string>& MemoLines() const { return memo_; }

private:
    void ClearMemo();

    T450Receiver& receiver_;
    RejectedViewSink* sink_;
    bool paused_ = true;
    bool viewActive_ = false;
    std::deque<std::string> pending_;
    std::vector<std::string> memo_;
};

}  // namespace net450
