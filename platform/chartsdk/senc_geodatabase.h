#pragma once
// The geodatabase catalogue "root.cat" of a SENC workspace, written from
// the S-57 cells the build put in its "cells" folder: one dataset per cell
// (name, edition, update, issue and update dates, coverage), its features
// with their attributes and geometry in normalised units, the class
// catalogue of the classes and attributes it knows by name, and the text and
// picture files the features name that lie beside the cells. Only the base
// cell (.000) of each dataset is read: updates of a dataset are listed by
// number but their features are not applied.
#include <filesystem>
#include <string>
#include <vector>

namespace chartsdk {

struct SencCellNote {
    std::string cell;  // the cell file name
    std::string why;   // what could not be read; the cell is left out
};

// Writes workspace/root.cat over the base cells of `datasets` (names of
// eight characters) in workspace/cells. False with the reason when the file
// cannot be written; a cell that cannot be read is noted and left out.
bool WriteSencGeodatabase(const std::filesystem::path& workspace, const std::vector<std::string>& datasets,
                          std::vector<SencCellNote>* notes, std::string* error);

}  // namespace chartsdk
