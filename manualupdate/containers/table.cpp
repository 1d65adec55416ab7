#include "manualupdate/containers/table.h"

#include <cstdlib>

#include "manualupdate/containers/text.h"

namespace manualupdate::containers {

namespace {

// The column type of a schema type field; false for an unknown letter.
bool TypeOfField(const std::string& field, ColumnType* type) {
    char first = static_cast<char>(FoldByte(static_cast<unsigned char>(field[0])));
    char second = field.size() > 1 ? static_cast<char>(FoldByte(static_cast<unsigned char>(field[1]))) : 0;
    switch (first) {
        case 'A': *type = ColumnType::Array; return true;
        case 'B': *type = ColumnType::Byte; return true;
        case 'D': *type = ColumnType::Double; return true;
        case 'G': *type = ColumnType::Guid; return true;
        case 'M': *type = ColumnType::Multitude; return true;
        case 'P': *type = ColumnType::Point; return true;
        case 'T': *type = (second == 0 || second == 'E') ? ColumnType::Text : ColumnType::Table; return true;
        case 'U': *type = second == 'N' ? ColumnType::Interface : ColumnType::Uint; return true;
        case 'W': *type = second == 'T' ? ColumnType::WideText : ColumnType::Word; return true;
        default: return false;
    }
}

}  // namespace

Table::Table(std::string_view schema) { AddColumns(schema); }

bool Table::AddColumns(std::string_view schema) {
    if (schema.data() == nullptr) return false;
    for (const std::string& definition : SplitTokens(schema, ";")) {
        std::vector<std::string> fields = SplitTokens(definition, ",");
        ColumnType type;
        if (fields.size() < 2 || !TypeOfField(fields[0], &type)) continue;
        const std::string& caption = fields.size() > 2 ? fields[2] : fields[1];
        AddColumn(type, fields[1], caption, fields.size() > 3 ? ToInt(fields[3]) : 0);
    }
    return true;
}

int Table::AddColumn(ColumnType type, std::string_view name, std::string_view caption, int32_t tag) {
    std::lock_guard guard(lock_);
    Column c;
    c.type = type;
    c.name = name;
    c.caption = caption.empty() ? std::string(name) : std::string(caption);
    c.tag = tag;
    columns_.push_back(std::move(c));
    return static_cast<int>(columns_.size()) - 1;
}

int Table::ColumnCount() const {
    std::lock_guard guard(lock_);
    return static_cast<int>(columns_.size());
}

std::string Table::ColumnName(int column) const {
    std::lock_guard guard(lock_);
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column].name : std::string();
}

std::string Table::ColumnCaption(int column) const {
    std::lock_guard guard(lock_);
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column].caption : std::string();
}

ColumnType Table::ColumnTypeOf(int column) const {
    std::lock_guard guard(lock_);
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column].type : ColumnType::Uint;
}

int32_t Table::ColumnTag(int column) const {
    std::lock_guard guard(lock_);
    return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column].tag : 0;
}

bool Table::SetColumnTag(int column, int32_t tag) {
    std::lock_guard guard(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
    columns_[column].tag = tag;
    return true;
}

int Table::ColumnIndex(std::string_view name) const {
    std::lock_guard guard(lock_);
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Table::ColumnIndexByCaption(std::string_view caption) const {
    std::lock_guard guard(lock_);
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].caption == caption) return static_cast<int>(i);
    return -1;
}

std::string Table::Name() const {
    std::lock_guard guard(lock_);
    return name_;
}

std::string Table::Caption() const {
    std::lock_guard guard(lock_);
    return caption_;
}

void Table::SetName(std::string_view name, const char* caption) {
    std::lock_guard guard(lock_);
    name_ = name;
    caption_ = caption ? std::string(caption) : name_;
}

int Table::RowCount() const {
    std::lock_guard guard(lock_);
    return rowCount_;
}

int Table::ValueCount(int column) const {
    std::lock_guard guard(lock_);
    return column >= 0 && column < static_cast<int>(columns_.size())
               ? static_cast<int>(columns_[column].values.size())
               : 0;
}

