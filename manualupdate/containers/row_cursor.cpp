#include "manualupdate/containers/row_cursor.h"

#include <cstdlib>

#include "manualupdate/containers/text.h"
#include "platform/win/code_page.h"

namespace manualupdate::containers {

RowCursor::RowCursor(Table* table) {
    Attach(table);
    First();
}

void RowCursor::Attach(Table* table) {
    order_ = SortOrder();
    currentRow_ = -1;
    position_ = -1;
    searchHit_ = -1;
    table_ = table;
    rowCount_ = table ? table->RowCount() : 0;
}

void RowCursor::Refresh() { rowCount_ = table_ ? table_->RowCount() : 0; }

int RowCursor::ColumnCount() const { return table_ ? table_->ColumnCount() : 0; }
ColumnType RowCursor::ColumnTypeOf(int column) const {
    return table_ ? table_->ColumnTypeOf(column) : ColumnType::Uint;
}
int RowCursor::ColumnIndex(std::string_view name) const { return table_ ? table_->ColumnIndex(name) : -1; }
int RowCursor::ColumnIndexByCaption(std::string_view caption) const {
    return table_ ? table_->ColumnIndexByCaption(caption) : -1;
}
std::string RowCursor::ColumnName(int column) const { return table_ ? table_->ColumnName(column) : std::string(); }

bool RowCursor::GoTo(int position) {
    if (position < 0) return false;
    position_ = position;
    Refresh();
    if (position >= rowCount_) return false;
    int row = order_.Map(position);
    currentRow_ = row < rowCount_ ? row : position;
    return true;
}

bool RowCursor::First() { return GoTo(0); }
bool RowCursor::Next() { return GoTo(position_ + 1); }
bool RowCursor::Last() {
    Refresh();
    return rowCount_ > 0 && GoTo(rowCount_ - 1);
}

int RowCursor::Add(int column, Cell value) {
    if (!table_) return -1;
    int row = table_->AddValue(column, std::move(value));
    if (row < 0) return -1;
    Refresh();
    // The new row becomes current whatever the sort order says.
    currentRow_ = row;
    position_ = order_.HasOrder() ? order_.PositionOf(row) : row;
    return row;
}

namespace {

// A text converted to the cell a column of that type holds; false when the
// type takes no text.
bool CellFromText(ColumnType type, std::string_view text, Cell* out) {
    std::string s(text);
    switch (type) {
        case ColumnType::Text: *out = s; return true;
        case ColumnType::Guid: {
            GUID g;
            if (!chartkernel::GuidFromString(s, &g)) g = GUID{};  // text that is no GUID: the null key
            *out = g;
            return true;
        }
        case ColumnType::Double: *out = std::strtod(s.c_str(), nullptr); return true;
        case ColumnType::Byte:
        case ColumnType::Word:
        case ColumnType::Uint: *out = static_cast<uint32_t>(std::strtol(s.c_str(), nullptr, 10)); return true;
        default: return false;
    }
}

}  // namespace

int RowCursor::AddText(int column, std::string_view text) {
    if (!table_ || column < 0 || column >= ColumnCount()) return -1;
    Cell cell;
    if (!CellFromText(table_->ColumnTypeOf(column), text, &cell)) return -1;
    return Add(column, std::move(cell));
}

bool RowCursor::Set(int column, int position, Cell value) {
    if (!table_ || position < 0) return false;
    bool ok = table_->SetValue(column, order_.Map(position), std::move(value));
    Refresh();
    return ok;
}

bool RowCursor::SetText(int column, int position, std::string_view text) {
    if (!table_ || column < 0 || column >= ColumnCount()) return false;
    Cell cell;
    if (!CellFromText(table_->ColumnTypeOf(column), text, &cell)) return false;
    return Set(column, position, std::move(cell));
}

bool RowCursor::Insert(int column, Cell value) {
    if (!table_ || currentRow_ < 0) return false;
    bool ok = table_->InsertValue(column, currentRow_, std::move(value));
    Refresh();
    return ok;
}

bool RowCursor::InsertText(int column, std::string_view text) {
    if (!table_ || column < 0 || column >= ColumnCount()) return false;
    Cell cell;
    if (!CellFromText(table_->ColumnTypeOf(column), text, &cell)) return false;
    return Insert(column, std::move(cell));
}

void RowCursor::DeleteCurrent() {
    if (!table_ || currentRow_ < 0 || currentRow_ >= rowCount_) return;
    rowCount_ = table_->DeleteRow(currentRow_);
    order_.RemoveRow(currentRow_);
    currentRow_ = -1;
    position_ = -1;
}

void RowCursor::Clear() {
    if (!table_) return;
    table_->ClearRows();
    rowCount_ = 0;
    order_ = SortOrder();
    currentRow_ = -1;
    position_ = -1;
}

uint32_t RowCursor::GetUint(int column) const { return table_ ? table_->Number(column, currentRow_) : 0; }
std::string RowCursor::GetText(int column) const {
    return table_ ? table_->Text(column, currentRow_) : std::string();
}
Table* RowCursor::GetSubTable(int column) const { return table_ ? table_->SubTable(column, currentRow_) : nullptr; }
Point32 RowCursor::GetPoint(int column) const { return table_ ? table_->PointAt(column, currentRow_) : Point32{}; }
GUID RowCursor::GetGuid(int column) const { return table_ ? table_->GuidAt(column, currentRow_) : GUID{}; }
double RowCursor::GetDouble(int column) const { return table_ ? table_->DoubleAt(column, currentRow_) : 0.0; }
std::u16string RowCursor::GetWideText(int column) const {
    return table_ ? table_->WideText(column, currentRow_) : std::u16string();
}

std::string RowCursor::GetAsText(int column) const { return GetAsTextAt(column, currentRow_); }

std::string RowCursor::GetAsTextAt(int column, int row) const {
    if (!table_) return {};
    switch (table_->ColumnTypeOf(column)) {
        case ColumnType::Text: return table_->Text(column, row);
        case ColumnType::Byte:
        case ColumnType::Word:
        case ColumnType::Uint: return FormatText("%d", static_cast<int32_t>(table_->Number(column, row)));
        case ColumnType::Table: return table_->SubTable(column, row) ? "1" : "0";
        case ColumnType::Multitude: return table_->MultitudeAt(column, row) ? "1" : "0";
        case ColumnType::Interface:
        case ColumnType::Array: return "0";
        case ColumnType::WideText: return win::Utf16ToCp1252(table_->WideText(column, row));
        case ColumnType::Guid: return chartkernel::GuidToString(table_->GuidAt(column, row));
        case ColumnType::Double: return FormatText("%g", table_->DoubleAt(column, row));
        default: return {};
    }
}

int RowCursor::FindText(int column, std::string_view text) const {
    return table_ ? table_->FindText(column, text) : -1;
}

int RowCursor::FindValue(int column, uint32_t value) const {
    if (!table_) return -1;
    if (!order_.HasOrder()) return table_->FindNumber(column, value);
    for (int p = 0; p < static_cast<int>(order_.Order().size()); ++p)
        if (table_->HasValue(column, order_.Map(p)) && table_->Number(column, order_.Map(p)) == value) return p;
    return -1;
}

int RowCursor::FindWord(int column, std::string_view text, char terminator) const {
    if (!table_ || table_->ColumnTypeOf(column) != ColumnType::Text || text.empty()) return -1;
    int rows = table_->RowCount();
    for (int p = 0; p < rows; ++p) {
        int r = order_.Map(p);
        if (table_->HasValue(column, r) && CompareWordNoCase(text, table_->Text(column, r), text.size(), terminator) == 0)
            return p;
    }
    return -1;
}

int RowCursor::FindGuid(int column, const GUID& guid) const { return table_ ? table_->FindGuid(column, guid) : -1; }
int RowCursor::FindTable(int column, const Table* table) const {
    return table_ ? table_->FindTable(column, table) : -1;
}

bool RowCursor::GoToText(int column, std::string_view text) {
    Refresh();
    int row = FindText(column, text);
    return row >= 0 && GoTo(order_.HasOrder() ? order_.PositionOf(row) : row);
}

bool RowCursor::GoToValue(int column, uint32_t value) {
    Refresh();
    int p = FindValue(column, value);
    return p >= 0 && GoTo(p);
}

int RowCursor::FindWithName(int column, std::string_view value, int nameColumn, std::string_view name) {
    if (!table_ || column < 0 || column >= ColumnCount()) return -1;
    bool byName = nameColumn != -1 && name.data() != nullptr;
    if (byName && (nameColumn < 0 || nameColumn >= ColumnCount())) return -1;
    for (int row = table_->FindText(column, value); row >= 0; row = table_->FindText(column, value, row + 1)) {
        if (byName && !EqualsNoCase(GetAsTextAt(nameColumn, row), name)) continue;
        Refresh();
        currentRow_ = row;
        position_ = order_.HasOrder() ? order_.PositionOf(row) : row;
        return row;
    }
    return -1;
}

int RowCursor::FindByKeys(std::string_view keys) {
    if (!table_) return -1;
    std::vector<std::string> key = SplitTokens(keys, ";");
    if (key.empty() || static_cast<int>(key.size()) > ColumnCount()) return -1;
    for (int row = table_->FindText(0, key[0]); row >= 0; row = table_->FindText(0, key[0], row + 1)) {
        bool all = true;
        for (size_t i = 1; i < key.size() && all; ++i) all = CompareNoCase(GetAsTextAt(static_cast<int>(i), row), key[i]) == 0;
        if (!all) continue;
        Refresh();
        currentRow_ = row;
        position_ = order_.HasOrder() ? order_.PositionOf(row) : row;
        return row;
    }
    return -1;
}

int RowCursor::MatchFrom(int column, std::string_view text, int from) const {
    if (!table_) return -1;
    ColumnType type = table_->ColumnTypeOf(column);
    int rows = table_->RowCount();
    if (type == ColumnType::Text) {
        for (int p = std::max(from, 0); p < rows; ++p) {
            int r = order_.Map(p);
            if (table_->HasValue(column, r) && CompareNoCaseN(text, table_->Text(column, r), text.size()) == 0) return p;
        }
        return -1;
    }
    if (!IsDigits(text)) return -1;
    return FindValue(column, static_cast<uint32_t>(std::strtoul(std::string(text).c_str(), nullptr, 10)));
}

int RowCursor::SearchStart(int column, std::string_view text) {
    if (column < 0 || column >= ColumnCount()) return -1;
    searchHit_ = text.empty() ? -1 : MatchFrom(column, text, 0);
    return searchHit_;
}

int RowCursor::SearchNext(int column, std::string_view text) {
    if (column < 0 || column >= ColumnCount()) return -1;
    if (text.empty()) return searchHit_ = -1;
    int previous = searchHit_;
    searchHit_ = MatchFrom(column, text, previous + 1);
    if (searchHit_ == -1 && previous != -1) return SearchStart(column, text);
    return searchHit_;
}

void RowCursor::SortBy(int column) {
    order_ = SortOrder();
    if (table_) order_.Build(*table_, column);
}

}  // namespace manualupdate::containers
