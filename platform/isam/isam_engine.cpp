#include "platform/isam/isam_engine.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace isam {

namespace {

namespace fs = std::filesystem;

enum SeekOp { kSeekGte, kSeekGt, kSeekLte, kSeekLt, kSeekEqual };

unsigned char FoldCase(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // Code page 1252: à..þ (without ÷) and š, œ, ž, ÿ have capitals.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
    if (c == 0xFF) return 0x9F;
    return c;
}

// One segment in compare form: signed integers big-endian with the sign bit
// flipped, text folded to capitals. memcmp order is then the engine's order.
void AppendSegment(std::string* out, const KeySegment& seg, const unsigned char* bytes) {
    if (seg.mode == SegmentMode::kSigned) {
        for (int i = seg.length - 1; i >= 0; --i) {
            unsigned char b = bytes[i];
            if (i == seg.length - 1) b ^= 0x80;
            out->push_back(static_cast<char>(b));
        }
    } else {
        for (int i = 0; i < seg.length; ++i) out->push_back(static_cast<char>(FoldCase(bytes[i])));
    }
}

std::size_t SegmentsLength(const IndexDef& index) {
    std::size_t n = 0;
    for (const auto& s : index.segments) n += s.length;
    return n;
}

void AppendPosition(std::string* out, int64_t pos) {
    for (int shift = 56; shift >= 0; shift -= 8) out->push_back(static_cast<char>((pos >> shift) & 0xFF));
}

// The stored key of a record at a position.
std::string StoredKey(const IndexDef& index, const std::string& record, int64_t pos) {
    std::string key;
    const auto* bytes = reinterpret_cast<const unsigned char*>(record.data());
    for (const auto& seg : index.segments) {
        if (static_cast<std::size_t>(seg.offset) + seg.length <= record.size()) {
            AppendSegment(&key, seg, bytes + seg.offset);
        } else {
            key.append(seg.length, '\0');  // a short variable record keys as zeros
        }
    }
    if (index.duplicates) AppendPosition(&key, pos);
    return key;
}

// A caller's key (record-order bytes, maybe shorter) in compare form; the
// missing tail is filled low or high.
std::string SearchKey(const IndexDef& index, const std::string& given, bool high, std::size_t* prefix) {
    std::string key;
    std::size_t used = 0;
    for (const auto& seg : index.segments) {
        if (used + seg.length > given.size()) break;
        AppendSegment(&key, seg, reinterpret_cast<const unsigned char*>(given.data()) + used);
        used += seg.length;
    }
    *prefix = key.size();
    std::size_t full = SegmentsLength(index) + (index.duplicates ? 8 : 0);
    key.append(full - key.size(), high ? '\xFF' : '\0');
    return key;
}

std::string Signature(const FileDef& def) {
    std::string s = (def.variableLength ? "var " : "fixed ") + std::to_string(def.recordLength) + "/" +
                    std::to_string(def.maxRecordLength);
    for (const auto& ix : def.indexes) {
        s += ";" + std::to_string(ix.number) + (ix.duplicates ? "d" : "u");
        for (const auto& seg : ix.segments)
            s += (seg.mode == SegmentMode::kSigned ? ",s" : ",t") + std::to_string(seg.length) + "@" +
                 std::to_string(seg.offset);
    }
    return s;
}

// With the connection at hand, an I/O error the system gave for want of
// space reads as a full disk too.
int MapError(int rc, sqlite3* db = nullptr) {
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW: return kOk;
        case SQLITE_CONSTRAINT: return kDuplicateKey;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return kFileDamaged;
        case SQLITE_FULL: return kDiskFull;
        case SQLITE_IOERR:
            if (db && (sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == EDQUOT)) return kDiskFull;
            return kIoError;
        default: return kIoError;
    }
}

