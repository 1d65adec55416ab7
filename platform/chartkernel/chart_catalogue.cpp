#include "platform/chartkernel/chart_catalogue.h"

#include <algorithm>

#include <sqlite3.h>

#include "platform/chartkernel/database_objects.h"

namespace chartkernel {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS datasets ("
    " id BLOB PRIMARY KEY,"
    " cell_name TEXT NOT NULL UNIQUE,"
    " header BLOB NOT NULL,"
    " compilation_scale INTEGER NOT NULL,"
    " usage_band INTEGER NOT NULL,"
    " edition INTEGER NOT NULL,"
    " update_number INTEGER NOT NULL,"
    " issue_date INTEGER NOT NULL,"
    " update_date INTEGER NOT NULL,"
    " producer INTEGER NOT NULL,"
    " west INTEGER NOT NULL, south INTEGER NOT NULL, east INTEGER NOT NULL, north INTEGER NOT NULL,"
    " object_count INTEGER NOT NULL,"
    " status INTEGER NOT NULL,"
    " store_file TEXT NOT NULL,"
    " store_size INTEGER NOT NULL,"
    " source TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "INSERT OR IGNORE INTO meta (key, value) VALUES ('schema', '1');";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string SqlError(sqlite3* db, const char* what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no catalogue");
}

// A statement on one cell's stored form, its id bound as ?1; false (and
// the error) when it could not be prepared.
bool BindCellId(sqlite3* db, sqlite3_stmt* st, const GUID& guid, std::string* error) {
    if (!st) {
        if (error) *error = SqlError(db, "catalogue");
        return false;
    }
    uint8_t id[16];
    GuidToBytes(guid, id);
    sqlite3_bind_blob(st, 1, id, 16, SQLITE_TRANSIENT);
    return true;
}

}  // namespace

ChartCatalogue::~ChartCatalogue() { Close(); }

void ChartCatalogue::Close() {
    // Back to a plain journal once no other connection writes: a closed
    // catalogue reads from read-only media without a log beside it. While
    // another connection holds the log the switch is refused; its own close
    // makes it.
    if (db_ && writeAhead_) {
        sqlite3_busy_timeout(db_, 0);  // refused at once, never waited for
        sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt** st : {&put_, &begin_, &commit_, &formPut_, &formDelete_, &formRead_, &dataVersion_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    formsTable_ = false;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    writeAhead_ = false;
}

HRESULT ChartCatalogue::Exec(const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error) *error = std::string("catalogue: ") + (msg ? msg : "error");
        sqlite3_free(msg);
        return KERNEL_E_CORRUPT;
    }
    return S_OK;
}

sqlite3_stmt* ChartCatalogue::Kept(sqlite3_stmt** slot, const char* sql) {
    if (!*slot && sqlite3_prepare_v2(db_, sql, -1, slot, nullptr) != SQLITE_OK) {
        sqlite3_finalize(*slot);
        *slot = nullptr;
    }
    return *slot;
}

HRESULT ChartCatalogue::Run(sqlite3_stmt** slot, const char* sql, std::string* error) {
    sqlite3_stmt* st = Kept(slot, sql);
    const int rc = st ? sqlite3_step(st) : SQLITE_ERROR;
    if (rc != SQLITE_DONE && error) *error = SqlError(db_, "catalogue");
    if (st) sqlite3_reset(st);
    return rc == SQLITE_DONE ? S_OK : KERNEL_E_CORRUPT;
}

// Undoes the open transaction; a table of forms made in it is gone again.
void ChartCatalogue::Rollback() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    formsTable_ = false;
}

