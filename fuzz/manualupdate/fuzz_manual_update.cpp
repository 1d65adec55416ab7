// The manual update's input from outside: the object catalogue
// "ManUpdate.htm" read, its tree of object types built, and every entry's
// attribute rows, parts and allowed values read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "manualupdate/containers/row_cursor.h"
#include "manualupdate/object_catalogue.h"

using fuzzfiles::Require;
namespace mu = manualupdate;

namespace {

void Entries(const mu::ObjectCatalogue& catalogue, const std::vector<std::unique_ptr<mu::ObjectTypeItem>>& items,
             int* budget) {
    for (const auto& item : items) {
        if (--*budget < 0) return;
        catalogue.PartNames(item->name);
        for (const std::string& acronym : catalogue.AttributeAcronyms(item->name)) {
            mu::RowCursor cursor;
            if (!catalogue.LocateAttributeTable(&cursor, item->name)) continue;
            for (bool row = cursor.First(); row; row = cursor.Next()) {
                Require(mu::ObjectCatalogue::AllowedValues(cursor).size() <= 1000);
                int value = 0, low = 0, high = 0;
                mu::ObjectCatalogue::GetDefaultValue(cursor, &value);
                mu::ObjectCatalogue::GetValueRange(cursor, &low, &high);
                std::vector<uint32_t> list;
                mu::ObjectCatalogue::GetValueList(cursor, &list);
            }
            int row = -1;
            catalogue.FindClassByAcronym(acronym, &row);
        }
        if (item->attributes) catalogue.AllowedGeometries(item->attributes);
        Entries(catalogue, item->children, budget);
    }
}

void Catalogue(std::string_view text) {
    mu::ObjectCatalogue catalogue;
    if (!catalogue.LoadText(text)) {
        Require(!catalogue.LastError().empty());
        return;
    }
    int budget = 2000;
    Entries(catalogue, catalogue.BuildObjectTypeList(), &budget);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Catalogue(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
