#pragma once

// The keyed record engine of the user-object store: file sets (a data file
// with its indexes), fixed and variable-length records, unique and duplicate
// keys, walks in key order (first, last, next, previous, equal, greater or
// equal, greater, less or equal, less) and rewrite or delete of the current
// record. Every call answers an engine code (0 success).
//
// Each file set is one SQLite database, "<name>.dat", in WAL mode. A write is
// one transaction unless a Batch is open; file sets marked fullSync commit
// with synchronous=FULL, so a committed record survives a crash of the
// process or the machine. Keys are kept in columns whose bytes compare in the
// engine's order (signed segments as signed integers, text segments without
// regard to letter case; duplicates in the order they were added), so every
// walk is an index seek.
//
// A damaged data file is never replaced by an empty one: Rebuild copies
// every record that can still be read into a fresh file set beside it, keeps
// the damaged file aside under a new name and puts the fresh one in its
// place only once it is whole; the recovery report says what happened. A
// process killed during a recovery loses nothing: the next open or rebuild
// finishes or repeats it.
//
// Main thread only: the engine keeps no lock.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace isam {

// Engine codes.
enum Code : int {
    kOk = 0,
    kDuplicateKey = 2,       // the key of a unique index exists already
    kFileMissing = 12,       // no data file of that name
    kFileExists = 13,        // create refused: the data file is there
    kFileNotOpen = 26,       // no open file set has that data file or index number
    kFileDamaged = 37,       // the data file cannot be read as a whole
    kBadRecordLength = 40,   // a record of the wrong length for the file
    kNoCurrentRecord = 100,  // rewrite or delete without a current record
    kKeyNotFound = 101,      // no record at or beyond the key, or the walk ran off the end
    kIoError = 36,           // the disk refused a read or a write
    kDiskFull = 18,          // no room left on the disk: a want of space, not damage
};

// Key segment compare modes.
enum class SegmentMode : uint8_t {
    kSigned,  // little-endian signed integer of 1, 2, 4 or 8 bytes
    kText,    // bytes compared without regard to letter case (code page 1252)
};

struct KeySegment {
    uint16_t offset = 0;  // into the record
    uint16_t length = 0;
    SegmentMode mode = SegmentMode::kSigned;
};

struct IndexDef {
    int number = 0;
    std::vector<KeySegment> segments;
    bool duplicates = false;  // records with equal keys are kept in the order added
};

struct FileDef {
    int number = 0;                // the data file number
    std::filesystem::path path;    // without extension; the engine adds ".dat"
    uint32_t recordLength = 0;     // fixed length; for variable records the fixed part
    bool variableLength = false;   // records of recordLength up to maxRecordLength bytes
    uint32_t maxRecordLength = 0;  // variable records only
    bool fullSync = true;          // each commit waits for the disk
    std::vector<IndexDef> indexes;
};

// The data file of a definition.
std::filesystem::path DataFilePath(const FileDef& def);

// What Rebuild found and did.
struct RecoveryReport {
    bool damaged = false;             // the file was kept aside and a new one made
    std::filesystem::path keptAside;  // where the damaged file now lies
    uint64_t recovered = 0;           // records copied into the new file
    uint64_t dropped = 0;             // records read but refused (bad length, duplicate key)
};

// Key bytes in record order: the segments of an index concatenated as they
// stand in a record. Keys given to the walks have this form; a shorter key
// compares on its leading bytes and a missing tail counts as the lowest
// value (greater-or-equal, greater) or the highest (less-or-equal, less).
std::string KeyOf(const IndexDef& index, const void* record);

class IsamEngine {
public:
    IsamEngine();
    ~IsamEngine();
    IsamEngine(const IsamEngine&) = delete;
    IsamEngine& operator=(const IsamEngine&) = delete;

    // kFileMissing without a data file, kFileDamaged when it cannot be read
    // (the file is left as it is).
    int Open(const FileDef& def);
    // Checks the data file, keeps a damaged one aside and recovers what it
    // can; then computes every key again from the records and opens the set.
    // kFileMissing without a data file.
    int Rebuild(const FileDef& def, RecoveryReport* report = nullptr);
    // An empty file set. An existing data file is first kept aside, never
    // overwritten (its new name goes to keptAside).
    int Create(const FileDef& def, std::filesystem::path* keptAside = nullptr);
    int Close(int dataFile);
    void CloseAll();
    bool IsOpen(int dataFile) const;

    // Writes. Add makes the new record current.
    int Add(int dataFile, const void* record, std::size_t length);
    int Rewrite(int dataFile, const void* record, std::size_t length);
    int Delete(int dataFile);

    // Reads: on success the record becomes current and up to capacity bytes
    // of it are copied to buffer.
    int First(int index, void* buffer, std::size_t capacity);
    int Last(int index, void* buffer, std::size_t capacity);
    int Next(int index, void* buffer, std::size_t capacity);
    int Previous(int index, void* buffer, std::size_t capacity);
    int Equal(int index, const std::string& key, void* buffer, std::size_t capacity);
    int GreaterOrEqual(int index, const std::string& key, void* buffer, std::size_t capacity);
    int Greater(int index, const std::string& key, void* buffer, std::size_t capacity);
    int LessOrEqual(int index, const std::string& key, void* buffer, std::size_t capacity);
    int Less(int index, const std::string& key, void* buffer, std::size_t capacity);
    bool KeyExists(int index, const std::string& key);
    // Up to max records in key order from `from` on while the first
    // prefixLength key bytes stay those of `from`, in one request (the
    // batch read). Each record is handed to f. The current record stays.
    int ReadBatch(int index, const std::string& from, std::size_t prefixLength, int max,
                  const std::function<void(const char* record, std::size_t length)>& f);

    // The current record of a data file again, and its length.
    int ReadCurrent(int dataFile, void* buffer, std::size_t capacity);
    int CurrentLength(int dataFile, std::size_t* length);
    // Records in the file set.
    int Count(int dataFile, uint64_t* count);

    // Writes between Begin and Commit share one transaction (imports,
    // whole tracks); Rollback drops them. Batches do not nest. A commit that
    // fails (a full disk) drops the batch's writes as Rollback does.
    int BeginBatch(int dataFile);
    int CommitBatch(int dataFile);
    int RollbackBatch(int dataFile);
    bool InBatch(int dataFile) const;

    // Writes asked for so far on a data file (also refused ones): a change of
    // the count tells a drawing of its records that it may be out of date.
    uint64_t WriteCount(int dataFile) const {
        const auto it = writes_.find(dataFile);
        return it == writes_.end() ? 0 : it->second;
    }

    // The definition an index belongs to; null when not open.
    const IndexDef* Index(int index) const;

    struct FileSet;

private:
    FileSet* DataFile(int number) const;
    FileSet* IndexFile(int number, int* position) const;
    int Seek(int index, const std::string& key, int op, void* buffer, std::size_t capacity);
    int End(int index, bool last, void* buffer, std::size_t capacity);
    int Step(int index, bool back, void* buffer, std::size_t capacity);

    std::map<int, std::unique_ptr<FileSet>> sets_;
    std::map<int, uint64_t> writes_;
};

// Groups writes into one transaction; commits when it goes out of scope
// unless Rollback was called.
class Batch {
public:
    Batch(IsamEngine& engine, int dataFile);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    int Commit();
    void Rollback();

private:
    IsamEngine& engine_;
    int dataFile_;
    bool open_;
};

}  // namespace isam