HRESULT ChartCatalogue::Open(const std::string& file, bool create, std::string* error) {
    Close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        if (error) *error = SqlError(db_, ("cannot open catalogue " + file).c_str());
        Close();
        return create ? KERNEL_E_IO : KERNEL_E_NOTFOUND;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A write-ahead log: each commit waits for the disk once (a rollback
    // journal waits four times), and a commit that has returned survives a
    // power loss, so a cell the import called installed stays installed.
    if (flags & SQLITE_OPEN_READWRITE) {
        writeAhead_ = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    HRESULT hr = Exec(kSchema, error);
    if (SUCCEEDED(hr)) hr = AddStationColumn(error);
    if (FAILED(hr)) {
        Close();
        return hr;
    }
    return S_OK;
}

HRESULT ChartCatalogue::OpenForReading(const std::string& file, std::string* error) {
    Close();
    // One thread at a time uses it (the caller sees to that): no mutex of SQLite's.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        if (error) *error = SqlError(db_, ("cannot open catalogue " + file).c_str());
        Close();
        return KERNEL_E_NOTFOUND;
    }
    sqlite3_busy_timeout(db_, 2000);
    return S_OK;
}

int64_t ChartCatalogue::DataVersion() {
    sqlite3_stmt* st = db_ ? Kept(&dataVersion_, "PRAGMA data_version") : nullptr;
    if (!st) return -1;
    const int64_t version = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_reset(st);
    return version;
}

// Catalogues written before stations were counted get the column with 0;
// a new import of such a cell counts them.
HRESULT ChartCatalogue::AddStationColumn(std::string* error) {
    Statement st(db_, "SELECT 1 FROM pragma_table_info('datasets') WHERE name = 'tide_stations'");
    if (!st) {
        if (error) *error = SqlError(db_, "catalogue");
        return KERNEL_E_CORRUPT;
    }
    if (sqlite3_step(st.get()) == SQLITE_ROW) return S_OK;
    return Exec("ALTER TABLE datasets ADD COLUMN tide_stations INTEGER NOT NULL DEFAULT 0", error);
}

HRESULT ChartCatalogue::LoadAll(std::vector<CatalogueEntry>* out, std::string* error) {
    if (!db_) return KERNEL_E_NOTOPEN;
    Statement st(db_,
                 "SELECT header, status, store_file, store_size, source, usage_band, compilation_scale, "
                 "west, south, east, north, object_count, tide_stations FROM datasets ORDER BY cell_name");
    if (!st) {
        if (error) *error = SqlError(db_, "catalogue");
        return KERNEL_E_CORRUPT;
    }
    std::vector<CatalogueEntry> entries;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        CatalogueEntry e;
        const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(st.get(), 0));
        int n = sqlite3_column_bytes(st.get(), 0);
        std::vector<uint8_t> header(blob, blob + (blob ? n : 0));
        if (!ParseHeaderBlock(header, &e.info)) continue;  // a damaged row is left out, the rest stays usable
        e.info.status = sqlite3_column_int(st.get(), 1);
        const unsigned char* text = sqlite3_column_text(st.get(), 2);
        e.storeFile = text ? reinterpret_cast<const char*>(text) : "";
        e.storeSize = static_cast<uint64_t>(sqlite3_column_int64(st.get(), 3));
        text = sqlite3_column_text(st.get(), 4);
        e.source = text ? reinterpret_cast<const char*>(text) : "";
        e.info.tideStations = static_cast<uint32_t>(std::max(0, sqlite3_column_int(st.get(), 12)));
        entries.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
        if (error) *error = SqlError(db_, "catalogue");
        return KERNEL_E_CORRUPT;
    }
    *out = std::move(entries);
    return S_OK;
}

