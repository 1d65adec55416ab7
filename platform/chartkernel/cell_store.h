#pragma once

// The compact stored form of a loaded cell: a versioned header with the
// payload size and its CRC-32, then the cell's features. Every count and
// length read back is bounded by the bytes that remain, so a damaged or
// truncated file is refused with a clear error, never half-read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_feature.h"
#include "platform/chartkernel/kernel_result.h"

namespace chartkernel {

// Version 2 adds the cell's updates, version 3 the objects' parts; older
// files still load (without what they lack).
constexpr uint32_t kCellStoreVersion = 3;
constexpr size_t kCellStoreHeaderSize = 32;

std::vector<uint8_t> EncodeCell(const CellData& cell);
// The same without clearing a buffer first (its bytes are all written).
struct EncodedCell {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
};
EncodedCell EncodeCellForm(const CellData& cell);
// About the bytes of a cell's stored form, a little over most (before it is encoded).
size_t EncodedBytesEstimate(const CellData& cell);
// Which of a cell's objects a decoding keeps, and in what shape: a cell read
// for one use (a small-scale form) leaves the rest unmade instead of making
// and freeing it. Every object is still read and checked: a sieved cell is
// refused for exactly what the whole one is.
class FeatureSieve {
public:
    virtual ~FeatureSieve() = default;
    // Asked of each object before anything else of it is made.
    virtual bool Keeps(uint16_t classCode, int32_t scamin) const = 0;
    // A kept object's points and attributes from those stored (`points`,
    // `attributes`: the decoding's scratch, left to the sieve to take from):
    // `f` has the rest, its part sizes changing with the points.
    virtual void Shape(Feature& f, std::vector<GeoPoint>& points, std::vector<FeatureAttribute>& attributes) const = 0;
    // After every object is read and the cell found sound: what the kept
    // objects make together (those the sieve left unshaped take their shape).
    virtual void Finish(CellData& cell) const { (void)cell; }
};

// S_OK; KERNEL_E_CORRUPT with the reason in error for a bad block.
// With a sieve, the objects it keeps in their order, and no updates.
HRESULT DecodeCell(const uint8_t* data, size_t size, CellData* out, std::string* error,
                   const FeatureSieve* sieve = nullptr);
// The same into `room`, a cell decoded before: its objects' vectors keep
// their room and every field is written anew, so that a cell decoded again
// and again allocates little. On a failure *room holds no cell worth reading.
// For a block the process encoded and kept in its own memory (a packed small
// form): its checksum, there for damage on disk, is not worked out again at
// every decoding; the header and every count and length are still checked.
HRESULT DecodeCellInto(const uint8_t* data, size_t size, CellData* room, std::string* error);

// Writes through a temporary file and renames, so a crash leaves the old file.
HRESULT WriteCellFile(const std::string& path, const CellData& cell, std::string* error);
// The same with the cell already encoded (EncodeCell).
HRESULT WriteCellBytes(const std::string& path, const uint8_t* data, size_t size, std::string* error);
HRESULT ReadCellFile(const std::string& path, CellDataPtr* out, std::string* error,
                     const FeatureSieve* sieve = nullptr);
// A stored form held elsewhere (the catalogue); `where` names it in the error.
HRESULT DecodeStoredCell(const uint8_t* data, size_t size, const std::string& where, CellDataPtr* out,
                         std::string* error, const FeatureSieve* sieve = nullptr);

// The source files a database keeps of a cell: copied into the new folder
// `fresh` and on the disk with its names (false when any is not), then put
// in the place of `target` in one step, the change on the disk before it
// answers. `names`: those the old folder most likely holds (the fresh
// one's), removed by name before the folder is listed for any others.
// `why`: what failed, naming the file or folder.
bool CopyFilesDurably(const std::vector<std::string>& files, const std::string& fresh, std::string* why = nullptr);
bool ReplaceFolderDurably(const std::string& fresh, const std::string& target,
                          const std::vector<std::string>& names = {});

// The same in two steps, for a swap that the catalogue's commit may still
// refuse: Swap puts `fresh` in the place of `target` and holds the old
// folder back under the fresh one's name, on the disk before it answers;
// Keep then removes the old one, Undo puts it back (and the new one goes).
// A folder with no old one before it is removed by Undo.
// SyncFolder: the folder's entries on the disk.
bool SyncFolder(const std::string& folder);
class FolderSwap {
public:
    bool Swap(const std::string& fresh, const std::string& target, std::string* why = nullptr);
    void Keep(const std::vector<std::string>& names = {});
    bool Undo();
    bool Swapped() const { return swapped_; }

private:
    std::string fresh_, target_;
    bool swapped_ = false;
    bool hadOld_ = false;
};

}  // namespace chartkernel
