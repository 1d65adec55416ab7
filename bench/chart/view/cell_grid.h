#pragma once

// A portfolio of many cells for the chart benches: copies of one real cell,
// each moved by the source's own extent to its place in a grid of about
// five columns to four rows, written by the project's S-57 tool and
// imported one by one into a new database in <area>/area (only the
// database keeps their files); or such a database made before, opened
// again.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/real_enc_database.h"
#include "tools/s57demo/shifted_copy.h"

namespace benchview {

// Makes the database `name` in the chart area `area` with `count` copies of
// the real set `source` (named ZZ5nnnnn); *all takes the grid's extent.
// Empty on success, else why the grid cannot be made.
inline std::string MakeCellGrid(const std::filesystem::path& area, const std::string& name, const char* source,
                                int count, chartkernel::ComPtr<chartkernel::IGeoDatabase>* db, GeoRect* all) {
    namespace fs = std::filesystem;
    using namespace chartkernel;
    if (std::string missing = testsupport::RealEncMissingOf({source}); !missing.empty()) return missing;
    ComPtr<IGeoDatabaseImport> import;
    if (std::string why = testsupport::OpenNewDatabase(area / "area", name, db, &import); !why.empty()) return why;
    const fs::path cell = testsupport::RealEncCell(source);
    const fs::path copies = area / "copies";
    fs::create_directories(copies);
    const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(count * 5.0 / 4.0))));
    double width = 0, height = 0;
    for (int i = 0; i < count; ++i) {
        char cellName[16];
        std::snprintf(cellName, sizeof cellName, "ZZ5%05d", i);
        const fs::path file = copies / (std::string(cellName) + ".000");
        std::string why;
        const int row = i / columns, column = i % columns;
        if (!s57demo::WriteShiftedCopy(cell.string(), file.string(), cellName, -row * height, column * width, &why))
            return why;
        GUID id;
        if (FAILED(import->ImportCell(file.string(), &id))) return "cannot import " + file.string();
        std::error_code ec;
        fs::remove(file, ec);
        std::vector<uint8_t> header;
        DataSetInfo info;
        if (FAILED((*db)->GetDataSetHeader(id, &header)) || !ParseHeaderBlock(header, &info))
            return std::string("no header for ") + cellName;
        if (i == 0) {
            // The step of the grid: the cell's extent.
            width = nrm2deg(info.cover.east - info.cover.west);
            height = nrm2deg(info.cover.north - info.cover.south);
            *all = info.cover;
        }
        all->west = std::min(all->west, info.cover.west);
        all->south = std::min(all->south, info.cover.south);
        all->east = std::max(all->east, info.cover.east);
        all->north = std::max(all->north, info.cover.north);
    }
    return {};
}

// Opens the database `name` a grid was made in (in <area>/area, which
// becomes the kernel's chart area); *all takes the extent of its cells'
// covers. Empty on success, else why it cannot be used.
inline std::string OpenCellGrid(const std::filesystem::path& area, const std::string& name,
                                chartkernel::ComPtr<chartkernel::IGeoDatabase>* db, GeoRect* all) {
    using namespace chartkernel;
    SetChartArea((area / "area").string());
    if (FAILED(CreateInstance(CLSID_GeoDatabase, db)) || (*db)->Open(name.c_str()) != S_OK)
        return "cannot open the kept database in " + area.string();
    ComPtr<IGeoDataSetIterator> sets;
    if (FAILED((*db)->GetDataSetIterator(sets.Put()))) return "no data sets in the kept database";
    bool first = true;
    for (;;) {
        ComPtr<IGeoDataSet> set;
        uint32_t fetched = 0;
        if (sets->Next(1, set.Put(), &fetched) != S_OK || fetched == 0) break;
        GeoRect cover;
        if (FAILED(set->GetCover(&cover))) continue;
        if (first) *all = cover;
        first = false;
        all->west = std::min(all->west, cover.west);
        all->south = std::min(all->south, cover.south);
        all->east = std::max(all->east, cover.east);
        all->north = std::max(all->north, cover.north);
    }
    return first ? "the kept database is empty" : std::string();
}

}  // namespace benchview
