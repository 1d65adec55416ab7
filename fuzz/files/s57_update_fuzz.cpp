// A base cell with one update file through the import: both files' ISO 8211
// structure checks, the update's sequence and fit to the cell, then GDAL's
// read of the cell with the update applied. The update is refused (and the
// cell kept at its base) or applied, never a crash.
// Layout: the base cell's length (4 bytes, little-endian), the base cell,
// the update. GDAL keeps caches of its own; run with -detect_leaks=0.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "platform/chartkernel/s57_cell_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const size_t baseSize = data[0] | data[1] << 8 | data[2] << 16 | static_cast<size_t>(data[3]) << 24;
    if (baseSize > size - 4) return 0;
    const auto base = fuzzfiles::WriteScratch("FUZZUPDT.000", data + 4, baseSize);
    const auto update = fuzzfiles::WriteScratch("FUZZUPDT.001", data + 4 + baseSize, size - 4 - baseSize);
    chartkernel::CellData cell;
    chartkernel::UpdateOutcome outcome;
    std::string error;
    const std::vector<std::string> updates{update.string()};
    const chartkernel::HRESULT result = chartkernel::ReadS57Cell(base.string(), &cell, &error, &outcome, &updates);
    fuzzfiles::Require(result == chartkernel::S_OK || !error.empty());
    fuzzfiles::Require(outcome.applied >= 0 && outcome.applied <= 1);
    return 0;
}
