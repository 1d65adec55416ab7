#pragma once

// The real ENC exchange sets imported into a chart database of a test's or a
// bench's own chart area, with each set's header.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "support/demo_database.h"
#include "support/real_enc.h"

namespace testsupport {

// Points the kernel's chart area at `area`, makes the database `name` there
// and imports the base cell of each set (with its updates). Empty on
// success, else why the sets cannot be used.
inline std::string ImportRealEncSets(const std::filesystem::path& area, const std::string& name,
                                     std::initializer_list<const char*> sets,
                                     chartkernel::ComPtr<chartkernel::IGeoDatabase>* db,
                                     std::map<std::string, chartkernel::DataSetInfo>* infos) {
    using namespace chartkernel;
    if (std::string missing = RealEncMissingOf(sets); !missing.empty()) return missing;
    ComPtr<IGeoDatabaseImport> import;
    if (std::string why = OpenNewDatabase(area, name, db, &import); !why.empty()) return why;
    for (const char* set : sets) {
        GUID id;
        if (FAILED(import->ImportCell(RealEncCell(set).string(), &id))) return std::string("cannot import ") + set;
        // A header that does not read stays empty: the callers' checks show it.
        std::vector<uint8_t> header;
        DataSetInfo info;
        if (SUCCEEDED((*db)->GetDataSetHeader(id, &header))) ParseHeaderBlock(header, &info);
        (*infos)[set] = info;
    }
    return {};
}

// The middle of a set's cover (the real sets lie clear of the antimeridian).
inline GeoPoint RealEncCentre(const chartkernel::DataSetInfo& info) {
    const GeoRect& c = info.cover;
    return {static_cast<int32_t>((static_cast<int64_t>(c.west) + c.east) / 2),
            static_cast<int32_t>((static_cast<int64_t>(c.south) + c.north) / 2)};
}

}  // namespace testsupport
