#pragma once

// The object catalogue "ManUpdate.htm": the chart object classes the mariner
// may add or change, their attributes, the values each may take and the
// values a new object starts with. An HTML page of nested lists (object
// groups and classes) and tables (a class's attributes), read line by line
// into a tree of tables; only the tags ul, li, table, tr, th and td count.
//
// Entry tables ("T,name;B,layer;Tb,child;Tb,table"): one row per list item.
// Attribute tables: the same columns plus "Value1", "Value2" ..., one row per
// table row; the first row of a class entry is "acronim" with the class
// acronym in Value1 and the allowed geometries (P, L, A) in Value3; every
// further row an attribute: Value1 its acronym, Value2 "+" for a condition
// attribute, Value3 allowed values ("1,3,4" or "1-9") and "#default".
//
// Used on the main thread only. Tables and rows handed out stay valid until
// the next Load or Clear.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "manualupdate/catalogue_dictionary.h"
#include "manualupdate/containers/row_cursor.h"
#include "manualupdate/geometry_entries.h"

namespace manualupdate {

using containers::RowCursor;
using containers::Table;

// Entry table columns.
constexpr int kEntryName = 0;
constexpr int kEntryLayer = 1;
constexpr int kEntryChild = 2;
constexpr int kEntryTable = 3;
constexpr const char* kEntrySchema = "T,name;B,layer;Tb,child;Tb,table";

// One node of the object-type tree of the Add page.
struct ObjectTypeItem {
    std::string name;
    Table* attributes = nullptr;  // the entry's attribute table, not owned
    int kind = 0;                 // 2 a class entry, 0 a group
    std::vector<std::unique_ptr<ObjectTypeItem>> children;
};

// One choice of a value list: its text and value (-1 or 0 "not defined").
struct ValueItem {
    std::string text;
    int32_t value = 0;
};

class ObjectCatalogue;

// The group of the mariner's own objects: the catalogue may hold it, but
// they are not chart objects and the Add page never offers them.
inline constexpr const char* kMarinersObjectsGroup = "Mariner's Objects";

class ObjectCatalogue {
public:
    ObjectCatalogue();
    ~ObjectCatalogue();

    // Replaces the tree by the file's. False when it cannot be read, or
    // holds no list at all (then there is no tree); LastError says why.
    bool Load(const std::string& path);
    // Reads the catalogue from text (tests, and a file already read).
    bool LoadText(std::string_view text);
    void Clear();
    bool Loaded() const { return root_ != nullptr; }
    const std::string& LastError() const { return lastError_; }
    Table* Root() const { return root_.get(); }

    // The entry whose attribute table starts with "acronim" and the acronym;
    // none when absent. Searches depth first in file order.
    Table* FindClassByAcronym(std::string_view acronym, int* row, Table* start = nullptr) const;
    // The entry whose trimmed name equals the name without regard to case.
    Table* FindEntryByName(std::string_view name, int* row, Table* start = nullptr) const;
    // The tree of groups and classes.
    std::vector<std::unique_ptr<ObjectTypeItem>> BuildObjectTypeList() const;
    // That tree as the Add page offers it: without the mariner's objects
    // (at any depth, with all they hold).
    std::vector<std::unique_ptr<ObjectTypeItem>> AddableObjectTypes() const;
    // Attaches the cursor to the attribute table of the entry (or of the
    // second name inside it); false when a step finds nothing.
    bool LocateAttributeTable(RowCursor* cursor, std::string_view name, std::string_view secondName = {}) const;

    // Reads of the cursor's current attribute row.
    static bool IsConditionRow(const RowCursor& cursor);
    static bool AllowsUndefined(const RowCursor& cursor);
    static bool GetDefaultValue(const RowCursor& cursor, int* out);
    static bool GetValueRange(const RowCursor& cursor, int* low, int* high);
    static bool GetValueList(const RowCursor& cursor, std::vector<uint32_t>* out);
    static bool MatchesCondition(const Variant& value, const RowCursor& cursor);
    // The value part of Value3 of the row, as allowed numbers (the range
    // expanded, at most 1000 values); empty when anything goes.
    static std::vector<int32_t> AllowedValues(const RowCursor& cursor);

    // The attribute table of the entry that best describes the object (every
    // condition attribute satisfied, most conditions win, the first in file
    // order on a tie; else the first entry of its class); none when its class
    // has no entry. `name` receives the entry's trimmed name.
    Table* FindObjectName(std::string* name, const FeatureEntry& object, const CatalogueDictionary& dict) const;
    Table* FindObjectNameInEntry(std::string* name, std::string_view entryName, const FeatureEntry& object,
                                 const CatalogueDictionary& dict) const;

    // Empties the feature's attributes and gives it every attribute of the
    // entry that the dictionary knows, with no value; the class code from the
    // entry's acronym. False when the entry is missing.
    bool InitFeatureAttributes(std::string_view name, std::string_view secondName, FeatureEntry* feature,
                               const CatalogueDictionary& dict) const;
    // Adds the entry's defaults (and condition or undefined-allowed
    // attributes without a value) that the feature does not have yet.
    bool SetDefaultAttributes(std::string_view name, std::string_view secondName, FeatureEntry* feature,
                              const CatalogueDictionary& dict) const;
    // The choices of an attribute of an entry, "not defined" first when the
    // row allows it; `selectedIndex` the item of the selected value (the
    // row's default when `selected` is -1). False when the row is missing.
    bool ValueItems(std::string_view name, std::string_view secondName, std::string_view attributeAcronym,
                    int32_t selected, const CatalogueDictionary& dict, std::vector<ValueItem>* items,
                    int* selectedIndex) const;
    // The entry's attribute rows: acronyms in file order (the acronim row left out).
    std::vector<std::string> AttributeAcronyms(std::string_view name, std::string_view secondName = {}) const;
    // The part types an entry's object may have (its "child" list), in order.
    std::vector<std::string> PartNames(std::string_view name) const;
    // The allowed geometries of a class entry's acronim row ("PLA" letters).
    std::string AllowedGeometries(Table* attributeTable) const;
    // The S-57 acronym of a class entry's acronim row.
    std::string ClassAcronym(Table* attributeTable) const;

private:
    class Reader;
    void FindBest(Table* table, const std::string& acronym, const FeatureEntry& object,
                  const CatalogueDictionary& dict, std::string* name, Table** best, int* bestScore) const;

    std::unique_ptr<Table> root_;
    std::string lastError_;
};

}  // namespace manualupdate
