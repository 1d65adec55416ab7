// Writing the geodatabase catalogue.

#include "platform/chartsdk/geodatabase_write.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace sdk::gdb {

int32_t NormalisedFromDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d >= 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    const double v = std::llround(d * 4294967296.0 / 360.0);
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

geometry::GeometryData AreaOf(const std::vector<sdk::GeoIntPoint>& ring) {
    geometry::GeometryData area;
    area.type = geometry::geomtype::kArea;
    geometry::GeometryData r;
    r.type = geometry::geomtype::kLine;
    r.points = ring;
    r.parts = {static_cast<uint32_t>(ring.size())};
    area.members.push_back(r);
    return area;
}

bool GeodatabaseWriter::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error_ = message ? message : "sqlite error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool GeodatabaseWriter::Open(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / "root.cat";
    std::filesystem::remove(file, ec);
    if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) {
        error_ = "cannot create " + file.string();
        return false;
    }
    return Exec("PRAGMA journal_mode=OFF; BEGIN;"
                "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
                "INSERT INTO meta VALUES('format','pelvo-gdb 1');"
                "CREATE TABLE datasets(id INTEGER PRIMARY KEY, name TEXT NOT NULL, edition INTEGER, update_no INTEGER,"
                " catalogue INTEGER, coverage BLOB, issued INTEGER, updated INTEGER);"
                "CREATE TABLE features(dataset INTEGER, oid1 INTEGER, oid2 INTEGER, class INTEGER, geometry BLOB);"
                "CREATE TABLE attributes(oid1 INTEGER, oid2 INTEGER, code INTEGER, type INTEGER, value, mask INTEGER);"
                "CREATE TABLE classes(catalogue INTEGER, kind INTEGER, code INTEGER, name TEXT, value_kind INTEGER);"
                "CREATE TABLE listed_values(catalogue INTEGER, attribute INTEGER, value INTEGER, text TEXT);"
                "CREATE TABLE files(name TEXT PRIMARY KEY, data BLOB);");
}

namespace {
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    bool Run() { return s && sqlite3_step(s) == SQLITE_DONE; }
};
}  // namespace

bool GeodatabaseWriter::AddDataset(uint32_t id, const std::string& name, int32_t edition, int32_t update, uint32_t catalogue,
                                   const geometry::GeometryData& coverage, int64_t issued, int64_t updated) {
    Statement st(db_, "INSERT INTO datasets VALUES(?,?,?,?,?,?,?,?)");
    const std::vector<uint8_t> blob = geometry::EncodeGeometry(coverage);
    sqlite3_bind_int64(st.s, 1, id);
    sqlite3_bind_text(st.s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 3, edition);
    sqlite3_bind_int(st.s, 4, update);
    sqlite3_bind_int64(st.s, 5, catalogue);
    sqlite3_bind_blob(st.s, 6, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st.s, 7, issued);
    sqlite3_bind_int64(st.s, 8, updated);
    if (!st.Run()) error_ = sqlite3_errmsg(db_);
    return error_.empty();
}

bool GeodatabaseWriter::AddFeatureRaw(uint32_t dataset, ObjectID id, int32_t classCode, const std::vector<uint8_t>& blob) {
    Statement st(db_, "INSERT INTO features VALUES(?,?,?,?,?)");
    sqlite3_bind_int64(st.s, 1, dataset);
    sqlite3_bind_int64(st.s, 2, id.first);
    sqlite3_bind_int64(st.s, 3, id.second);
    sqlite3_bind_int(st.s, 4, classCode);
    sqlite3_bind_blob(st.s, 5, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    if (!st.Run()) error_ = sqlite3_errmsg(db_);
    return error_.empty();
}

bool GeodatabaseWriter::AddFeature(uint32_t dataset, ObjectID id, int32_t classCode,
                                   const geometry::GeometryData& g, const std::vector<StoredAttribute>& attributes) {
    if (!AddFeatureRaw(dataset, id, classCode, geometry::EncodeGeometry(g))) return false;
    for (const StoredAttribute& a : attributes) {
        Statement st(db_, "INSERT INTO attributes VALUES(?,?,?,?,?,?)");
        sqlite3_bind_int64(st.s, 1, id.first);
        sqlite3_bind_int64(st.s, 2, id.second);
        sqlite3_bind_int(st.s, 3, a.code);
        sqlite3_bind_int(st.s, 4, a.type);
        if (a.type == 14 || a.type == 16)
            sqlite3_bind_text(st.s, 5, a.text.c_str(), -1, SQLITE_TRANSIENT);
        else if (a.type == 10 || a.type == 11)
            sqlite3_bind_double(st.s, 5, a.real);
        else
            sqlite3_bind_int64(st.s, 5, a.integer);
        sqlite3_bind_int64(st.s, 6, static_cast<int64_t>(a.timeMask));
        if (!st.Run()) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool GeodatabaseWriter::AddClass(uint32_t catalogue, int32_t kind, int32_t code, const std::string& name, int32_t valueKind) {
    Statement st(db_, "INSERT INTO classes VALUES(?,?,?,?,?)");
    sqlite3_bind_int64(st.s, 1, catalogue);
    sqlite3_bind_int(st.s, 2, kind);
    sqlite3_bind_int(st.s, 3, code);
    sqlite3_bind_text(st.s, 4, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 5, valueKind);
    if (!st.Run()) error_ = sqlite3_errmsg(db_);
    return error_.empty();
}

bool GeodatabaseWriter::SetMeta(const std::string& key, const std::string& value) {
    Statement st(db_, "INSERT OR REPLACE INTO meta VALUES(?,?)");
    sqlite3_bind_text(st.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.s, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    if (st.Run()) return true;
    error_ = "cannot write the workspace's " + key;
    return false;
}

bool GeodatabaseWriter::AddListedValue(uint32_t catalogue, int32_t attribute, uint32_t value, const std::string& text) {
    Statement st(db_, "INSERT INTO listed_values VALUES(?,?,?,?)");
    sqlite3_bind_int64(st.s, 1, catalogue);
    sqlite3_bind_int(st.s, 2, attribute);
    sqlite3_bind_int64(st.s, 3, value);
    sqlite3_bind_text(st.s, 4, text.c_str(), -1, SQLITE_TRANSIENT);
    if (!st.Run()) error_ = sqlite3_errmsg(db_);
    return error_.empty();
}

bool GeodatabaseWriter::AddFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    Statement st(db_, "INSERT OR REPLACE INTO files VALUES(?,?)");
    sqlite3_bind_text(st.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st.s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    if (!st.Run()) error_ = sqlite3_errmsg(db_);
    return error_.empty();
}

bool GeodatabaseWriter::Close() {
    if (!db_) return false;
    const bool ok = error_.empty() && Exec("COMMIT;");
    sqlite3_close(db_);
    db_ = nullptr;
    return ok;
}

GeodatabaseWriter::~GeodatabaseWriter() {
    if (db_) sqlite3_close(db_);
}

}  // namespace sdk::gdb