int Exec(sqlite3* db, const char* sql) { return MapError(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }

std::string AsideName(const fs::path& data) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = data.string() + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; fs::exists(name) || fs::exists(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Moves the data file (with its write-ahead log) aside under a new name.
bool KeepAside(const fs::path& data, fs::path* where) {
    const std::string aside = AsideName(data);
    std::error_code ec;
    fs::rename(data, aside, ec);
    if (ec) return false;
    for (const char* ext : {"-wal", "-shm"}) {
        fs::path side = data.string() + ext;
        if (fs::exists(side)) fs::rename(side, aside + ext, ec);
    }
    if (where) *where = aside;
    return true;
}

void RemoveWithSideFiles(const fs::path& data) {
    std::error_code ec;
    for (const char* ext : {"", "-wal", "-shm", "-journal"}) fs::remove(data.string() + ext, ec);
}

// A closed file set leaves no log beside it: its data file holds everything.
bool NoSideFiles(const fs::path& data) {
    std::error_code ec;
    return !fs::exists(data.string() + "-wal", ec) && !fs::exists(data.string() + "-journal", ec);
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// A prepared statement, finalised with its owner.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept {
        std::swap(stmt_, o.stmt_);
        return *this;
    }
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement however a function leaves.
struct ResetGuard {
    sqlite3_stmt* s;
    ~ResetGuard() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

std::filesystem::path DataFilePath(const FileDef& def) {
    fs::path p = def.path;
    p += ".dat";
    return p;
}

namespace {

// The name a recovered file has once it is whole, before it takes the data
// file's place.
fs::path FinishedRebuildPath(const FileDef& def) {
    fs::path p = def.path;
    p += ".rebuilt.dat";
    return p;
}

int PutFinishedRebuildInPlace(const FileDef& def) {
    const fs::path finished = FinishedRebuildPath(def);
    std::error_code ec;
    if (!fs::exists(finished, ec)) return kOk;
    const fs::path data = DataFilePath(def);
    // A damaged file still in place was not kept aside yet.
    if (fs::exists(data, ec) && !KeepAside(data, nullptr)) return kIoError;
    fs::rename(finished, data, ec);
    if (ec) return kIoError;
    SyncFolder(data.parent_path());
    return kOk;
}

}  // namespace

std::string KeyOf(const IndexDef& index, const void* record) {
    std::string key;
    const auto* bytes = static_cast<const unsigned char*>(record);
    for (const auto& seg : index.segments) key.append(reinterpret_cast<const char*>(bytes + seg.offset), seg.length);
    return key;
}

struct IsamEngine::FileSet {
    FileDef def;
    sqlite3* db = nullptr;
    int64_t nextPos = 1;
    int64_t currentPos = 0;  // 0: none
    bool currentDeleted = false;
    std::string currentData;
    bool inBatch = false;
    Statement insert, update, remove, count, byPos;
    // Per index, per seek kind.
    struct IndexStatements {
        Statement first, last, gte, gt, lte, lt, batch;
    };
    std::vector<IndexStatements> seeks;

    ~FileSet() {
        seeks.clear();
        insert = Statement();
        update = Statement();
        remove = Statement();
        count = Statement();
        byPos = Statement();
        if (db) sqlite3_close_v2(db);
    }

    std::string Column(std::size_t i) const { return "k" + std::to_string(def.indexes[i].number); }

    bool Prepare() {
        std::string cols, marks, sets;
        for (std::size_t i = 0; i < def.indexes.size(); ++i) {
            cols += "," + Column(i);
            marks += ",?";
            sets += "," + Column(i) + "=?";
        }
        insert = Statement(db, "INSERT INTO rec(pos,data" + cols + ") VALUES(?,?" + marks + ")");
        update = Statement(db, "UPDATE rec SET data=?" + sets + " WHERE pos=?");
        remove = Statement(db, "DELETE FROM rec WHERE pos=?");
        count = Statement(db, "SELECT COUNT(*) FROM rec");
        byPos = Statement(db, "SELECT data FROM rec WHERE pos=?");
        if (!insert || !update || !remove || !count || !byPos) return false;
        seeks.clear();
        for (std::size_t i = 0; i < def.indexes.size(); ++i) {
            const std::string k = Column(i);
            const std::string sel = "SELECT pos,data FROM rec ";
            IndexStatements s;
            s.first = Statement(db, sel + "ORDER BY " + k + " ASC LIMIT 1");
            s.last = Statement(db, sel + "ORDER BY " + k + " DESC LIMIT 1");
            s.gte = Statement(db, sel + "WHERE " + k + ">=? ORDER BY " + k + " ASC LIMIT 1");
            s.gt = Statement(db, sel + "WHERE " + k + ">? ORDER BY " + k + " ASC LIMIT 1");
            s.lte = Statement(db, sel + "WHERE " + k + "<=? ORDER BY " + k + " DESC LIMIT 1");
            s.lt = Statement(db, sel + "WHERE " + k + "<? ORDER BY " + k + " DESC LIMIT 1");
            s.batch = Statement(db, sel + "WHERE " + k + ">=? AND " + k + "<=? ORDER BY " + k + " ASC LIMIT ?");
            if (!s.first || !s.last || !s.gte || !s.gt || !s.lte || !s.lt || !s.batch) return false;
            seeks.push_back(std::move(s));
        }
        return true;
    }

    void ReadNextPos() {
        Statement max(db, "SELECT COALESCE(MAX(pos),0)+1 FROM rec");
        if (max && sqlite3_step(max.get()) == SQLITE_ROW) nextPos = sqlite3_column_int64(max.get(), 0);
    }

    bool LengthFits(std::size_t length) const {
        if (def.variableLength) return length >= def.recordLength && length <= def.maxRecordLength;
        return length == def.recordLength;
    }

    int BindKeys(sqlite3_stmt* s, int first, const std::string& record, int64_t pos) {
        for (std::size_t i = 0; i < def.indexes.size(); ++i) {
            const std::string key = StoredKey(def.indexes[i], record, pos);
            sqlite3_bind_blob(s, first + static_cast<int>(i), key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
        }
        return kOk;
    }

    int InsertAt(int64_t pos, const std::string& record) {
        sqlite3_stmt* s = insert.get();
        ResetGuard guard{s};
        sqlite3_bind_int64(s, 1, pos);
        sqlite3_bind_blob(s, 2, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
        BindKeys(s, 3, record, pos);
        return MapError(sqlite3_step(s), db);
    }
};

namespace {

// Opens a data file and sets it up; the schema is made when create is set.
int OpenDatabase(IsamEngine::FileSet* set, bool create) {
    const fs::path data = DataFilePath(set->def);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(data.c_str(), &set->db, flags, nullptr) != SQLITE_OK) return kFileDamaged;
    sqlite3_extended_result_codes(set->db, 0);
    sqlite3_busy_timeout(set->db, 2000);
    // One program owns the store; WAL keeps a killed process from harming it.
    if (Exec(set->db, "PRAGMA locking_mode=EXCLUSIVE") != kOk) return kIoError;
    Statement mode(set->db, "PRAGMA journal_mode=WAL");
    if (!mode) return MapError(sqlite3_errcode(set->db)) == kIoError ? kIoError : kFileDamaged;
    const int rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) return MapError(rc);
    if (Exec(set->db, set->def.fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL") != kOk)
        return kIoError;
    return kOk;
}

int CreateSchema(IsamEngine::FileSet* set) {
    std::string cols;
    for (std::size_t i = 0; i < set->def.indexes.size(); ++i) cols += "," + set->Column(i) + " BLOB NOT NULL";
    std::string sql = "BEGIN;CREATE TABLE rec(pos INTEGER PRIMARY KEY,data BLOB NOT NULL" + cols + ");";
    for (std::size_t i = 0; i < set->def.indexes.size(); ++i)
        sql +=
            "CREATE UNIQUE INDEX ix" + std::to_string(set->def.indexes[i].number) + " ON rec(" + set->Column(i) + ");";
    sql += "CREATE TABLE meta(name TEXT PRIMARY KEY,value TEXT);";
    sql += "INSERT INTO meta VALUES('layout','" + Signature(set->def) + "');COMMIT;";
    const int rc = Exec(set->db, sql.c_str());
    if (rc != kOk) Exec(set->db, "ROLLBACK");
    return rc;
}

// quick_check and the layout record: kOk, kFileDamaged or kIoError (busy).
int CheckDatabase(IsamEngine::FileSet* set) {
    Statement check(set->db, "PRAGMA quick_check");
    if (!check) {
        const int e = MapError(sqlite3_errcode(set->db));
        return e == kIoError ? kIoError : kFileDamaged;
    }
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return MapError(rc) == kIoError ? kIoError : kFileDamaged;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!text || std::strcmp(text, "ok") != 0) return kFileDamaged;
    Statement layout(set->db, "SELECT value FROM meta WHERE name='layout'");
    if (!layout || sqlite3_step(layout.get()) != SQLITE_ROW) return kFileDamaged;
    const auto* sig = reinterpret_cast<const char*>(sqlite3_column_text(layout.get(), 0));
    if (!sig || Signature(set->def) != sig) return kFileDamaged;
    return kOk;
}

// Every record that can still be read from a damaged file, by position.
void SalvageRecords(const fs::path& file, std::map<int64_t, std::string>* out) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    // From the front until the damage, then from the back until it again.
    for (const char* sql :
         {"SELECT pos,data FROM rec ORDER BY pos ASC", "SELECT pos,data FROM rec ORDER BY pos DESC"}) {
        Statement s(db, sql);
        if (!s) continue;
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            const int64_t pos = sqlite3_column_int64(s.get(), 0);
            if (out->count(pos)) break;
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s.get(), 1));
            const int n = sqlite3_column_bytes(s.get(), 1);
            (*out)[pos] = std::string(bytes ? bytes : "", static_cast<std::size_t>(n));
        }
    }
    sqlite3_close_v2(db);
}

}  // namespace

