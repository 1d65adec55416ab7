#include "manualupdate/object_catalogue.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "manualupdate/containers/text.h"

namespace manualupdate {

using namespace containers;
using chartkernel::VT_ARRAY;

namespace {

constexpr size_t kPieceSize = 1023;  // a longer line is scanned in pieces
constexpr size_t kMaxDepth = 64;     // deeper lists are malformed, not a catalogue

enum Tag { kOpenLi, kOpenUl, kOpenTable, kOpenTr, kOpenCell, kCloseUl, kCloseTable, kOther };

Tag Classify(std::string_view name, bool closing) {
    auto starts = [&](const char* t) { return CompareNoCaseN(t, name, std::strlen(t)) == 0; };
    if (starts("li")) return closing ? kOther : kOpenLi;
    if (starts("ul")) return closing ? kCloseUl : kOpenUl;
    if (starts("table")) return closing ? kCloseTable : kOpenTable;
    if (starts("tr")) return closing ? kOther : kOpenTr;
    if (starts("th") || starts("td")) return closing ? kOther : kOpenCell;
    return kOther;
}

std::string Value(const RowCursor& c, int n) {
    int column = c.ColumnIndex("Value" + std::to_string(n));
    return column < 0 ? std::string() : c.GetText(column);
}

// The value part of Value3: before the first '#', all when none.
std::string ValuePart(const RowCursor& c) {
    std::string v = Value(c, 3);
    size_t hash = v.find('#');
    return hash == std::string::npos ? v : v.substr(0, hash);
}

}  // namespace

// The scanning state of one load.
class ObjectCatalogue::Reader {
public:
    explicit Reader(std::unique_ptr<Table>* root) : root_(root) {}

    void Scan(std::string_view line) {
        size_t p = 0;
        while (true) {
            size_t lt = line.find('<', p);
            if (lt == std::string_view::npos) return;
            bool closing = lt + 1 < line.size() && line[lt + 1] == '/';
            size_t nameStart = lt + (closing ? 2 : 1);
            size_t nameEnd = line.find_first_of(" =>", lt);
            if (nameEnd == std::string_view::npos) return;  // a tag not finished on its line is lost
            size_t gt = line.find('>', nameEnd);
            if (gt == std::string_view::npos) return;
            p = gt + 1;
            std::string_view name = nameEnd > nameStart ? line.substr(nameStart, nameEnd - nameStart) : std::string_view();
            size_t textEnd = line.find('<', p);
            std::string_view text = line.substr(p, textEnd == std::string_view::npos ? std::string_view::npos : textEnd - p);
            Act(Classify(name, closing), text);
        }
    }

private:
    void Act(Tag tag, std::string_view text) {
        switch (tag) {
            case kOpenUl: OpenList(); break;
            case kCloseUl: CloseList(); break;
            case kOpenLi:
                if (current_) {
                    int row = entries_.Add(kEntryName, std::string(text));
                    if (row >= 0) current_->SetValue(kEntryLayer, row, static_cast<uint32_t>(depth_));
                }
                break;
            case kOpenTable: OpenTable(); break;
            case kCloseTable: attributeTable_ = nullptr; break;
            case kOpenTr:
                if (attributeTable_) {
                    int row = attributes_.Add(kEntryName, std::string());
                    if (row >= 0) attributeTable_->SetValue(kEntryLayer, row, uint32_t{255});
                    cell_ = 0;
                }
                break;
            case kOpenCell:
                if (cell_ == 0) {
                    if (attributes_.GetTable() && attributes_.CurrentRow() >= 0)
                        attributes_.Set(kEntryName, attributes_.Position(), std::string(text));
                } else if (attributeTable_ && attributes_.CurrentRow() >= 0) {
                    std::string column = "Value" + std::to_string(cell_);
                    if (attributeTable_->ColumnIndex(column) < 0)
                        attributeTable_->AddColumn(ColumnType::Text, column, column, 0);
                    attributeTable_->SetValue(attributeTable_->ColumnIndex(column), attributes_.CurrentRow(),
                                              std::string(text));
                }
                ++cell_;
                break;
            default: break;
        }
    }

