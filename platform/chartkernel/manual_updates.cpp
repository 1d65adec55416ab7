#include "platform/chartkernel/manual_updates.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <random>

#include "platform/chartkernel/cell_store.h"

namespace chartkernel {

namespace {

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS manual_updates ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " update_key BLOB NOT NULL UNIQUE,"
    " cell_id BLOB NOT NULL,"
    " object_key BLOB NOT NULL,"
    " operation INTEGER NOT NULL,"
    " status INTEGER NOT NULL,"
    " class_code INTEGER NOT NULL,"
    " parent_key BLOB,"
    " object BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS manual_updates_cell ON manual_updates(cell_id);";

bool HasUpdatesTable(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    bool found = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='manual_updates'", -1,
                                    &st, nullptr) == SQLITE_OK &&
                 sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

// One connection for one operation; closed with the object.
class Connection {
public:
    // Reading opens the file read-only and finds no table when nothing was
    // ever written: a database on read-only media, or one without manual
    // updates, is read without being changed.
    Connection(const std::string& file, std::string* error, bool write = true) {
        if (sqlite3_open_v2(file.c_str(), &db_, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            if (error) *error = "cannot open the chart catalogue " + file;
            Close();
            return;
        }
        sqlite3_busy_timeout(db_, 5000);
        if (!write) return;
        if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (error) *error = std::string("cannot prepare the manual updates: ") + sqlite3_errmsg(db_);
            Close();
        }
    }
    ~Connection() { Close(); }
    sqlite3* Get() const { return db_; }
    bool HasTable() const { return HasUpdatesTable(db_); }
    HRESULT Exec(const char* sql, std::string* error) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return S_OK;
        if (error) *error = sqlite3_errmsg(db_);
        return E_FAIL;
    }

private:
    void Close() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Statement() { sqlite3_finalize(st_); }
    bool Ok() const { return st_ != nullptr; }
    void Bind(int i, const GUID& g) {
        uint8_t b[16];
        GuidToBytes(g, b);
        sqlite3_bind_blob(st_, i, b, 16, SQLITE_TRANSIENT);
    }
    void Bind(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }
    void Bind(int i, const std::vector<uint8_t>& v) {
        sqlite3_bind_blob(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(st_); }
    GUID Guid(int i) const {
        GUID g;
        if (sqlite3_column_bytes(st_, i) == 16)
            g = GuidFromBytes(static_cast<const uint8_t*>(sqlite3_column_blob(st_, i)));
        return g;
    }
    int64_t Int(int i) const { return sqlite3_column_int64(st_, i); }
    const uint8_t* Blob(int i, size_t* size) const {
        *size = static_cast<size_t>(sqlite3_column_bytes(st_, i));
        return static_cast<const uint8_t*>(sqlite3_column_blob(st_, i));
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// The object kept as a one-feature cell in the stored form.
std::vector<uint8_t> EncodeObject(const Feature& f) {
    CellData cell;
    cell.features.push_back(f);
    return EncodeCell(cell);
}

bool DecodeObject(const uint8_t* data, size_t size, Feature* out) {
    CellData cell;
    std::string error;
    if (FAILED(DecodeCell(data, size, &cell, &error)) || cell.features.size() != 1) return false;
    *out = std::move(cell.features.front());
    return true;
}

}  // namespace

GUID CellIdOfKey(const GUID& key) {
    uint8_t b[16], id[16] = {};
    GuidToBytes(key, b);
    std::memcpy(id, b + 8, 8);
    return GuidFromBytes(id);
}

GUID NewKeyInCell(const GUID& cellId) {
    static std::atomic<uint32_t> counter{0};
    static const uint32_t seed = static_cast<uint32_t>(std::random_device{}());
    uint8_t b[16], id[16];
    GuidToBytes(cellId, id);
    uint32_t n = counter.fetch_add(1) + 1;
    uint32_t t = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Marked 0xFE in the first byte so that keys of the mariner's updates
    // never meet the keys the import gives to a cell's own features.
    b[0] = 0xFE;
    b[1] = static_cast<uint8_t>(seed);
    b[2] = static_cast<uint8_t>(seed >> 8);
    b[3] = static_cast<uint8_t>(t);
    std::memcpy(b + 4, &n, 4);
    std::memcpy(b + 8, id, 8);
    return GuidFromBytes(b);
}

HRESULT ManualUpdateStore::Commit(const std::vector<ManualUpdateRecord>& records, std::string* error) const {
    Connection c(file_, error);
    if (!c.Get()) return E_FAIL;
    if (FAILED(c.Exec("BEGIN IMMEDIATE", error))) return E_FAIL;
    {
        for (const ManualUpdateRecord& r : records) {
            Statement one(c.Get(),
                          "INSERT INTO manual_updates(update_key, cell_id, object_key, operation, status, class_code,"
                          " parent_key, object) VALUES(?,?,?,?,?,?,?,?)");
            one.Bind(1, r.updateKey);
            one.Bind(2, r.cellId);
            one.Bind(3, r.objectKey);
            one.Bind(4, r.operation);
            one.Bind(5, static_cast<int64_t>(r.status));
            one.Bind(6, r.classCode);
            one.Bind(7, r.parentUpdateKey);
            one.Bind(8, EncodeObject(r.object));
            if (one.Step() != SQLITE_DONE) {
                if (error) *error = std::string("cannot write the update: ") + sqlite3_errmsg(c.Get());
                c.Exec("ROLLBACK", nullptr);
                return E_FAIL;
            }
        }
    }
    if (FAILED(c.Exec("COMMIT", error))) {
        c.Exec("ROLLBACK", nullptr);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ManualUpdateStore::List(const GUID* cellId, std::vector<ManualUpdateRecord>* out, std::string* error) const {
    if (!out) return E_POINTER;
    out->clear();
    Connection c(file_, error, false);
    if (!c.Get()) return E_FAIL;
    return ListManualUpdates(c.Get(), cellId, out, error);
}

HRESULT ListManualUpdates(sqlite3* connection, const GUID* cellId, std::vector<ManualUpdateRecord>* out,
                          std::string* error) {
    if (!out) return E_POINTER;
    out->clear();
    if (!connection) return E_FAIL;
    if (!HasUpdatesTable(connection)) return S_OK;
    Statement st(connection, cellId ? "SELECT update_key, cell_id, object_key, operation, status, class_code, parent_key,"
                                      " object FROM manual_updates WHERE cell_id = ? ORDER BY seq"
                                    : "SELECT update_key, cell_id, object_key, operation, status, class_code, parent_key,"
                                      " object FROM manual_updates ORDER BY seq");
    if (!st.Ok()) return E_FAIL;
    if (cellId) st.Bind(1, *cellId);
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        ManualUpdateRecord r;
        r.updateKey = st.Guid(0);
        r.cellId = st.Guid(1);
        r.objectKey = st.Guid(2);
        r.operation = static_cast<int32_t>(st.Int(3));
        r.status = static_cast<uint32_t>(st.Int(4));
        r.classCode = static_cast<int32_t>(st.Int(5));
        r.parentUpdateKey = st.Guid(6);
        size_t size = 0;
        const uint8_t* blob = st.Blob(7, &size);
        if (!DecodeObject(blob, size, &r.object)) continue;  // a damaged row is left out, not fatal
        out->push_back(std::move(r));
    }
    // A read cut short (the file busy past the wait) is no list: never a cell
    // drawn without some of its updates as if it had none.
    if (rc != SQLITE_DONE) {
        if (error) *error = sqlite3_errmsg(connection);
        out->clear();
        return E_FAIL;
    }
    return S_OK;
}

HRESULT ManualUpdateStore::Cells(std::vector<GUID>* out, std::string* error) const {
    if (!out) return E_POINTER;
    out->clear();
    Connection c(file_, error, false);
    if (!c.Get()) return E_FAIL;
    return ListUpdatedCells(c.Get(), out, error);
}

HRESULT ListUpdatedCells(sqlite3* connection, std::vector<GUID>* out, std::string* error) {
    if (!out) return E_POINTER;
    out->clear();
    if (!connection) return E_FAIL;
    if (!HasUpdatesTable(connection)) return S_OK;
    Statement st(connection, "SELECT cell_id, MIN(seq) AS first FROM manual_updates GROUP BY cell_id ORDER BY first");
    if (!st.Ok()) {
        if (error) *error = sqlite3_errmsg(connection);
        return E_FAIL;
    }
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) out->push_back(st.Guid(0));
    if (rc != SQLITE_DONE) {
        if (error) *error = sqlite3_errmsg(connection);
        return E_FAIL;
    }
    return S_OK;
}

namespace {

HRESULT DeleteWhere(const std::string& file, const char* sql, const GUID& key, std::string* error, int* changed) {
    Connection c(file, error);
    if (!c.Get()) return E_FAIL;
    Statement st(c.Get(), sql);
    if (!st.Ok()) return E_FAIL;
    st.Bind(1, key);
    if (sql[0] && std::strstr(sql, "OR parent_key")) st.Bind(2, key);
    if (st.Step() != SQLITE_DONE) {
        if (error) *error = sqlite3_errmsg(c.Get());
        return E_FAIL;
    }
    *changed = sqlite3_changes(c.Get());
    return S_OK;
}

}  // namespace

HRESULT ManualUpdateStore::Reject(const GUID& updateKey, std::string* error) const {
    int changed = 0;
    HRESULT hr = DeleteWhere(file_, "DELETE FROM manual_updates WHERE update_key = ? OR parent_key = ?", updateKey,
                             error, &changed);
    if (FAILED(hr)) return hr;
    return changed ? S_OK : KERNEL_E_NOTFOUND;
}

HRESULT ManualUpdateStore::RejectObject(const GUID& objectKey, std::string* error) const {
    // The parts of the object's updates go with them.
    std::vector<ManualUpdateRecord> all;
    HRESULT hr = List(nullptr, &all, error);
    if (FAILED(hr)) return hr;
    bool any = false;
    for (const ManualUpdateRecord& r : all)
        if (r.objectKey == objectKey) {
            any = true;
            if (FAILED(hr = Reject(r.updateKey, error)) && hr != KERNEL_E_NOTFOUND) return hr;
        }
    return any ? S_OK : KERNEL_E_NOTFOUND;
}

HRESULT ManualUpdateStore::RejectAll(const GUID& cellId, std::string* error) const {
    int changed = 0;
    return DeleteWhere(file_, "DELETE FROM manual_updates WHERE cell_id = ?", cellId, error, &changed);
}

CellDataPtr ApplyManualUpdates(const CellDataPtr& cell, const std::vector<ManualUpdateRecord>& updates) {
    if (!cell || updates.empty()) return cell;
    auto out = std::make_shared<CellData>(*cell);
    std::map<GUID, size_t> index;
    for (size_t i = 0; i < out->features.size(); ++i) index[out->features[i].guid] = i;
    std::vector<bool> gone(out->features.size(), false), hidden(out->features.size(), false);
    for (const ManualUpdateRecord& r : updates) {
        auto it = index.find(r.objectKey);
        switch (r.operation) {
            case kMuAdd:
                if (it == index.end()) {
                    Feature f = r.object;
                    f.guid = r.objectKey;
                    index[f.guid] = out->features.size();
                    out->features.push_back(std::move(f));
                    gone.push_back(false);
                    hidden.push_back(false);
                }
                break;
            case kMuModifyAttributes:
            case kMuModifyMetrics:
                if (it != index.end()) {
                    Feature f = r.object;
                    f.guid = r.objectKey;
                    // A changed object keeps the parts the chart gave it.
                    if (f.parts.empty()) f.parts = out->features[it->second].parts;
                    out->features[it->second] = std::move(f);
                }
                break;
            case kMuDelete:
                if (it != index.end()) gone[it->second] = true;
                break;
            case kMuHide:
            case kMuShow:
                if (it != index.end()) hidden[it->second] = r.operation == kMuHide;
                break;
            default: break;
        }
    }
    std::vector<Feature> kept;
    kept.reserve(out->features.size());
    for (size_t i = 0; i < out->features.size(); ++i)
        if (!gone[i] && !hidden[i]) kept.push_back(std::move(out->features[i]));
    out->features = std::move(kept);
    out->info.objectCount = static_cast<uint32_t>(out->features.size());
    return out;
}

}  // namespace chartkernel