IsamEngine::IsamEngine() = default;
IsamEngine::~IsamEngine() { CloseAll(); }

IsamEngine::FileSet* IsamEngine::DataFile(int number) const {
    auto it = sets_.find(number);
    return it == sets_.end() ? nullptr : it->second.get();
}

IsamEngine::FileSet* IsamEngine::IndexFile(int number, int* position) const {
    for (const auto& [n, set] : sets_) {
        for (std::size_t i = 0; i < set->def.indexes.size(); ++i) {
            if (set->def.indexes[i].number == number) {
                *position = static_cast<int>(i);
                return set.get();
            }
        }
    }
    return nullptr;
}

const IndexDef* IsamEngine::Index(int index) const {
    int pos = 0;
    FileSet* set = IndexFile(index, &pos);
    return set ? &set->def.indexes[static_cast<std::size_t>(pos)] : nullptr;
}

bool IsamEngine::IsOpen(int dataFile) const { return DataFile(dataFile) != nullptr; }

int IsamEngine::Open(const FileDef& def) {
    if (DataFile(def.number)) return kOk;
    if (const int rc = PutFinishedRebuildInPlace(def); rc != kOk) return rc;
    if (!fs::exists(DataFilePath(def))) return kFileMissing;
    auto set = std::make_unique<FileSet>();
    set->def = def;
    int rc = OpenDatabase(set.get(), false);
    if (rc == kOk) rc = CheckDatabase(set.get());
    if (rc == kOk && !set->Prepare()) rc = kFileDamaged;
    if (rc != kOk) return rc;
    set->ReadNextPos();
    sets_[def.number] = std::move(set);
    return kOk;
}