    void OpenList() {
        ++depth_;
        if (!*root_) {
            *root_ = std::make_unique<Table>(kEntrySchema);
            current_ = root_->get();
        } else if (current_ && entries_.CurrentRow() >= 0) {
            if (stack_.size() >= kMaxDepth) throw std::runtime_error("lists nested too deeply");
            int row = entries_.CurrentRow();
            Table* child = current_->SubTable(kEntryChild, row);
            if (!child) {
                auto made = std::make_unique<Table>(kEntrySchema);
                child = made.get();
                current_->SetValue(kEntryChild, row, std::move(made));
            }
            stack_.push_back({current_, row});
            current_ = child;
        } else {
            current_ = nullptr;  // two lists without an item between them
        }
        entries_.Attach(current_);
    }

    void CloseList() {
        attributes_.Attach(nullptr);
        if (stack_.empty()) return;
        auto [table, row] = stack_.back();
        stack_.pop_back();
        current_ = table;
        entries_.Attach(current_);
        entries_.GoTo(row);
        --depth_;
    }

    void OpenTable() {
        attributeTable_ = nullptr;
        cell_ = 0;
        if (current_ && entries_.CurrentRow() >= 0) {
            auto made = std::make_unique<Table>(kEntrySchema);
            attributeTable_ = made.get();
            current_->SetValue(kEntryTable, entries_.CurrentRow(), std::move(made));
        }
        attributes_.Attach(attributeTable_);
    }

    std::unique_ptr<Table>* root_;
    Table* current_ = nullptr;
    RowCursor entries_;
    Table* attributeTable_ = nullptr;
    RowCursor attributes_;
    int depth_ = 0;
    int cell_ = 0;
    std::vector<std::pair<Table*, int>> stack_;
};

ObjectCatalogue::ObjectCatalogue() = default;
ObjectCatalogue::~ObjectCatalogue() = default;

void ObjectCatalogue::Clear() { root_.reset(); }

bool ObjectCatalogue::Load(const std::string& path) {
    Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        lastError_ = "Error: Couldn't read " + path;
        return false;
    }
    std::stringstream all;
    all << in.rdbuf();
    if (in.bad()) {
        lastError_ = "Error: Couldn't read " + path;
        return false;
    }
    if (!LoadText(all.str())) {
        lastError_ = "Error: " + path + ": " + lastError_;
        return false;
    }
    return true;
}

bool ObjectCatalogue::LoadText(std::string_view text) {
    Clear();
    lastError_.clear();
    Reader reader(&root_);
    try {
        size_t start = 0;
        while (start <= text.size()) {
            size_t nl = text.find('\n', start);
            std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
            for (size_t at = 0; at < line.size(); at += kPieceSize) reader.Scan(line.substr(at, kPieceSize));
            if (nl == std::string_view::npos) break;
            start = nl + 1;
        }
    } catch (const std::exception& e) {
        Clear();
        lastError_ = e.what();
        return false;
    }
    if (!root_) {
        lastError_ = "no list of object classes in the catalogue";
        return false;
    }
    return true;
}

Table* ObjectCatalogue::FindClassByAcronym(std::string_view acronym, int* row, Table* start) const {
    Table* table = start ? start : root_.get();
    if (!table) return nullptr;
    for (int r = 0; r < table->RowCount(); ++r) {
        if (Table* attributes = table->SubTable(kEntryTable, r)) {
            int v1 = attributes->ColumnIndex("Value1");
            if (attributes->RowCount() > 0 && EqualsNoCase(attributes->Text(kEntryName, 0), "acronim") && v1 >= 0 &&
                EqualsNoCase(attributes->Text(v1, 0), acronym)) {
                if (row) *row = r;
                return table;
            }
        }
        if (Table* child = table->SubTable(kEntryChild, r))
            if (Table* hit = FindClassByAcronym(acronym, row, child)) return hit;
    }
    return nullptr;
}

Table* ObjectCatalogue::FindEntryByName(std::string_view name, int* row, Table* start) const {
    if (row) *row = -1;
    Table* table = start ? start : root_.get();
    if (!table) return nullptr;
    for (int r = 0; r < table->RowCount(); ++r) {
        if (EqualsNoCase(TrimSpaces(table->Text(kEntryName, r)), name)) {
            if (row) *row = r;
            return table;
        }
        if (Table* child = table->SubTable(kEntryChild, r))
            if (Table* hit = FindEntryByName(name, row, child)) return hit;
    }
    return nullptr;
}

namespace {

void AddItems(Table* table, std::vector<std::unique_ptr<ObjectTypeItem>>* list) {
    for (int r = 0; r < table->RowCount(); ++r) {
        auto item = std::make_unique<ObjectTypeItem>();
        item->name = table->Text(kEntryName, r);
        item->attributes = table->SubTable(kEntryTable, r);
        item->kind = item->attributes ? 2 : 0;
        if (!item->attributes)
            if (Table* child = table->SubTable(kEntryChild, r)) AddItems(child, &item->children);
        list->push_back(std::move(item));
    }
}

}  // namespace

