// GDAL's read of a cell in a fresh process, the yardstick of the import
// bench's fresh figures: a program that links GDAL alone and reads as
// ogrinfo does (every driver registered, then every feature).
//
//   bench_platform_chartkernel_gdal_read_once <cell> <spawn ns>
//
// Prints what bench_platform_chartkernel_import_once prints.

#include <gdal.h>

#include <cstdio>
#include <cstdlib>

#include "bench/support/fresh_process.h"
#include "bench/support/gdal_cell_read.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <cell> <spawn ns>\n", argv[0]);
        return 1;
    }
    const int64_t start = benchsupport::MonotonicNs();
    GDALAllRegister();
    if (benchsupport::GdalReadCell(argv[1]) == 0) return 3;
    benchsupport::PrintFreshTimes(std::atoll(argv[2]), start);
    std::_Exit(0);  // the read is done; tearing down is not part of it
}