bool Table::Suits(ColumnType type, Cell& value) {
    if (std::holds_alternative<std::monostate>(value)) return true;
    switch (type) {
        case ColumnType::Text: return std::holds_alternative<std::string>(value);
        case ColumnType::Byte:
        case ColumnType::Word:
        case ColumnType::Uint:
            if (!std::holds_alternative<uint32_t>(value)) return false;
            // A byte or word column keeps the low bytes, as a narrower cell would.
            if (type == ColumnType::Byte) value = std::get<uint32_t>(value) & 0xFFu;
            if (type == ColumnType::Word) value = std::get<uint32_t>(value) & 0xFFFFu;
            return true;
        case ColumnType::Table: return std::holds_alternative<std::unique_ptr<Table>>(value);
        case ColumnType::Point: return std::holds_alternative<Point32>(value);
        case ColumnType::WideText: return std::holds_alternative<std::u16string>(value);
        case ColumnType::Guid: return std::holds_alternative<GUID>(value);
        case ColumnType::Double: return std::holds_alternative<double>(value);
        case ColumnType::Multitude: return std::holds_alternative<std::unique_ptr<Multitude>>(value);
        default: return false;
    }
}

void Table::UpdateRowCountLocked() {
    size_t n = 0;
    for (const Column& c : columns_) n = std::max(n, c.values.size());
    rowCount_ = static_cast<int>(n);
}

int Table::AddValue(int column, Cell value) {
    std::lock_guard guard(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return -1;
    if (!Suits(columns_[column].type, value)) return -1;
    auto& values = columns_[column].values;
    values.push_back(std::move(value));
    int index = static_cast<int>(values.size()) - 1;
    if (index + 1 > rowCount_) rowCount_ = index + 1;
    return index;
}

bool Table::SetValue(int column, int row, Cell value) {
    std::lock_guard guard(lock_);
    if (row < 0 || column < 0 || column >= static_cast<int>(columns_.size())) return false;
    if (!Suits(columns_[column].type, value)) return false;
    auto& values = columns_[column].values;
    if (row >= static_cast<int>(values.size())) values.resize(static_cast<size_t>(row) + 1);
    values[row] = std::move(value);
    rowCount_ = std::max(rowCount_, static_cast<int>(values.size()));
    return true;
}

bool Table::InsertValue(int column, int row, Cell value) {
    std::lock_guard guard(lock_);
    if (row < 0 || column < 0 || column >= static_cast<int>(columns_.size())) return false;
    if (!Suits(columns_[column].type, value)) return false;
    auto& values = columns_[column].values;
    if (row >= static_cast<int>(values.size())) {
        values.resize(static_cast<size_t>(row) + 1);
        values[row] = std::move(value);
    } else {
        values.insert(values.begin() + row, std::move(value));
    }
    rowCount_ = std::max(rowCount_, static_cast<int>(values.size()));
    return true;
}

int Table::DeleteRow(int row) {
    std::lock_guard guard(lock_);
    if (columns_.empty() || row < 0 || row >= rowCount_) return rowCount_;
    for (Column& c : columns_)
        if (row < static_cast<int>(c.values.size())) c.values.erase(c.values.begin() + row);
    UpdateRowCountLocked();
    return rowCount_;
}

void Table::ClearRows() {
    std::lock_guard guard(lock_);
    for (Column& c : columns_) c.values.clear();
    rowCount_ = 0;
}

void Table::RemoveColumn(int column) {
    std::lock_guard guard(lock_);
    if (column == -1) {
        columns_.clear();
        name_.clear();
        caption_.clear();
    } else if (column >= 0 && column < static_cast<int>(columns_.size())) {
        columns_.erase(columns_.begin() + column);
    }
    UpdateRowCountLocked();
}

bool Table::CopyFrom(const Table& other) {
    if (&other == this) return true;
    std::scoped_lock guard(lock_, other.lock_);
    for (const Column& c : other.columns_)
        for (const Cell& v : c.values)
            if (std::holds_alternative<std::unique_ptr<Table>>(v) || std::holds_alternative<std::unique_ptr<Multitude>>(v))
                return false;
    columns_.clear();
    for (const Column& c : other.columns_) {
        Column copy;
        copy.type = c.type;
        copy.name = c.name;
        copy.caption = c.caption;
        copy.tag = c.tag;
        for (const Cell& v : c.values)
            copy.values.push_back(std::visit(
                [](const auto& x) -> Cell {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, std::unique_ptr<Table>> || std::is_same_v<T, std::unique_ptr<Multitude>>)
                        return std::monostate{};
                    else return x;
                },
                v));
        columns_.push_back(std::move(copy));
    }
    rowCount_ = other.rowCount_;
    return true;
}

const Cell* Table::CellAt(int column, int row) const {
    if (column < 0 || column >= static_cast<int>(columns_.size()) || row < 0 || row >= rowCount_) return nullptr;
    const auto& values = columns_[column].values;
    return row < static_cast<int>(values.size()) ? &values[row] : nullptr;
}