HRESULT ChartCatalogue::RowFiles(std::vector<std::string>* cellNames, std::vector<std::string>* storeFiles,
                                 std::string* error) {
    if (!db_) return KERNEL_E_NOTOPEN;
    Statement st(db_, "SELECT cell_name, store_file FROM datasets");
    if (!st) {
        if (error) *error = SqlError(db_, "catalogue");
        return KERNEL_E_CORRUPT;
    }
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        for (int column : {0, 1}) {
            const unsigned char* text = sqlite3_column_text(st.get(), column);
            (column == 0 ? cellNames : storeFiles)->push_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    if (rc != SQLITE_DONE) {
        if (error) *error = SqlError(db_, "catalogue");
        return KERNEL_E_CORRUPT;
    }
    return S_OK;
}

HRESULT ChartCatalogue::Put(const CatalogueEntry& e, const uint8_t* form, size_t formSize, std::string* error) {
    if (!db_) return KERNEL_E_NOTOPEN;
    if (FAILED(Run(&begin_, "BEGIN IMMEDIATE", error))) return KERNEL_E_IO;
    HRESULT hr = PutRow(e, error);
    if (SUCCEEDED(hr)) hr = PutForm(e.info.id, form, formSize, error);
    if (SUCCEEDED(hr) && FAILED(Run(&commit_, "COMMIT", error))) hr = KERNEL_E_IO;
    if (FAILED(hr)) Rollback();
    return hr;
}

// A small cell's stored form, written in the commit of its row; without a
// form, the cell's last form goes (its form is a file of its own). The table
// is made by the first such write, so that opening a catalogue made before
// it (on read-only media too) changes nothing.
HRESULT ChartCatalogue::PutForm(const GUID& guid, const uint8_t* form, size_t formSize, std::string* error) {
    if (!formsTable_) {
        if (form) {
            if (HRESULT hr =
                    Exec("CREATE TABLE IF NOT EXISTS cell_forms (id BLOB PRIMARY KEY, form BLOB NOT NULL)", error);
                FAILED(hr))
                return hr;
        } else {
            Statement table(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'cell_forms'");
            if (table && sqlite3_step(table.get()) != SQLITE_ROW) return S_OK;  // no form was ever kept here
        }
        formsTable_ = true;
    }
    // Changed in place, as the cell's row is.
    sqlite3_stmt* st = form ? Kept(&formPut_,
                                   "INSERT INTO cell_forms (id, form) VALUES (?1, ?2) "
                                   "ON CONFLICT (id) DO UPDATE SET form = excluded.form")
                            : Kept(&formDelete_, "DELETE FROM cell_forms WHERE id = ?1");
    if (!BindCellId(db_, st, guid, error)) return KERNEL_E_CORRUPT;
    if (form) sqlite3_bind_blob64(st, 2, form, formSize, SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
        if (error) *error = SqlError(db_, "catalogue write");
        return KERNEL_E_IO;
    }
    return S_OK;
}

HRESULT ChartCatalogue::ReadForm(const GUID& guid, std::vector<uint8_t>* out, std::string* error) {
    if (!db_) return KERNEL_E_NOTOPEN;
    sqlite3_stmt* st = Kept(&formRead_, "SELECT form FROM cell_forms WHERE id = ?1");
    if (!BindCellId(db_, st, guid, error)) return KERNEL_E_CORRUPT;
    // Reset whatever the outcome: a statement left stepping holds its read
    // of the file open.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{st};
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) {
        if (error) *error = "stored cell missing from the catalogue";
        return KERNEL_E_NOTFOUND;
    }
    if (rc != SQLITE_ROW) {
        if (error) *error = SqlError(db_, "catalogue");
        return KERNEL_E_IO;
    }
    const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(st, 0));
    out->assign(blob, blob + (blob ? sqlite3_column_bytes(st, 0) : 0));
    return S_OK;
}

