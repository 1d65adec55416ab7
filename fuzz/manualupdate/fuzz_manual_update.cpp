// The manual update's inputs, chosen by the first byte:
//   0: the object catalogue "ManUpdate.htm": read, its tree of object types
//      built, and every entry's attribute rows, parts and allowed values read;
//   1: a metrics record (an object's geometry and attributes as the chart
//      kernel hands it over): read, written again, and that record read back
//      to the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "manualupdate/containers/row_cursor.h"
#include "manualupdate/metrics_record.h"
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

void Metrics(const uint8_t* data, size_t size) {
    mu::MetricsEntry read;
    size_t consumed = 0;
    if (mu::ReadMetrics(data, size, &read, &consumed) != chartkernel::S_OK) return;
    Require(consumed <= size);
    const std::vector<uint8_t> written = mu::MetricsRecord(read);
    mu::MetricsEntry back;
    Require(mu::ReadMetrics(written.data(), written.size(), &back, &consumed) == chartkernel::S_OK);
    Require(consumed == written.size() && mu::MetricsRecord(back) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) Catalogue(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    else Metrics(data + 1, size - 1);
    return 0;
}