namespace {

void DropMarinersObjects(std::vector<std::unique_ptr<ObjectTypeItem>>* items) {
    std::erase_if(*items, [](const std::unique_ptr<ObjectTypeItem>& item) {
        return !item || containers::TrimSpaces(item->name) == kMarinersObjectsGroup;
    });
    for (auto& item : *items) DropMarinersObjects(&item->children);
}

}  // namespace

std::vector<std::unique_ptr<ObjectTypeItem>> ObjectCatalogue::AddableObjectTypes() const {
    std::vector<std::unique_ptr<ObjectTypeItem>> items = BuildObjectTypeList();
    DropMarinersObjects(&items);
    return items;
}

std::vector<std::unique_ptr<ObjectTypeItem>> ObjectCatalogue::BuildObjectTypeList() const {
    std::vector<std::unique_ptr<ObjectTypeItem>> list;
    if (root_) AddItems(root_.get(), &list);
    return list;
}

std::vector<std::string> ObjectCatalogue::PartNames(std::string_view name) const {
    std::vector<std::string> names;
    int row = -1;
    Table* entry = FindEntryByName(name, &row);
    Table* child = entry ? entry->SubTable(kEntryChild, row) : nullptr;
    if (!child) return names;
    for (int r = 0; r < child->RowCount(); ++r)
        if (child->SubTable(kEntryTable, r)) names.push_back(TrimSpaces(child->Text(kEntryName, r)));
    return names;
}

bool ObjectCatalogue::LocateAttributeTable(RowCursor* cursor, std::string_view name, std::string_view secondName) const {
    int row = -1;
    Table* table = FindEntryByName(name, &row);
    if (!table) return false;
    if (!secondName.empty()) {
        Table* child = table->SubTable(kEntryChild, row);
        if (!child) return false;
        table = FindEntryByName(secondName, &row, child);
        if (!table) return false;
    }
    Table* attributes = table->SubTable(kEntryTable, row);
    if (!attributes) return false;
    cursor->Attach(attributes);
    return true;
}

bool ObjectCatalogue::IsConditionRow(const RowCursor& c) {
    if (c.ColumnIndex("Value2") < 0) return false;
    std::string v = TrimLeft(Value(c, 2), ' ');
    return !v.empty() && v[0] == '+';
}

bool ObjectCatalogue::AllowsUndefined(const RowCursor& c) {
    std::string v = Value(c, 3);
    size_t hash = v.find('#');
    return hash != std::string::npos && hash + 1 < v.size() && v[hash + 1] == '0';
}

bool ObjectCatalogue::GetDefaultValue(const RowCursor& c, int* out) {
    std::string v = Value(c, 3);
    size_t hash = v.find('#');
    std::string d = hash == std::string::npos ? v : v.substr(hash + 1);
    if (!IsNumber(d)) return false;
    *out = ToInt(d);
    return true;
}

bool ObjectCatalogue::GetValueRange(const RowCursor& c, int* low, int* high) {
    std::vector<std::string> pieces = SplitTokens(ValuePart(c), "-");
    if (pieces.size() < 2 || !IsNumber(pieces[0]) || !IsNumber(pieces[1])) return false;
    *low = ToInt(pieces[0]);
    *high = ToInt(pieces[1]);
    return true;
}

bool ObjectCatalogue::GetValueList(const RowCursor& c, std::vector<uint32_t>* out) {
    out->clear();
    for (const std::string& piece : SplitTokens(ValuePart(c), ",")) {
        if (!IsNumber(piece)) break;
        out->push_back(static_cast<uint32_t>(ToInt(piece)));
    }
    return !out->empty();
}

std::vector<int32_t> ObjectCatalogue::AllowedValues(const RowCursor& c) {
    std::vector<int32_t> values;
    int low, high;
    std::vector<uint32_t> list;
    if (GetValueRange(c, &low, &high)) {
        // Wide counter: a range may end at the largest int (numbers are clamped).
        for (int64_t v = low; v <= high && values.size() < 1000; ++v) values.push_back(static_cast<int32_t>(v));
    } else if (GetValueList(c, &list)) {
        for (uint32_t v : list) values.push_back(static_cast<int32_t>(v));
    }
    return values;
}