int IsamEngine::Create(const FileDef& def, std::filesystem::path* keptAside) {
    Close(def.number);
    const fs::path data = DataFilePath(def);
    std::error_code ec;
    fs::create_directories(data.parent_path(), ec);
    if (fs::exists(data) && !KeepAside(data, keptAside)) return kFileExists;
    for (const char* ext : {"-wal", "-shm"}) fs::remove(data.string() + ext, ec);
    auto set = std::make_unique<FileSet>();
    set->def = def;
    int rc = OpenDatabase(set.get(), true);
    if (rc == kOk) rc = CreateSchema(set.get());
    if (rc == kOk && !set->Prepare()) rc = kIoError;
    if (rc != kOk) return rc;
    sets_[def.number] = std::move(set);
    return kOk;
}

int IsamEngine::Rebuild(const FileDef& def, RecoveryReport* report) {
    RecoveryReport local;
    RecoveryReport& r = report ? *report : local;
    r = RecoveryReport{};
    Close(def.number);
    const fs::path data = DataFilePath(def);
    if (const int rc = PutFinishedRebuildInPlace(def); rc != kOk) return rc;
    if (!fs::exists(data)) return kFileMissing;
    {
        // A readable file only has its keys computed again.
        auto set = std::make_unique<FileSet>();
        set->def = def;
        int rc = OpenDatabase(set.get(), false);
        if (rc == kOk) rc = CheckDatabase(set.get());
        if (rc == kIoError) return kIoError;  // busy or refused: not damage, leave the file alone
        if (rc == kOk) {
            std::string sql = "BEGIN;";
            for (const auto& ix : def.indexes) sql += "DROP INDEX IF EXISTS ix" + std::to_string(ix.number) + ";";
            rc = Exec(set->db, sql.c_str());
            bool ok = rc == kOk;
            if (ok) {
                std::vector<std::pair<int64_t, std::string>> rows;
                {
                    Statement all(set->db, "SELECT pos,data FROM rec");
                    while (all && sqlite3_step(all.get()) == SQLITE_ROW) {
                        const auto* b = static_cast<const char*>(sqlite3_column_blob(all.get(), 1));
                        rows.emplace_back(
                            sqlite3_column_int64(all.get(), 0),
                            std::string(b ? b : "", static_cast<std::size_t>(sqlite3_column_bytes(all.get(), 1))));
                    }
                }
                std::string sets;
                for (std::size_t i = 0; i < def.indexes.size(); ++i)
                    sets += std::string(i ? "," : "") + set->Column(i) + "=?";
                Statement upd(set->db, "UPDATE rec SET " + sets + " WHERE pos=?");
                for (const auto& [pos, rec] : rows) {
                    if (!ok || def.indexes.empty()) break;
                    ResetGuard guard{upd.get()};
                    if (!set->LengthFits(rec.size())) ok = false;
                    set->BindKeys(upd.get(), 1, rec, pos);
                    sqlite3_bind_int64(upd.get(), static_cast<int>(def.indexes.size()) + 1, pos);
                    if (sqlite3_step(upd.get()) != SQLITE_DONE) ok = false;
                }
                std::string make;
                for (std::size_t i = 0; ok && i < def.indexes.size(); ++i)
                    make += "CREATE UNIQUE INDEX ix" + std::to_string(def.indexes[i].number) + " ON rec(" +
                            set->Column(i) + ");";
                if (ok) ok = Exec(set->db, make.c_str()) == kOk;
                ok = ok && Exec(set->db, "COMMIT") == kOk;
                if (!ok) Exec(set->db, "ROLLBACK");
            }
            if (ok && set->Prepare()) {
                set->ReadNextPos();
                r.recovered = 0;
                sets_[def.number] = std::move(set);
                return kOk;
            }
        }
    }
    // Damaged: what can be read goes into a new file beside it, which takes
    // the data file's name only once it is whole. The damaged file is then
    // kept aside. A process killed on the way leaves either the damaged file
    // in place (the next start recovers again) or the whole new file under
    // its finished name (the next open puts it in place).
    std::map<int64_t, std::string> salvaged;
    SalvageRecords(data, &salvaged);
    FileDef building = def;
    building.path += ".rebuilding";
    const fs::path buildingFile = DataFilePath(building);
    RemoveWithSideFiles(buildingFile);
    int rc = Create(building);
    if (rc != kOk) return rc;
    FileSet* set = DataFile(def.number);
    Exec(set->db, "BEGIN");
    for (const auto& [pos, rec] : salvaged) {
        if (set->LengthFits(rec.size()) && set->InsertAt(pos, rec) == kOk) {
            ++r.recovered;
        } else {
            ++r.dropped;
        }
    }
    rc = Exec(set->db, "COMMIT");
    Close(def.number);
    if (rc != kOk || !NoSideFiles(buildingFile)) {
        RemoveWithSideFiles(buildingFile);
        return rc != kOk ? rc : kIoError;
    }
    std::error_code ec;
    const fs::path finished = FinishedRebuildPath(def);
    fs::rename(buildingFile, finished, ec);
    SyncFolder(data.parent_path());
    if (ec) return kIoError;
    fs::path aside;
    if (!KeepAside(data, &aside)) return kIoError;
    r.damaged = true;
    r.keptAside = aside;
    rc = PutFinishedRebuildInPlace(def);
    if (rc != kOk) return rc;
    return Open(def);
}