HRESULT ChartCatalogue::PutRow(const CatalogueEntry& e, std::string* error) {
    // A cell's row that is there is changed in place: a row replaced takes
    // a new row number, and the commit then writes the pages of both its
    // indexes as well (the id is the cell's name, so the two never part).
    if (!put_ &&
        sqlite3_prepare_v2(db_,
                           "INSERT INTO datasets (id, cell_name, header, compilation_scale, usage_band, "
                           "edition, update_number, issue_date, update_date, producer, west, south, east, north, "
                           "object_count, status, store_file, store_size, source, tide_stations) VALUES (?1, ?2, ?3, "
                           "?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20) "
                           "ON CONFLICT (id) DO UPDATE SET cell_name = excluded.cell_name, header = excluded.header, "
                           "compilation_scale = excluded.compilation_scale, usage_band = excluded.usage_band, "
                           "edition = excluded.edition, update_number = excluded.update_number, "
                           "issue_date = excluded.issue_date, update_date = excluded.update_date, "
                           "producer = excluded.producer, west = excluded.west, south = excluded.south, "
                           "east = excluded.east, north = excluded.north, object_count = excluded.object_count, "
                           "status = excluded.status, store_file = excluded.store_file, "
                           "store_size = excluded.store_size, source = excluded.source, "
                           "tide_stations = excluded.tide_stations",
                           -1, &put_, nullptr) != SQLITE_OK) {
        if (error) *error = SqlError(db_, "catalogue");
        sqlite3_finalize(put_);
        put_ = nullptr;
        return KERNEL_E_CORRUPT;
    }
    uint8_t id[16];
    GuidToBytes(e.info.id, id);
    std::vector<uint8_t> header = BuildHeaderBlock(e.info);
    sqlite3_stmt* s = put_;
    // Ready for the next row whatever this one's outcome.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{s};
    sqlite3_bind_blob(s, 1, id, 16, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, e.info.cellName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 3, header.data(), static_cast<int>(header.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 4, e.info.compilationScale);
    sqlite3_bind_int(s, 5, e.info.usageBand);
    sqlite3_bind_int(s, 6, e.info.edition);
    sqlite3_bind_int(s, 7, e.info.update);
    sqlite3_bind_int(s, 8, e.info.issueDate);
    sqlite3_bind_int(s, 9, e.info.updateDate);
    sqlite3_bind_int(s, 10, e.info.producer);
    sqlite3_bind_int(s, 11, e.info.cover.west);
    sqlite3_bind_int(s, 12, e.info.cover.south);
    sqlite3_bind_int(s, 13, e.info.cover.east);
    sqlite3_bind_int(s, 14, e.info.cover.north);
    sqlite3_bind_int64(s, 15, e.info.objectCount);
    sqlite3_bind_int(s, 16, e.info.status);
    sqlite3_bind_text(s, 17, e.storeFile.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 18, static_cast<sqlite3_int64>(e.storeSize));
    sqlite3_bind_text(s, 19, e.source.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 20, e.info.tideStations);
    if (sqlite3_step(s) != SQLITE_DONE) {
        if (error) *error = SqlError(db_, "catalogue write");
        return KERNEL_E_IO;
    }
    return S_OK;
}

HRESULT ChartCatalogue::Remove(const GUID& guid, std::string* error) {
    if (!db_) return KERNEL_E_NOTOPEN;
    if (FAILED(Run(&begin_, "BEGIN IMMEDIATE", error))) return KERNEL_E_IO;
    Statement st(db_, "DELETE FROM datasets WHERE id = ?1");
    uint8_t id[16];
    GuidToBytes(guid, id);
    sqlite3_bind_blob(st.get(), 1, id, 16, SQLITE_TRANSIENT);
    HRESULT hr = S_OK;
    if (sqlite3_step(st.get()) != SQLITE_DONE) {
        if (error) *error = SqlError(db_, "catalogue delete");
        hr = KERNEL_E_IO;
    } else if (sqlite3_changes(db_) == 0) {
        hr = KERNEL_E_NOTFOUND;
    }
    if (hr == S_OK) hr = PutForm(guid, nullptr, 0, error);
    if (hr == S_OK && FAILED(Run(&commit_, "COMMIT", error))) hr = KERNEL_E_IO;
    if (hr != S_OK) Rollback();
    return hr;
}

HRESULT ChartCatalogue::SetStatus(const GUID& guid, int32_t status, std::string* error) {
    if (!db_) return KERNEL_E_NOTOPEN;
    Statement st(db_, "UPDATE datasets SET status = ?2 WHERE id = ?1");
    uint8_t id[16];
    GuidToBytes(guid, id);
    sqlite3_bind_blob(st.get(), 1, id, 16, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.get(), 2, status);
    if (sqlite3_step(st.get()) != SQLITE_DONE) {
        if (error) *error = SqlError(db_, "catalogue update");
        return KERNEL_E_IO;
    }
    return S_OK;
}

HRESULT ReadDatabaseCatalogue(const std::filesystem::path& chartArea, const std::string& name,
                              std::vector<CatalogueEntry>* out, std::string* error) {
    // A name from a file never leads out of the chart area.
    if (!IsValidDatabaseName(name)) {
        if (error) *error = "no chart database is named '" + name + "'";
        return KERNEL_E_NOTFOUND;
    }
    const std::filesystem::path file = chartArea / name / "catalogue.db";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = "no chart database '" + name + "' in " + chartArea.string();
        return KERNEL_E_NOTFOUND;
    }
    ChartCatalogue catalogue;
    HRESULT hr = catalogue.Open(file.string(), false, error);
    if (SUCCEEDED(hr)) hr = catalogue.LoadAll(out, error);
    return hr;
}

}  // namespace chartkernel