bool ObjectCatalogue::MatchesCondition(const Variant& value, const RowCursor& c) {
    using namespace chartkernel;
    int64_t number = 0;
    bool empty = false;
    uint16_t vt = value.Type();
    if (vt == VT_EMPTY) {
        empty = true;
    } else if (vt == VT_I2 || vt == VT_UI2 || vt == VT_I4 || vt == VT_UI4 || vt == VT_I1 || vt == VT_UI1 ||
               vt == 22) {
        number = value.IntegerValue();
    } else if (vt == VT_R4 || vt == VT_R8) {
        number = static_cast<int64_t>(value.RealValue());
    } else if (vt == (VT_ARRAY | VT_UI1) || vt == (VT_ARRAY | VT_UI2)) {
        const auto& b = value.ByteArray();
        if (!b.empty()) {
            number = vt == (VT_ARRAY | VT_UI1) ? b[0] : (b.size() >= 2 ? (b[0] | (b[1] << 8)) : 0);
            empty = number == 0;
        }
    } else if (vt == VT_BSTR) {
        // Lists read from the kernel as text: their first value.
        const std::string& t = value.TextValue();
        if (t.empty()) empty = true;
        else number = std::atoi(t.c_str());
    } else {
        return true;
    }
    int def;
    if ((AllowsUndefined(c) && empty) || (GetDefaultValue(c, &def) && def == number)) return true;
    int low, high;
    if (GetValueRange(c, &low, &high)) return low <= number && number <= high;
    std::vector<uint32_t> list;
    if (GetValueList(c, &list)) {
        for (uint32_t v : list)
            if (v == number) return true;
        return false;
    }
    return true;
}

void ObjectCatalogue::FindBest(Table* table, const std::string& acronym, const FeatureEntry& object,
                               const CatalogueDictionary& dict, std::string* name, Table** best,
                               int* bestScore) const {
    if (!table) return;
    for (int r = 0; r < table->RowCount(); ++r) {
        Table* attributes = table->SubTable(kEntryTable, r);
        int v1 = attributes ? attributes->ColumnIndex("Value1") : -1;
        if (attributes && attributes->RowCount() > 0 && v1 >= 0 &&
            EqualsNoCase(attributes->Text(kEntryName, 0), "acronim") &&
            EqualsNoCase(attributes->Text(v1, 0), acronym)) {
            RowCursor c(attributes);
            int conditions = 0, satisfied = 0;
            for (bool more = c.GoTo(1); more; more = c.Next()) {
                if (!IsConditionRow(c)) continue;
                ++conditions;
                int32_t code;
                if (!dict.FindAttribute(TrimSpaces(c.GetText(v1)), &code)) continue;
                const AttributeEntry* held = object.attributes.Find(code);
                if (held && MatchesCondition(held->value, c)) ++satisfied;
            }
            if (satisfied == conditions && satisfied > *bestScore) {
                *bestScore = satisfied;
                *name = table->Text(kEntryName, r);
                *best = attributes;
            } else if (name->empty() && !*best) {
                *name = table->Text(kEntryName, r);
                *best = attributes;
            }
        }
        FindBest(table->SubTable(kEntryChild, r), acronym, object, dict, name, best, bestScore);
    }
}

Table* ObjectCatalogue::FindObjectName(std::string* name, const FeatureEntry& object,
                                       const CatalogueDictionary& dict) const {
    name->clear();
    std::string acronym;
    if (!dict.ClassAcronym(object.classCode, &acronym)) return nullptr;
    Table* best = nullptr;
    int score = -1;
    FindBest(root_.get(), acronym, object, dict, name, &best, &score);
    *name = TrimSpaces(*name);
    return best;
}

Table* ObjectCatalogue::FindObjectNameInEntry(std::string* name, std::string_view entryName,
                                              const FeatureEntry& object, const CatalogueDictionary& dict) const {
    name->clear();
    int row = -1;
    Table* entry = FindEntryByName(entryName, &row);
    Table* child = entry ? entry->SubTable(kEntryChild, row) : nullptr;
    std::string acronym;
    if (!child || !dict.ClassAcronym(object.classCode, &acronym)) return nullptr;
    Table* best = nullptr;
    int score = -1;
    FindBest(child, acronym, object, dict, name, &best, &score);
    *name = TrimSpaces(*name);
    return best;
}