int IsamEngine::Close(int dataFile) {
    auto it = sets_.find(dataFile);
    if (it == sets_.end()) return kFileNotOpen;
    if (it->second->inBatch) Exec(it->second->db, "COMMIT");
    sets_.erase(it);
    return kOk;
}

void IsamEngine::CloseAll() {
    while (!sets_.empty()) Close(sets_.begin()->first);
}

int IsamEngine::Add(int dataFile, const void* record, std::size_t length) {
    ++writes_[dataFile];
    FileSet* set = DataFile(dataFile);
    if (!set) return kFileNotOpen;
    if (!set->LengthFits(length)) return kBadRecordLength;
    const std::string rec(static_cast<const char*>(record), length);
    const int64_t pos = set->nextPos;
    const int rc = set->InsertAt(pos, rec);
    if (rc != kOk) return rc;
    ++set->nextPos;
    set->currentPos = pos;
    set->currentData = rec;
    set->currentDeleted = false;
    return kOk;
}

int IsamEngine::Rewrite(int dataFile, const void* record, std::size_t length) {
    ++writes_[dataFile];
    FileSet* set = DataFile(dataFile);
    if (!set) return kFileNotOpen;
    if (!set->currentPos || set->currentDeleted) return kNoCurrentRecord;
    if (!set->LengthFits(length)) return kBadRecordLength;
    const std::string rec(static_cast<const char*>(record), length);
    sqlite3_stmt* s = set->update.get();
    ResetGuard guard{s};
    sqlite3_bind_blob(s, 1, rec.data(), static_cast<int>(rec.size()), SQLITE_TRANSIENT);
    set->BindKeys(s, 2, rec, set->currentPos);
    sqlite3_bind_int64(s, static_cast<int>(set->def.indexes.size()) + 2, set->currentPos);
    const int rc = MapError(sqlite3_step(s), set->db);
    if (rc != kOk) return rc;
    if (sqlite3_changes(set->db) == 0) return kNoCurrentRecord;
    set->currentData = rec;
    return kOk;
}

