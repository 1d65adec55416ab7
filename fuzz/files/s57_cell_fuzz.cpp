// One S-57 base cell through the import: the ISO 8211 structure check, then
// GDAL's S57 driver and the conversion into the kernel's cell form. A cell
// that cannot be used gives an error, never a crash.
// GDAL keeps caches of its own; run with -detect_leaks=0.

#include <string>

#include "fuzz/files/scratch_file.h"
#include "platform/chartkernel/s57_cell_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = fuzzfiles::WriteScratch("FUZZCELL.000", data, size);
    chartkernel::CellData cell;
    std::string error;
    const chartkernel::HRESULT result = chartkernel::ReadS57Cell(path.string(), &cell, &error);
    fuzzfiles::Require(result == chartkernel::S_OK || !error.empty());
    return 0;
}