bool ObjectCatalogue::InitFeatureAttributes(std::string_view name, std::string_view secondName, FeatureEntry* feature,
                                            const CatalogueDictionary& dict) const {
    if (name.empty() || !feature) return false;
    feature->attributes.Clear();
    RowCursor c;
    if (!LocateAttributeTable(&c, name, secondName) || !c.First()) return false;
    int32_t classCode;
    if (!dict.FindClass(TrimSpaces(Value(c, 1)), &classCode)) return true;
    feature->classCode = classCode;
    while (c.Next()) {
        int32_t code;
        if (dict.FindAttribute(TrimSpaces(Value(c, 1)), &code)) feature->attributes.Set(code, Variant());
    }
    return true;
}

bool ObjectCatalogue::SetDefaultAttributes(std::string_view name, std::string_view secondName, FeatureEntry* feature,
                                           const CatalogueDictionary& dict) const {
    using namespace chartkernel;
    if (name.empty() || !feature) return false;
    RowCursor c;
    if (!LocateAttributeTable(&c, name, secondName) || !c.First()) return false;
    int32_t classCode;
    if (!dict.FindClass(TrimSpaces(Value(c, 1)), &classCode)) return true;
    feature->classCode = classCode;
    while (c.Next()) {
        int number = 0;
        bool hasNumber = GetDefaultValue(c, &number);
        if (!hasNumber && !AllowsUndefined(c) && !IsConditionRow(c)) continue;
        int32_t code;
        uint16_t vt;
        if (!dict.FindAttribute(TrimSpaces(Value(c, 1)), &code) || feature->attributes.Find(code) ||
            !dict.AttributeType(code, &vt))
            continue;
        Variant value;
        if (vt & VT_ARRAY) {
            value = Variant::Array(vt & 0x0FFF, {static_cast<uint8_t>(hasNumber ? number : 0)});
        } else if (hasNumber) {
            switch (vt) {
                case VT_I2:
                case VT_I4:
                case VT_I1:
                case VT_UI1:
                case VT_UI2:
                case VT_UI4: value = Variant::Integer(vt, number); break;
                case VT_R4: value = Variant::R4(static_cast<float>(number)); break;
                case VT_DATE: break;  // no number is a date
                default: value = Variant::R8(number); break;
            }
            // A text attribute's default is its number as text.
            if (vt == VT_BSTR) value = Variant::Text(std::to_string(number));
        }
        feature->attributes.Append({code, value});
    }
    return true;
}

bool ObjectCatalogue::ValueItems(std::string_view name, std::string_view secondName,
                                 std::string_view attributeAcronym, int32_t selected, const CatalogueDictionary& dict,
                                 std::vector<ValueItem>* items, int* selectedIndex) const {
    items->clear();
    *selectedIndex = -1;
    RowCursor c;
    int32_t code;
    if (!LocateAttributeTable(&c, name, secondName) || !dict.FindAttribute(attributeAcronym, &code)) return false;
    int v1 = c.ColumnIndex("Value1");
    bool found = false;
    for (bool more = c.GoTo(1); more; more = c.Next()) {
        found = v1 >= 0 && EqualsNoCase(TrimSpaces(c.GetText(v1)), attributeAcronym);
        if (found) break;
    }
    if (!found) return false;
    if (selected == -1) {
        int def;
        selected = GetDefaultValue(c, &def) ? def : 0;
    }
    auto add = [&](int32_t value, bool defined) {
        std::string text;
        if (!defined || value == 0 || value == -1) text = "not defined";
        else if (!dict.ValueName(code, value, &text)) text = std::to_string(value);
        items->push_back({text, value});
        if (value == selected) *selectedIndex = static_cast<int>(items->size()) - 1;
    };
    if (AllowsUndefined(c)) add(-1, false);
    for (int32_t v : AllowedValues(c)) add(v, true);
    return true;
}

std::vector<std::string> ObjectCatalogue::AttributeAcronyms(std::string_view name, std::string_view secondName) const {
    std::vector<std::string> out;
    RowCursor c;
    if (!LocateAttributeTable(&c, name, secondName)) return out;
    for (bool more = c.GoTo(1); more; more = c.Next()) out.push_back(TrimSpaces(Value(c, 1)));
    return out;
}

std::string ObjectCatalogue::AllowedGeometries(Table* attributeTable) const {
    if (!attributeTable || attributeTable->RowCount() == 0) return {};
    RowCursor c(attributeTable);
    return TrimSpaces(Value(c, 3));
}

std::string ObjectCatalogue::ClassAcronym(Table* attributeTable) const {
    if (!attributeTable || attributeTable->RowCount() == 0) return {};
    RowCursor c(attributeTable);
    return TrimSpaces(Value(c, 1));
}

}  // namespace manualupdate