int IsamEngine::Delete(int dataFile) {
    ++writes_[dataFile];
    FileSet* set = DataFile(dataFile);
    if (!set) return kFileNotOpen;
    if (!set->currentPos || set->currentDeleted) return kNoCurrentRecord;
    sqlite3_stmt* s = set->remove.get();
    ResetGuard guard{s};
    sqlite3_bind_int64(s, 1, set->currentPos);
    const int rc = MapError(sqlite3_step(s), set->db);
    if (rc != kOk) return rc;
    // The deleted record's keys stay the place that next and previous walk from.
    set->currentDeleted = true;
    return kOk;
}

namespace {

int TakeRow(IsamEngine::FileSet* set, sqlite3_stmt* s, void* buffer, std::size_t capacity, bool setCurrent) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return kKeyNotFound;
    if (rc != SQLITE_ROW) return MapError(rc);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 1));
    const std::size_t n = static_cast<std::size_t>(sqlite3_column_bytes(s, 1));
    if (buffer && capacity) std::memcpy(buffer, bytes, std::min(n, capacity));
    if (setCurrent) {
        set->currentPos = sqlite3_column_int64(s, 0);
        set->currentData.assign(bytes ? bytes : "", n);
        set->currentDeleted = false;
    }
    return kOk;
}

}  // namespace

int IsamEngine::Seek(int index, const std::string& key, int op, void* buffer, std::size_t capacity) {
    int position = 0;
    FileSet* set = IndexFile(index, &position);
    if (!set) return kFileNotOpen;
    const IndexDef& def = set->def.indexes[static_cast<std::size_t>(position)];
    auto& st = set->seeks[static_cast<std::size_t>(position)];
    std::size_t prefix = 0;
    const bool high = op == kSeekGt || op == kSeekLte;
    const std::string search = SearchKey(def, key, high, &prefix);
    sqlite3_stmt* s = nullptr;
    switch (op) {
        case kSeekGte:
        case kSeekEqual: s = st.gte.get(); break;
        case kSeekGt: s = st.gt.get(); break;
        case kSeekLte: s = st.lte.get(); break;
        default: s = st.lt.get(); break;
    }
    ResetGuard guard{s};
    sqlite3_bind_blob(s, 1, search.data(), static_cast<int>(search.size()), SQLITE_TRANSIENT);
    if (op != kSeekEqual) return TakeRow(set, s, buffer, capacity, true);
    // Equal: the found record's key must match the given segments.
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return kKeyNotFound;
    if (rc != SQLITE_ROW) return MapError(rc);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 1));
    const std::string rec(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    const int64_t pos = sqlite3_column_int64(s, 0);
    if (StoredKey(def, rec, pos).compare(0, prefix, search, 0, prefix) != 0) return kKeyNotFound;
    if (buffer && capacity) std::memcpy(buffer, rec.data(), std::min(rec.size(), capacity));
    set->currentPos = pos;
    set->currentData = rec;
    set->currentDeleted = false;
    return kOk;
}

