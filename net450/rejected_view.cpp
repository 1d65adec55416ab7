#include "net450/rejected_view.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "net450/network_groups.h"
#include "net450/t450_receiver.h"

namespace net450 {

RejectedView::RejectedView(T450Receiver& receiver, RejectedViewSink* sink) : receiver_(receiver), sink_(sink) {}

void RejectedView::ClearMemo() {
    memo_.clear();
    if (sink_) sink_->ClearMemo();
}

void RejectedView::ApplyRejectedPause() {
    if (sink_) sink_->SetPauseChecked(paused_);
    if (paused_) {
        receiver_.StopCollectingRejected();
        if (sink_) sink_->SetTimerEnabled(false);
    } else {
        receiver_.StartCollectingRejected();
        if (sink_) sink_->SetTimerEnabled(true);
        if (memo_.size() > kMaxMemoLines) ClearMemo();
    }
}

void RejectedView::QueueRejectedLine(std::string_view text) { pending_.emplace_back(text); }

std::string RejectedView::HeaderLine(int port, int reason) {
    char text[96];
    std::snprintf(text, sizeof text, "%s (%d), %s:", GroupName(port), port, ReasonText(reason));
    return text;
}

void RejectedView::Timer100msTimer(bool windowVisible, bool pageActive) {
    if (!windowVisible || !viewActive_ || !pageActive) return;
    nmea_rejected record;
    while (receiver_.PopRejected(record)) {
        QueueRejectedLine(HeaderLine(record.port, record.reason));
        QueueRejectedLine(record.line);
    }
    FlushRejectedLines();
}

void RejectedView::FlushRejectedLines() {
    if (pending_.empty()) return;
    std::vector<std::string> added;
    while (!pending_.empty()) {
        std::string line = std::move(pending_.front());
        pending_.pop_front();
        if (line.empty()) continue;
        for (char& c : line) {
            const unsigned char u = static_cast<unsigned char>(c);
            if ((u < 0x20 || u > 0x7F) && u != '\r' && u != '\n') c = '.';
        }
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
        if (memo_.size() <= kMaxMemoLines) {
            memo_.push_back(line);
            added.push_back(std::move(line));
        }
    }
    if (sink_ && !added.empty()) sink_->AppendMemo(added);
    if (memo_.size() > kMaxMemoLines) {
        paused_ = true;
        ApplyRejectedPause();
    }
}

void RejectedView::TabSheetRejectedShow() {
    paused_ = false;
    ApplyRejectedPause();
    ClearMemo();
    viewActive_ = true;
}

void RejectedView::TabSheetRejectedHide() {
    viewActive_ = false;
    paused_ = true;
    ApplyRejectedPause();
    ClearMemo();
}

void RejectedView::RejectedPauseClick() {
    paused_ = !paused_;
    ApplyRejectedPause();
}

void RejectedView::RejectedClearClick() { ClearMemo(); }

bool RejectedView::PrepareSave() {
    if (memo_.empty()) return false;
    if (!paused_) {
        paused_ = true;
        ApplyRejectedPause();
    }
    return true;
}

bool RejectedView::SaveTo(const std::string& fileName) const {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string& l : memo_) out << l << "\r\n";
    return static_cast<bool>(out);
}

std::string RejectedView::SaveFileName(const std::string& chosen) {
    const size_t slash = chosen.find_last_of('/');
    const size_t filePart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = chosen.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot >= filePart && dot + 1 < chosen.size();
    return hasExtension ? chosen : chosen + ".txt";
}

std::string RejectedView::CaptureLogFileName(const std::string& chosen) {
    if (chosen.size() > 4) {
        std::string tail = chosen.substr(chosen.size() - 5);
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".pcap") return chosen;
    }
    return chosen + ".pcap";
}

}  // namespace net450
