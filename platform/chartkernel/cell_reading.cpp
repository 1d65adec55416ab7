// A base cell read with as many of its update files as fit: each update is
// checked (structure, edition and number in sequence, records that fit the
// cell as it stands), and the cell is kept only as GDAL reads it with the
// updates that pass (GDAL sees an update only once its structure is found
// sound); the first that does not fit is refused with the updates after it,
// and the cell stays at the last good one. The records read for the checks also tell what each update touched,
// from which its history is read.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>

#include "platform/chartkernel/gdal_library.h"
#include "platform/chartkernel/s57_cell_reader.h"
#include "platform/chartkernel/s57_cell_checks.h"
#include "platform/chartkernel/update_history.h"
#include "platform/chartkernel/update_trace.h"
#include "platform/iso8211/ddf_module.h"

namespace chartkernel {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    static std::atomic<uint64_t> made{0};
    path_ = "/vsimem/pelvo-cell-" + std::to_string(made.fetch_add(1, std::memory_order_relaxed));
}

std::string ScratchFolder::CellFolder() const { return path_ + "/cell"; }

bool ScratchFolder::Link(const std::string& file, std::string* why) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0);
        if (size >= 0) {
            bytes.resize(static_cast<size_t>(size));
            in.read(bytes.data(), size);
        }
    }
    if (!in) {
        *why = file + ": cannot be read";
        return false;
    }
    Put(fs::path(file).filename().string(), std::move(bytes));
    return true;
}

void ScratchFolder::Put(const std::string& name, std::string bytes) {
    const std::string path = CellFolder() + "/" + name;
    gdal::VSIUnlink(path.c_str());
    held_.push_back(std::make_unique<std::string>(std::move(bytes)));
    std::string& held = *held_.back();
    // GDAL reads the bytes where they are (it neither owns nor frees them).
    if (VSILFILE* f =
            gdal::VSIFileFromMemBuffer(path.c_str(), reinterpret_cast<GByte*>(held.data()), held.size(), FALSE))
        gdal::VSIFCloseL(f);
    names_.push_back(path);
}

ScratchFolder::~ScratchFolder() {
    for (const std::string& path : names_) gdal::VSIUnlink(path.c_str());
}

namespace {

// The base cell with the first `count` of its update files: GDAL reads it
// from copies of just those files; `held`, when given, holds their bytes in
// that order, read already.
HRESULT ReadWithUpdates(const std::string& base, const std::vector<std::string>& all, size_t count,
                        std::vector<std::string>* held, CellData* out, std::string* error,
                        const AppendedRecords* appended = nullptr) {
    ScratchFolder scratch;
    std::vector<std::string> files{base};
    files.insert(files.end(), all.begin(), all.begin() + static_cast<long>(count));
    if (held && held->size() != files.size()) held = nullptr;
    for (size_t i = 0; i < files.size(); ++i) {
        if (held)
            scratch.Put(fs::path(files[i]).filename().string(), std::move((*held)[i]));
        else if (!scratch.Link(files[i], error))
            return KERNEL_E_IO;
    }
    const std::string copy = scratch.CellFolder() + "/" + fs::path(base).filename().string();
    const HRESULT hr = ReadThroughGdal(copy, out, error, held ? appended : nullptr);
    // Errors name the cell the caller gave.
    if (FAILED(hr) && error->rfind(copy, 0) == 0) error->replace(0, copy.size(), base);
    return hr;
}

// Why an update file (its bytes read and found sound) cannot be applied
// after `applied` others; empty when it can. Traced, the file's records are
// read once and give its identification too.
std::string CheckUpdate(const std::string& file, std::vector<char> bytes, const S57Identification& base,
                        size_t applied, const std::string& cellName, UpdateTrace* trace, S57Identification* id) {
    std::string why;
    S57FileRecords records;
    const bool read =
        trace && SUCCEEDED(ReadS57RecordsOf(file, std::move(bytes), cellName, &records, &why)) && records.identified;
    if (read)
        *id = records.identification;
    else if (FAILED(ReadS57Identification(file, id, &why)))
        return why;
    const int expected = std::max(base.update, 0) + static_cast<int>(applied) + 1;
    if (id->edition != base.edition || id->update != expected)
        return "update " + std::to_string(expected) + " of edition " + std::to_string(base.edition) +
               " expected, the file holds update " + std::to_string(id->update) + " of edition " +
               std::to_string(id->edition) + " (out of sequence)";
    if (!trace) return {};
    if (!read && FAILED(ReadS57Records(file, cellName, &records, &why))) return why;
    if (!trace->Apply(records, &why)) return why;
    return {};
}

}  // namespace

