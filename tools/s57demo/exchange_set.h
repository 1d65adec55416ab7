#pragma once

// Exchange sets of base cells: the catalogue entry of a written cell, and a
// whole set of one cell (the test charts beside the demo voyage).

#include <filesystem>
#include <string>

#include "tools/s57demo/catalog_writer.h"
#include "tools/s57demo/s57_cell.h"

namespace s57demo {

// The catalogue entry of the base cell written at `file`, named in the
// catalogue "<name>\<name>.000" and covering southWest to northEast; false
// with the reason in *error when the file cannot be read back.
bool baseCellEntry(const std::filesystem::path& file, const std::string& name, const LatLon& southWest,
                   const LatLon& northEast, CatalogEntry* entry, std::string* error);

// ENC_ROOT/<name>/<name>.000 under root and a catalogue listing it.
bool writeSingleCellExchangeSet(const std::filesystem::path& root, const std::string& name, const S57Cell& cell,
                                const LatLon& southWest, const LatLon& northEast, std::string* error);

}  // namespace s57demo
