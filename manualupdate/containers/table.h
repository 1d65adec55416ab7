#pragma once

// A schema-driven in-memory table: typed columns described by a short
// schema text such as "T,name;B,layer;Tb,child;Tb,table", a row count, and a
// lock of its own. Row r is value r of every column; a column may hold fewer
// values than the table has rows, and its missing cells read as empty.
// A table owns its columns and a table column owns the tables in it, so
// deleting the root of a tree of tables deletes the whole tree.
//
// Every value operation and every read holds the table's lock; no operation
// takes the locks of two tables. Reads hand out copies, except SubTable,
// whose pointer stays valid while the cell keeps it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/chartkernel/kernel_object.h"

namespace manualupdate::containers {

using chartkernel::GUID;

// Column type codes; the numbers are those the schema letters map to.
enum class ColumnType : int32_t {
    Text = 0,       // T, Text
    Byte = 1,       // B
    Word = 2,       // W
    Uint = 3,       // U
    Table = 4,      // Tb, Table
    Multitude = 5,  // M, Multitude
    Point = 6,      // P
    WideText = 7,   // Wt
    Guid = 8,       // G
    Double = 9,     // D
    Interface = 10, // Un (no value of this kind is stored)
    Array = 11,     // A (no value of this kind is stored)
};

struct Point32 {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point32&, const Point32&) = default;
};

// The value of a multitude cell: a block of bytes and a count of what it
// holds, owned by its cell. No schema of the program has such a column;
// the cell type is there for the tables that would.
class Multitude {
public:
    Multitude() = default;
    Multitude(std::vector<uint8_t> block, uint32_t count) : block_(std::move(block)), count_(count) {}
    ~Multitude() { Clear(); }
    Multitude(const Multitude&) = delete;
    Multitude& operator=(const Multitude&) = delete;

    // Frees the block; the count becomes 0.
    void Clear() {
        block_.clear();
        block_.shrink_to_fit();
        count_ = 0;
    }
    const std::vector<uint8_t>& Block() const { return block_; }
    uint32_t Count() const { return count_; }

private:
    std::vector<uint8_t> block_;
    uint32_t count_ = 0;
};

class Table;
// One cell: empty, text, number (byte, word and unsigned columns), owned
// table, point, wide text, GUID, double or owned multitude.
using Cell = std::variant<std::monostate, std::string, uint32_t, std::unique_ptr<Table>, Point32, std::u16string, GUID,
                          double, std::unique_ptr<Multitude>>;

class Table {
public:
    Table() = default;
    // The columns of the schema (AddColumns).
    explicit Table(std::string_view schema);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Schema: definitions separated by ';', fields by ','; runs of either
    // count as one. Field 1 the type (A array, B byte, D double, G GUID, M
    // multitude, P point, T text or, "Tb"/"Table", table, U unsigned or "Un"
    // interface, W word or "Wt" wide text), field 2 the name, field 3 the
    // caption (default the name), field 4 a numeric tag. A definition with
    // an unknown type or without a name is skipped. False for no schema.
    bool AddColumns(std::string_view schema);
    int AddColumn(ColumnType type, std::string_view name, std::string_view caption, int32_t tag);

    int ColumnCount() const;
    // Empty when out of range.
    std::string ColumnName(int column) const;
    std::string ColumnCaption(int column) const;
    // Uint when out of range.
    ColumnType ColumnTypeOf(int column) const;
    int32_t ColumnTag(int column) const;
    bool SetColumnTag(int column, int32_t tag);
    // The first column of exactly that name (case-sensitive), -1 when none.
    int ColumnIndex(std::string_view name) const;
    int ColumnIndexByCaption(std::string_view caption) const;

    std::string Name() const;
    std::string Caption() const;
    // Caption defaults to the name.
    void SetName(std::string_view name, const char* caption = nullptr);

    int RowCount() const;
    // Values of one column held (its length).
    int ValueCount(int column) const;

    // Appends the value to the column: its row, -1 when the column is out of
    // range or the value does not suit the column's type.
    int AddValue(int column, Cell value);
    // Stores at the row, extending the column with empty cells when the row
    // lies beyond its end. False for a bad column or row or an unsuitable value.
    bool SetValue(int column, int row, Cell value);
    // Inserts at the row, moving the later values of that column down.
    bool InsertValue(int column, int row, Cell value);
    // Removes the row from every column; the row count after.
    int DeleteRow(int row);
    // Empties every column (sub-tables are deleted) and the row count.
    void ClearRows();
    // Removes one column, or all of them (and the name) for -1.
    void RemoveColumn(int column);
    // The columns and values of another table; refused (false, nothing
    // copied) when the other holds sub-tables or multitudes, which cannot
    // be shared.
    bool CopyFrom(const Table& other);

    // Typed reads of a cell; the empty value for an empty cell, a bad column
    // or row, or a cell of another kind.
    bool HasValue(int column, int row) const;
    std::string Text(int column, int row) const;
    uint32_t Number(int column, int row) const;
    Table* SubTable(int column, int row) const;
    // Valid while the cell keeps it.
    const Multitude* MultitudeAt(int column, int row) const;
    Point32 PointAt(int column, int row) const;
    std::u16string WideText(int column, int row) const;
    GUID GuidAt(int column, int row) const;
    double DoubleAt(int column, int row) const;

    // Searches in one column, rows in table order; -1 when none.
    // The first value equal to the text without regard to case (text
    // columns), or equal to the number the text gives (number columns).
    int FindText(int column, std::string_view text, int from = 0) const;
    int FindNumber(int column, uint32_t value, int from = 0) const;
    int FindTable(int column, const Table* table) const;
    int FindGuid(int column, const GUID& guid) const;

    // The column's values as sort keys for a sort order: texts or numbers.
    // False for other column types.
    bool SortKeys(int column, std::vector<std::string>* texts, std::vector<uint32_t>* numbers) const;

private:
    struct Column {
        ColumnType type = ColumnType::Uint;
        std::string name;
        std::string caption;
        int32_t tag = 0;
        std::vector<Cell> values;
    };
    static bool Suits(ColumnType type, Cell& value);
    const Cell* CellAt(int column, int row) const;  // caller holds the lock
    void UpdateRowCountLocked();

    mutable std::mutex lock_;
    std::string name_;
    std::string caption_;
    std::vector<Column> columns_;
    int rowCount_ = 0;
};

}  // namespace manualupdate::containers