HRESULT ReadS57Cell(const std::string& baseCellPath, CellData* out, std::string* error, UpdateOutcome* outcome,
                    const std::vector<std::string>* updateFiles) {
    std::string dummy;
    if (!error) error = &dummy;
    if (!out) return E_POINTER;
    // A process's first import loads GDAL beside its own reading and checks.
    BesideResult<bool> gdalPrepared;
    if (!gdal::Tried()) gdalPrepared = Beside(true, [] { return PrepareGdalRead(); });
    UpdateOutcome result;
    CellFiles files;
    files.base = baseCellPath;
    // Each file is read from the disk once here: its structure checked, its
    // records read and GDAL's copy made from the same bytes.
    std::vector<char> baseBytes;
    HRESULT hr = ReadS57FileBytes(baseCellPath, &baseBytes, error);
    // The base cell's field definitions are parsed once for both checks.
    std::optional<iso8211::DDFModule> baseModule(std::in_place);
    if (SUCCEEDED(hr)) hr = CheckIso8211Bytes(baseCellPath, baseBytes, error, &*baseModule);
    if (FAILED(hr)) return hr;
    result.baseCellBytes = baseBytes.size();
    std::optional<S57Identification> checkedId;
    result.warnings = CheckS57BaseCell(baseCellPath, baseBytes, &checkedId, &*baseModule);
    baseModule.reset();  // it reads the bytes where they lie, which go on below
    const std::vector<std::string> found = updateFiles ? *updateFiles : FindUpdateFiles(baseCellPath);
    result.found = static_cast<int>(found.size());
    const std::string cellName = fs::path(baseCellPath).stem().string();

    // GDAL reads a large cell with every update whose structure is sound
    // while the updates are checked against the cell; most often all of them
    // fit and that read is the one kept. GDAL is never given a file our own
    // reader has not found sound.
    size_t sound = 0;
    std::string unsound;
    std::vector<std::vector<char>> updateBytes(found.size());
    while (sound < found.size() && SUCCEEDED(ReadS57FileBytes(found[sound], &updateBytes[sound], &unsound)) &&
           SUCCEEDED(CheckIso8211Bytes(found[sound], updateBytes[sound], &unsound)) &&
           SUCCEEDED(CheckS57UpdateRecords(found[sound], updateBytes[sound], &unsound)))
        ++sound;
    // GDAL's copies of the base cell and the sound updates.
    auto held = std::make_shared<std::vector<std::string>>();
    held->emplace_back(baseBytes.begin(), baseBytes.end());
    for (size_t i = 0; i < sound; ++i) held->emplace_back(updateBytes[i].begin(), updateBytes[i].end());
    struct Read {
        HRESULT hr = E_FAIL;
        CellData cell;
        std::string why;
        CellData appended;  // the objects of records appended to the base cell
    };
    // Records a small cell's read is to take after the base cell's own, set
    // before that read begins.
    auto appendedFrom = std::make_shared<uint32_t>(0);
    BesideResult<Read> ahead;
    if (sound > 0)
        ahead = Beside(LargeCell(held->front().size()), [&baseCellPath, &found, sound, held, appendedFrom] {
            Read r;
            const AppendedRecords appended{*appendedFrom, &r.appended};
            r.hr = ReadWithUpdates(baseCellPath, found, sound, held.get(), &r.cell, &r.why,
                                   *appendedFrom ? &appended : nullptr);
            return r;
        });

    // The base cell's records, to check the updates against and trace them
    // (read once, they give its identification too); without them the
    // updates are still checked for structure and sequence.
    S57FileRecords baseRecords;
    std::optional<UpdateTrace> trace;
    std::string traceError;
    // The records keep the base cell's bytes (a cell without updates needs
    // only its identification, which the checks read already); should they
    // fail, the identification is the checks' or read again.
    const bool traced = !found.empty() && SUCCEEDED(ReadS57RecordsOf(baseCellPath, std::move(baseBytes), cellName,
                                                                     &baseRecords, &traceError));
    if (traced && baseRecords.identified)
        files.baseId = baseRecords.identification;
    else if (checkedId)
        files.baseId = *checkedId;
    else if (FAILED(hr = found.empty() ? ReadS57IdentificationOf(baseCellPath, baseBytes, &files.baseId, error)
                                       : ReadS57Identification(baseCellPath, &files.baseId, error)))
        return hr;
    if (traced) trace.emplace(baseRecords);
    for (size_t i = 0; i < found.size(); ++i) {
        S57Identification id;
        // The first unsound file was refused as it was read.
        std::string why = i < sound ? CheckUpdate(found[i], std::move(updateBytes[i]), files.baseId,
                                                  files.updates.size(), cellName, trace ? &*trace : nullptr, &id)
                                    : unsound;
        if (!why.empty()) {
            result.refusedFile = found[i];
            result.why = why;
            break;
        }
        files.updates.push_back(found[i]);
        files.updateIds.push_back(id);
    }

    // GDAL may still fail on an update the checks let pass: then the cell is
    // read with one update fewer, down to the base cell alone.
    CellData cell;
    std::optional<Read> early;
    // The objects' earlier states for the history are read while GDAL reads
    // the cell, when that read is the one kept: a large cell's read ahead is
    // under way already and the states are read here; a small cell's is read
    // here and the states beside it (two GDAL reads side by side cost a small
    // cell less than one after the other, and its few states are all the
    // other thread makes).
    std::optional<std::vector<CellData>> states;
    // A small cell whose updates each touch objects no other one touches
    // has their earlier states all in the base cell: copies of those
    // objects' records, under ids none of the cell's own records use, go
    // after the base cell's records and are read with the cell, in one read
    // of GDAL's instead of two (should that read fail, the cell is read again
    // alone and the states on their own).
    std::set<GUID> objects;
    std::string copies, whyNot;
    const bool together = ahead.valid() && !ahead.OnThread() && files.updates.size() == sound && trace &&
                          !files.updates.empty() && EarlierStatesAllInBase(files, *trace, &objects) &&
                          trace->HighestRecordId() < 0x7fffffffu &&
                          trace->ShiftedBaseRecords(objects, trace->HighestRecordId() + 1, &copies, &whyNot);
    if (together) {
        *appendedFrom = trace->HighestRecordId() + 1;
        held->front().append(copies);
        early = ahead.get();
        if (SUCCEEDED(early->hr))
            states = EarlierStatesFromBase(files, std::move(early->appended));
        else
            early.reset();
    } else if (ahead.valid() && files.updates.size() == sound) {
        BesideResult<std::optional<std::vector<CellData>>> earlier;
        if (trace && !files.updates.empty())
            earlier = Beside(!ahead.OnThread(), [&files, &trace]() -> std::optional<std::vector<CellData>> {
                std::vector<CellData> read;
                std::string why;
                if (FAILED(ReadEarlierStates(files, *trace, &read, &why))) return std::nullopt;
                return read;
            });
        // What runs on this thread runs first, while the other is under way.
        if (earlier.OnThread()) {
            early = ahead.get();
            states = earlier.get();
        } else {
            if (earlier.valid()) states = earlier.get();
            early = ahead.get();
        }
    }
    for (;;) {
        std::string why;
        if (early && files.updates.size() == sound) {
            hr = early->hr;
            cell = std::move(early->cell);
            why = std::move(early->why);
            early.reset();
        } else {
            // The copies went to the read ahead when there was one; a read
            // with fewer updates than that takes the files from the disk.
            hr = ReadWithUpdates(baseCellPath, found, files.updates.size(), sound == 0 ? held.get() : nullptr,
                                 &cell, &why);
            held.reset();
        }
        if (SUCCEEDED(hr)) break;
        if (files.updates.empty()) {
            *error = why;
            return hr;
        }
        result.refusedFile = files.updates.back();
        result.why = why;
        files.updates.pop_back();
        files.updateIds.pop_back();
    }
    result.applied = static_cast<int>(files.updates.size());
    result.appliedFiles = files.updates;

    // GDAL reports the identification of the last update applied; the base
    // cell's issue date is its own.
    if (files.baseId.issueDate) cell.info.issueDate = files.baseId.issueDate;
    if (!files.updates.empty()) {
        const S57Identification& last = files.updateIds.back();
        cell.info.update = static_cast<uint16_t>(last.update);
        if (last.issueDate) cell.info.updateDate = last.issueDate;
    } else {
        cell.info.update = static_cast<uint16_t>(std::max(files.baseId.update, 0));
        cell.info.updateDate = files.baseId.updateDate ? files.baseId.updateDate : files.baseId.issueDate;
    }
    // What each update changed, for their review. The chart itself is
    // complete without it, so a cell whose history can't be read keeps none.
    if (trace && !files.updates.empty()) {
        const HRESULT history = states && states->size() == files.updates.size()
                                    ? HistoryFromStates(files, *trace, cell, *states, &cell.updates)
                                    : ReadUpdateHistory(files, *trace, cell, &cell.updates, &traceError);
        if (FAILED(history)) cell.updates.clear();
    }
    *out = std::move(cell);
    if (outcome) *outcome = std::move(result);
    return S_OK;
}

}  // namespace chartkernel