int IsamEngine::End(int index, bool last, void* buffer, std::size_t capacity) {
    int position = 0;
    FileSet* set = IndexFile(index, &position);
    if (!set) return kFileNotOpen;
    auto& st = set->seeks[static_cast<std::size_t>(position)];
    sqlite3_stmt* s = last ? st.last.get() : st.first.get();
    ResetGuard guard{s};
    return TakeRow(set, s, buffer, capacity, true);
}

int IsamEngine::Step(int index, bool back, void* buffer, std::size_t capacity) {
    int position = 0;
    FileSet* set = IndexFile(index, &position);
    if (!set) return kFileNotOpen;
    if (!set->currentPos) return kNoCurrentRecord;
    const std::string key =
        StoredKey(set->def.indexes[static_cast<std::size_t>(position)], set->currentData, set->currentPos);
    auto& st = set->seeks[static_cast<std::size_t>(position)];
    sqlite3_stmt* s = back ? st.lt.get() : st.gt.get();
    ResetGuard guard{s};
    sqlite3_bind_blob(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return TakeRow(set, s, buffer, capacity, true);
}

int IsamEngine::First(int index, void* buffer, std::size_t capacity) { return End(index, false, buffer, capacity); }
int IsamEngine::Last(int index, void* buffer, std::size_t capacity) { return End(index, true, buffer, capacity); }
int IsamEngine::Next(int index, void* buffer, std::size_t capacity) { return Step(index, false, buffer, capacity); }
int IsamEngine::Previous(int index, void* buffer, std::size_t capacity) { return Step(index, true, buffer, capacity); }

int IsamEngine::Equal(int index, const std::string& key, void* buffer, std::size_t capacity) {
    return Seek(index, key, kSeekEqual, buffer, capacity);
}
int IsamEngine::GreaterOrEqual(int index, const std::string& key, void* buffer, std::size_t capacity) {
    return Seek(index, key, kSeekGte, buffer, capacity);
}
int IsamEngine::Greater(int index, const std::string& key, void* buffer, std::size_t capacity) {
    return Seek(index, key, kSeekGt, buffer, capacity);
}
int IsamEngine::LessOrEqual(int index, const std::string& key, void* buffer, std::size_t capacity) {
    return Seek(index, key, kSeekLte, buffer, capacity);
}
int IsamEngine::Less(int index, const std::string& key, void* buffer, std::size_t capacity) {
    return Seek(index, key, kSeekLt, buffer, capacity);
}

bool IsamEngine::KeyExists(int index, const std::string& key) {
    int position = 0;
    FileSet* set = IndexFile(index, &position);
    if (!set) return false;
    // The test leaves the current record where it was.
    const int64_t pos = set->currentPos;
    const bool deleted = set->currentDeleted;
    const std::string data = set->currentData;
    const bool found = Seek(index, key, kSeekEqual, nullptr, 0) == kOk;
    set->currentPos = pos;
    set->currentDeleted = deleted;
    set->currentData = data;
    return found;
}

int IsamEngine::ReadBatch(int index, const std::string& from, std::size_t prefixLength, int max,
                          const std::function<void(const char*, std::size_t)>& f) {
    int position = 0;
    FileSet* set = IndexFile(index, &position);
    if (!set) return kFileNotOpen;
    const IndexDef& def = set->def.indexes[static_cast<std::size_t>(position)];
    std::size_t prefix = 0;
    const std::string low = SearchKey(def, from, false, &prefix);
    const std::string high = SearchKey(def, from.substr(0, std::min(prefixLength, from.size())), true, &prefix);
    sqlite3_stmt* s = set->seeks[static_cast<std::size_t>(position)].batch.get();
    ResetGuard guard{s};
    sqlite3_bind_blob(s, 1, low.data(), static_cast<int>(low.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 2, high.data(), static_cast<int>(high.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 3, max);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 1));
        f(bytes, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    }
    return rc == SQLITE_DONE ? kOk : MapError(rc);
}

int IsamEngine::ReadCurrent(int dataFile, void* buffer, std::size_t capacity) {
    FileSet* set = DataFile(dataFile);
    if (!set) return kFileNotOpen;
    if (!set->currentPos || set->currentDeleted) return kNoCurrentRecord;
    sqlite3_stmt* s = set->byPos.get();
    ResetGuard guard{s};
    sqlite3_bind_int64(s, 1, set->currentPos);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return kNoCurrentRecord;
    if (rc != SQLITE_ROW) return MapError(rc);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 0));
    const std::size_t n = static_cast<std::size_t>(sqlite3_column_bytes(s, 0));
    set->currentData.assign(bytes ? bytes : "", n);
    if (buffer && capacity) std::memcpy(buffer, bytes, std::min(n, capacity));
    return kOk;
}

