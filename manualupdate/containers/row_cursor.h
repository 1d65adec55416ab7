#pragma once

// The cursor through which the rows of a Table are written and read: a
// current row, moves in table order or in the order of a sort order, typed
// and converting (from text) writes, typed reads of the current row and
// finds by value. The cursor does not own its table; the table must outlive
// it. Without a sort order a position is a row.

#include <string>
#include <string_view>

#include "manualupdate/containers/sort_order.h"
#include "manualupdate/containers/table.h"

namespace manualupdate::containers {

class RowCursor {
public:
    explicit RowCursor(Table* table = nullptr);

    // Re-targets the cursor: no sort order, no current row.
    void Attach(Table* table);
    Table* GetTable() const { return table_; }

    int ColumnCount() const;
    int RowCount() const { return rowCount_; }
    int CurrentRow() const { return currentRow_; }
    int Position() const { return position_; }
    ColumnType ColumnTypeOf(int column) const;
    int ColumnIndex(std::string_view name) const;
    int ColumnIndexByCaption(std::string_view caption) const;
    std::string ColumnName(int column) const;

    // Moves: false when the position is negative or at or beyond the row
    // count (the current row then stays).
    bool GoTo(int position);
    bool First();
    bool Next();
    bool Last();

    // Appends a value to the column and makes its row current; -1 on failure.
    int Add(int column, Cell value);
    // Converts the text by the column's type: text as it is, GUID in
    // registry form, double, byte/word/unsigned decimal (low bytes kept;
    // text that is not a number stores 0); other types store nothing (-1).
    int AddText(int column, std::string_view text);
    // At a position (mapped through the sort order).
    bool Set(int column, int position, Cell value);
    bool SetText(int column, int position, std::string_view text);
    // At the current row.
    bool Insert(int column, Cell value);
    bool InsertText(int column, std::string_view text);
    // Deletes the current row; current row and position become -1.
    void DeleteCurrent();
    // Empties the table.
    void Clear();

    // Reads of the current row; the empty value when there is none.
    uint32_t GetUint(int column) const;
    std::string GetText(int column) const;
    Table* GetSubTable(int column) const;
    Point32 GetPoint(int column) const;
    GUID GetGuid(int column) const;
    double GetDouble(int column) const;
    std::u16string GetWideText(int column) const;
    // Any type as text: numbers in decimal ("%d", so 2^32-1 is "-1"), GUIDs
    // in registry form, doubles with "%g", wide text converted, a table as
    // 1 when present and 0 when not; points and unknown types empty.
    std::string GetAsText(int column) const;

    // Finds (the cursor does not move): rows, or positions through the sort order.
    int FindText(int column, std::string_view text) const;
    int FindValue(int column, uint32_t value) const;
    int FindWord(int column, std::string_view text, char terminator) const;
    int FindGuid(int column, const GUID& guid) const;
    int FindTable(int column, const Table* table) const;
    bool GoToText(int column, std::string_view text);
    bool GoToValue(int column, uint32_t value);

    // The first row whose column holds the value (texts without regard to
    // case) and, when a name column is given, whose name column's text
    // equals the name; the row becomes current. -1 when none.
    int FindWithName(int column, std::string_view value, int nameColumn, std::string_view name);
    // Keys separated by ';': key 1 in column 0, key 2 in column 1 ...; the
    // first row matching all becomes current. -1 when none or when there
    // are more keys than columns.
    int FindByKeys(std::string_view keys);

    // Incremental search (type-ahead): the first position at or after the
    // start whose text begins with the given one; SearchNext goes on after
    // the last hit and wraps to the top once.
    int SearchStart(int column, std::string_view text);
    int SearchNext(int column, std::string_view text);

    // Positions from then on run in the order of the column's values.
    void SortBy(int column);
    const SortOrder& Order() const { return order_; }

private:
    void Refresh();
    std::string GetAsTextAt(int column, int row) const;
    int MatchFrom(int column, std::string_view text, int from) const;

    Table* table_ = nullptr;
    SortOrder order_;
    int currentRow_ = -1;
    int position_ = -1;
    int rowCount_ = 0;
    int searchHit_ = -1;
};

}  // namespace manualupdate::containers
