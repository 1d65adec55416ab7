#pragma once
// The geodatabase catalogue "root.cat" of a SENC workspace, written from
// the S-57 cells the build put in its "cells" folder: one dataset per cell
// (name, edition, update, issue and update dates, coverage), its features
// with their attributes and geometry in normalised units, the class
// catalogue of the classes and attributes by their S-57 names (with the
// texts of listed values), and the text and
// picture files the features name that lie beside the cells. Each cell is
// read as the chart kernel imports an ENC cell: its update files (.001 on)
// applied in sequence, and an update that does not fit refused (noted) with
// those after it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace chartsdk {

struct SencCellNote {
    std::string cell;  // the cell file name
    std::string why;   // what could not be read; the cell is left out
};

// Writes workspace/root.cat over the cells of `datasets` (names of eight
// characters) in workspace/cells, with the database's name and its compile
// time (seconds since 1970 UTC). False with the reason when the file cannot
// be written; a cell that cannot be read is noted and left out.
bool WriteSencGeodatabase(const std::filesystem::path& workspace, const std::string& name, int64_t compiled,
                          const std::vector<std::string>& datasets, std::vector<SencCellNote>* notes,
                          std::string* error);

}  // namespace chartsdk