int IsamEngine::CurrentLength(int dataFile, std::size_t* length) {
    FileSet* set = DataFile(dataFile);
    if (!set) return kFileNotOpen;
    if (!set->currentPos || set->currentDeleted) return kNoCurrentRecord;
    *length = set->currentData.size();
    return kOk;
}

int IsamEngine::Count(int dataFile, uint64_t* count) {
    FileSet* set = DataFile(dataFile);
    if (!set) return kFileNotOpen;
    sqlite3_stmt* s = set->count.get();
    ResetGuard guard{s};
    if (sqlite3_step(s) != SQLITE_ROW) return kIoError;
    *count = static_cast<uint64_t>(sqlite3_column_int64(s, 0));
    return kOk;
}

int IsamEngine::BeginBatch(int dataFile) {
    FileSet* set = DataFile(dataFile);
    if (!set) return kFileNotOpen;
    if (set->inBatch) return kOk;
    const int rc = Exec(set->db, "BEGIN IMMEDIATE");
    if (rc == kOk) set->inBatch = true;
    return rc;
}

int IsamEngine::CommitBatch(int dataFile) {
    FileSet* set = DataFile(dataFile);
    if (!set) return kFileNotOpen;
    if (!set->inBatch) return kOk;
    set->inBatch = false;
    const int rc = Exec(set->db, "COMMIT");
    if (rc != kOk && !sqlite3_get_autocommit(set->db)) {
        // Still open: the next writes must not join a transaction that cannot end.
        Exec(set->db, "ROLLBACK");
        set->ReadNextPos();
        set->currentPos = 0;
        set->currentDeleted = false;
    }
    return rc;
}

int IsamEngine::RollbackBatch(int dataFile) {
    ++writes_[dataFile];
    FileSet* set = DataFile(dataFile);
    if (!set) return kFileNotOpen;
    if (!set->inBatch) return kOk;
    set->inBatch = false;
    const int rc = Exec(set->db, "ROLLBACK");
    set->ReadNextPos();
    set->currentPos = 0;
    set->currentDeleted = false;
    return rc;
}

bool IsamEngine::InBatch(int dataFile) const {
    const FileSet* set = DataFile(dataFile);
    return set && set->inBatch;
}

// A batch inside another one leaves the commit to the outer batch.
Batch::Batch(IsamEngine& engine, int dataFile)
    : engine_(engine), dataFile_(dataFile), open_(!engine.InBatch(dataFile) && engine.BeginBatch(dataFile) == kOk) {}

Batch::~Batch() {
    if (open_) engine_.CommitBatch(dataFile_);
}

int Batch::Commit() {
    if (!open_) return kOk;
    open_ = false;
    return engine_.CommitBatch(dataFile_);
}

void Batch::Rollback() {
    if (!open_) return;
    open_ = false;
    engine_.RollbackBatch(dataFile_);
}

}  // namespace isam