bool Table::HasValue(int column, int row) const {
    std::lock_guard guard(lock_);
    const Cell* c = CellAt(column, row);
    return c && !std::holds_alternative<std::monostate>(*c);
}

template <class T>
static T Read(const Cell* c) {
    if (c)
        if (const T* v = std::get_if<T>(c)) return *v;
    return T{};
}

std::string Table::Text(int column, int row) const {
    std::lock_guard guard(lock_);
    return Read<std::string>(CellAt(column, row));
}

uint32_t Table::Number(int column, int row) const {
    std::lock_guard guard(lock_);
    return Read<uint32_t>(CellAt(column, row));
}

Table* Table::SubTable(int column, int row) const {
    std::lock_guard guard(lock_);
    const Cell* c = CellAt(column, row);
    if (c)
        if (const auto* t = std::get_if<std::unique_ptr<Table>>(c)) return t->get();
    return nullptr;
}

const Multitude* Table::MultitudeAt(int column, int row) const {
    std::lock_guard guard(lock_);
    const Cell* c = CellAt(column, row);
    if (c)
        if (const auto* m = std::get_if<std::unique_ptr<Multitude>>(c)) return m->get();
    return nullptr;
}

Point32 Table::PointAt(int column, int row) const {
    std::lock_guard guard(lock_);
    return Read<Point32>(CellAt(column, row));
}

std::u16string Table::WideText(int column, int row) const {
    std::lock_guard guard(lock_);
    return Read<std::u16string>(CellAt(column, row));
}

GUID Table::GuidAt(int column, int row) const {
    std::lock_guard guard(lock_);
    return Read<GUID>(CellAt(column, row));
}

double Table::DoubleAt(int column, int row) const {
    std::lock_guard guard(lock_);
    return Read<double>(CellAt(column, row));
}

int Table::FindText(int column, std::string_view text, int from) const {
    std::lock_guard guard(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size()) || from < 0) return -1;
    const Column& c = columns_[column];
    bool numeric = c.type == ColumnType::Byte || c.type == ColumnType::Word || c.type == ColumnType::Uint;
    if (numeric && (text.empty() || !IsDigits(text))) return -1;
    uint32_t number = numeric ? static_cast<uint32_t>(std::strtoul(std::string(text).c_str(), nullptr, 10)) : 0;
    for (size_t i = static_cast<size_t>(from); i < c.values.size(); ++i) {
        if (numeric) {
            if (const auto* v = std::get_if<uint32_t>(&c.values[i]); v && *v == number) return static_cast<int>(i);
        } else if (const auto* s = std::get_if<std::string>(&c.values[i]); s && CompareNoCase(*s, text) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Table::FindNumber(int column, uint32_t value, int from) const {
    std::lock_guard guard(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size()) || from < 0) return -1;
    const auto& values = columns_[column].values;
    for (size_t i = static_cast<size_t>(from); i < values.size(); ++i)
        if (const auto* v = std::get_if<uint32_t>(&values[i]); v && *v == value) return static_cast<int>(i);
    return -1;
}

int Table::FindTable(int column, const Table* table) const {
    std::lock_guard guard(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size()) || !table) return -1;
    const auto& values = columns_[column].values;
    for (size_t i = 0; i < values.size(); ++i)
        if (const auto* t = std::get_if<std::unique_ptr<Table>>(&values[i]); t && t->get() == table)
            return static_cast<int>(i);
    return -1;
}

int Table::FindGuid(int column, const GUID& guid) const {
    std::lock_guard guard(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return -1;
    const auto& values = columns_[column].values;
    for (size_t i = 0; i < values.size(); ++i)
        if (const auto* g = std::get_if<GUID>(&values[i]); g && *g == guid) return static_cast<int>(i);
    return -1;
}

bool Table::SortKeys(int column, std::vector<std::string>* texts, std::vector<uint32_t>* numbers) const {
    std::lock_guard guard(lock_);
    if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
    const Column& c = columns_[column];
    texts->clear();
    numbers->clear();
    if (c.type == ColumnType::Text) {
        for (const Cell& v : c.values) texts->push_back(Read<std::string>(&v));
        return true;
    }
    if (c.type == ColumnType::Uint) {
        for (const Cell& v : c.values) numbers->push_back(Read<uint32_t>(&v));
        return true;
    }
    return false;
}

}  // namespace manualupdate::containers
