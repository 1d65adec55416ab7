#pragma once

// Reading an S-57 cell into the in-memory form: GDAL's S57 driver builds the
// objects, with the cell's updates applied. The ISO 8211 record structure of
// the base cell and of each update is checked first, so that a truncated or
// damaged file is refused with a clear error instead of yielding part of a
// chart; a bad update file refuses only itself and the updates after it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kept_threads.h"
#include "platform/chartkernel/kernel_result.h"
#include "platform/chartkernel/s57_records.h"

namespace chartkernel {

// The update files next to a base cell (NAME.001 to NAME.999) in number
// order, gaps included: the reader refuses the first one after a gap, so a
// missing update is told instead of passed over.
std::vector<std::string> FindUpdateFiles(const std::string& baseCellPath);

// What became of the update files beside a cell when it was read.
struct UpdateOutcome {
    int found = 0;                          // update files beside the cell
    int applied = 0;                        // applied, in sequence from the first
    std::vector<std::string> appliedFiles;  // those applied, in sequence
    std::string refusedFile;                // the first one refused (the later ones are not applied)
    std::string why;
    uint64_t baseCellBytes = 0;  // the base cell's size as read; 0 when not known
    // What the checks of the base cell found (CheckS57BaseCell): the cell
    // loads with them, and they are told as warnings.
    std::vector<std::string> warnings;
};

// The cell with as many of its updates as fit, in sequence, and what each
// of them changed (CellData::updates; left empty when that cannot be told).
// S_OK; KERNEL_E_BADCELL (with the reason) for a base cell that cannot be
// used. A refused update, and what the base cell's checks found, are told
// in *outcome, not as a failure.
// `updateFiles`: FindUpdateFiles' answer, where the caller has it already.
HRESULT ReadS57Cell(const std::string& baseCellPath, CellData* out, std::string* error,
                    UpdateOutcome* outcome = nullptr, const std::vector<std::string>* updateFiles = nullptr);

// GDAL loaded, its S-57 driver registered and the import's class tables
// given to it, once per process; false with the reason in *why when GDAL
// cannot be loaded.
bool PrepareGdalRead(std::string* why = nullptr);

// GDAL's read of a base cell with the update files GDAL finds beside it
// applied, without checks. Identification as GDAL reports it (that of the
// last update applied).
HRESULT ReadThroughGdal(const std::string& baseCellPath, CellData* out, std::string* error);

// Records appended to a base cell under ids from `from` on, read with it:
// their objects go to `into` (without cover or coverage) instead of the cell.
struct AppendedRecords {
    uint32_t from = 0;
    CellData* into = nullptr;
};
HRESULT ReadThroughGdal(const std::string& baseCellPath, CellData* out, std::string* error,
                        const AppendedRecords* appended);

// A folder in GDAL's in-memory file system, removed with its contents when
// the scope ends. GDAL applies exactly the update files it finds beside a
// base cell (and in a sibling folder "1" of the cell's folder), so a cell
// is read from copies in a folder of its own; in memory, so that a read
// neither writes nor removes anything on disk.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }
    // Where a cell's files go.
    std::string CellFolder() const;
    // Copies the file into the cell folder under its own name; false with the reason.
    bool Link(const std::string& file, std::string* why);
    // Puts bytes into the cell folder as the named file, replacing one of that name.
    void Put(const std::string& name, std::string bytes);

private:
    std::string path_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<std::string>> held_;  // the files' bytes, which GDAL reads in place
};

// A large cell is read on a thread of its own while its updates are checked,
// and its kept files are swapped in while the catalogue commits. A small one
// is read on the caller's thread (a read elsewhere cost it more than it
// saved: the objects are made on one thread and kept on another) and swapped
// after the commit; only its few earlier states for the update history, and
// for any cell the waits for the disk, go beside.
bool LargeCell(const std::string& baseCellPath);
bool LargeCell(uintmax_t baseCellBytes);

}  // namespace chartkernel
