#include "net450/scan_view.h"

#include <algorithm>
#include <cstring>

#include "net450/network_groups.h"
#include "net450/t450_receiver.h"

namespace net450 {

const char* const ScanView::kHeaders[kColumns] = {"Grp", "Source", "Tlk", "Stc", "Latest data"};
const int ScanView::kColumnWidths[kColumns - 1] = {38, 54, 28, 58};
const uint32_t ScanView::kCategoryRgb[10] = {0x000000, 0xFFE1E1, 0xFFF0E1, 0xFFFFE1, 0xFFE1FF,
                                             0xE1FFE1, 0xE1FFFF, 0xF0F0F0, 0xE1F0FF, 0xF0E1FF};

namespace {

// Texts compare as unsigned bytes; -1, 0, 1.
int CompareText(const char* a, const char* b) {
    const int c = std::strcmp(a, b);  // strcmp compares as unsigned char
    return (c > 0) - (c < 0);
}

int CompareInt(int32_t a, int32_t b) { return (a > b) - (a < b); }

bool ScanLess(int column, const nmea_message& a, const nmea_message& b) {
    int keys[4] = {};
    switch (column) {
        case 1:
            keys[0] = CompareText(a.tag.source, b.tag.source);
            keys[1] = CompareInt(a.port, b.port);
            keys[2] = CompareInt(a.info.talker_index, b.info.talker_index);
            keys[3] = CompareText(a.info.formatter, b.info.formatter);
            break;
        case 2:
            keys[0] = CompareInt(a.info.talker_index, b.info.talker_index);
            keys[1] = CompareInt(a.port, b.port);
            keys[2] = CompareText(a.tag.source, b.tag.source);
            keys[3] = CompareText(a.info.formatter, b.info.formatter);
            break;
        case 3:
            keys[0] = CompareText(a.info.formatter, b.info.formatter);
            keys[1] = CompareInt(a.port, b.port);
            keys[2] = CompareText(a.tag.source, b.tag.source);
            keys[3] = CompareInt(a.info.talker_index, b.info.talker_index);
            break;
        default: return false;
    }
    for (int k : keys) {
        if (k != 0) return k < 0;
    }
    return false;
}

}  // namespace

void ScanView::Update(const T450Receiver& receiver, bool libraryBound, bool inputReady) {
    receiver.GetAvailableData(list_);
    if (sortColumn_ >= 1 && sortColumn_ <= 3) {
        const int column = sortColumn_;
        std::sort(list_.begin(), list_.end(),
                  [column](const nmea_message& a, const nmea_message& b) { return ScanLess(column, a, b); });
    }
    if (sortDescending_) std::reverse(list_.begin(), list_.end());

    rows_.assign(list_.empty() ? 2 : list_.size() + 1, ScanRow{});
    for (int c = 0; c < kColumns; ++c) rows_[0].cells[static_cast<size_t>(c)] = kHeaders[c];
    if (list_.empty()) {
        rows_[1].cells[4] = !libraryBound ? "WinPCap is required, please install."
                            : !inputReady ? "Reconfiguring receiver, please wait..."
                                          : "Waiting for network activity...";
        return;
    }
    for (size_t i = 0; i < list_.size(); ++i) {
        const nmea_message& m = list_[i];
        ScanRow& row = rows_[i + 1];
        row.category = SentenceClass(m);
        row.cells = {GroupName(m.port), m.tag.source, m.info.talker, m.info.formatter, m.sentence};
    }
}

bool ScanView::HeaderClick(int column, int row) {
    if (row != 0 || column < 0 || column >= kSortableColumns) return false;
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    } else {
        sortColumn_ = column;
        sortDescending_ = false;
    }
    return true;
}

}  // namespace net450
