// One import of a cell in a fresh process, for the import bench's fresh
// figures: the project's import into a database already made.
//
//   bench_platform_chartkernel_import_once <chart area> <database> <cell> <spawn ns>
//
// Prints "<ms from the spawn to the end> <ms of the import alone>
// <processor ms>", the spawn being the parent's monotonic clock just before it.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/fresh_process.h"
#include "platform/chartkernel/chart_kernel.h"

namespace {

int Import(const std::string& area, const std::string& database, const std::string& cell) {
    using namespace chartkernel;
    SetChartArea(area);
    ComPtr<IGeoDatabase> db;
    ComPtr<IGeoDatabaseImport> import;
    if (FAILED(CreateInstance(CLSID_GeoDatabase, &db)) || db->Open(database.c_str()) != S_OK || FAILED(db.As(&import)))
        return 2;
    if (FAILED(import->ImportCell(cell, nullptr))) {
        std::fprintf(stderr, "%s\n", db->LastError().c_str());
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <chart area> <database> <cell> <spawn ns>\n", argv[0]);
        return 1;
    }
    const int64_t start = benchsupport::MonotonicNs();
    if (const int result = Import(argv[1], argv[2], argv[3]); result != 0) return result;
    benchsupport::PrintFreshTimes(std::atoll(argv[4]), start);
    std::_Exit(0);  // the import is done; tearing down is not part of it
}
