#pragma once

// The sort order a row cursor can carry: the rows of a table listed in the
// ascending order of one column's values (texts without regard to case,
// unsigned numbers as numbers). Entry k is the row shown at position k.

#include <vector>

namespace manualupdate::containers {

class Table;

class SortOrder {
public:
    // Orders the rows of the column; false (and no order) for columns
    // other than text and unsigned. Equal values keep their row order.
    bool Build(const Table& table, int column);
    bool HasOrder() const { return hasOrder_; }
    // The row at the position; the position itself without an order or out of range.
    int Map(int position) const;
    // The position of the row, -1 when absent; the row itself without an order.
    int PositionOf(int row) const;
    // After the row was deleted from the table: its entry goes and the
    // higher rows move down by one.
    void RemoveRow(int row);
    const std::vector<int>& Order() const { return order_; }

private:
    bool hasOrder_ = false;
    std::vector<int> order_;
};

}  // namespace manualupdate::containers
