#pragma once

// The "Available data" page's logic: the receiver's available-data map as
// grid rows (group, source, talker, formatter, latest sentence), ordered by
// the column the user clicked, with a colour category per row.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net450/nmea_message.h"

namespace net450 {

class T450Receiver;

struct ScanRow {
    int category = 0;  // sentence class 0..9: the row's background
    std::array<std::string, 5> cells;
};

class ScanView {
public:
    static constexpr int kColumns = 5;
    static constexpr int kSortableColumns = 4;  // "Latest data" does not sort
    static const char* const kHeaders[kColumns];
    static const int kColumnWidths[kColumns - 1];
    // Row backgrounds of categories 1..9 as 0xRRGGBB; category 0 is the
    // system window colour.
    static const uint32_t kCategoryRgb[10];

    // Rebuilds the rows from the receiver: header row first, then one row per
    // stream, or one message row when there is none.
    void Update(const T450Receiver& receiver, bool libraryBound, bool inputReady);
    // A press on a cell; true when it changed the order (the caller updates).
    bool HeaderClick(int column, int row);

    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return sortDescending_; }
    const std::vector<ScanRow>& Rows() const { return rows_; }
    const std::vector<nmea_message>& List() const { return list_; }

private:
    std::vector<nmea_message> list_;
    std::vector<ScanRow> rows_;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
};

}  // namespace net450
