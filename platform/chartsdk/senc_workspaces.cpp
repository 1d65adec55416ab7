#include "platform/chartsdk/senc_workspaces.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "platform/chartsdk/senc_builder.h"
#include "platform/chartsdk/workspace_paths.h"

namespace chartsdk {

namespace fs = std::filesystem;

namespace {

constexpr double kUnixEpochDay = 25569.0;  // 1 January 1970 as a date-time

// The meta value of root.cat, empty when there is none.
std::string Meta(const fs::path& catalogue, const char* key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(catalogue.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace

bool ReadSencWorkspace(const std::string& folder, SencWorkspaceInfo* info) {
    if (folder.empty()) return false;
    std::error_code ec;
    const fs::path dir(folder);
    const fs::path catalogue = dir / "root.cat";
    const bool geodatabase = fs::is_regular_file(catalogue, ec);
    if (!geodatabase && !ReadSencCatalogue(folder, nullptr)) return false;
    SencWorkspaceInfo read;
    if (geodatabase) {
        read.name = Meta(catalogue, "name");
        const std::string compiled = Meta(catalogue, "compiled");
        int64_t seconds = 0;
        const auto [end, e] = std::from_chars(compiled.data(), compiled.data() + compiled.size(), seconds);
        if (e == std::errc() && end == compiled.data() + compiled.size() && seconds > 0)
            read.compiled = kUnixEpochDay + static_cast<double>(seconds) / 86400.0;
    }
    if (read.name.empty()) read.name = dir.lexically_normal().filename().string();
    if (read.name.empty()) read.name = dir.lexically_normal().parent_path().filename().string();
    if (info) *info = std::move(read);
    return true;
}

std::vector<std::string> InstalledSencWorkspaces() {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(GeodatabaseRoot(), ec), end; !ec && it != end; it.increment(ec)) {
        // Staging and old copies of a build are not databases.
        const std::string file = it->path().filename().string();
        const auto endsWith = [&](const std::string& tail) {
            return file.size() > tail.size() && file.compare(file.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (!it->is_directory(ec) || it->is_symlink(ec) || endsWith(".building") || endsWith(".old")) continue;
        if (ReadSencWorkspace(it->path().string(), nullptr)) out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string FindSencCatalogPath(const std::string& name) {
    if (name.empty()) return {};
    for (const std::string& folder : InstalledSencWorkspaces()) {
        SencWorkspaceInfo info;
        if (ReadSencWorkspace(folder, &info) && info.name == name) return folder;
    }
    return {};
}

double SencCatalogDateByName(const std::string& name) {
    const std::string folder = FindSencCatalogPath(name);
    return folder.empty() ? 0 : SencCatalogDate(folder);
}

bool SencCatalogFlag(const std::string& folder) {
    std::error_code ec;
    const fs::path catalogue = fs::path(folder) / "root.cat";
    return !folder.empty() && fs::is_regular_file(catalogue, ec) && Meta(catalogue, "from_media") == "1";
}

double SencCatalogDate(const std::string& folder) {
    SencWorkspaceInfo info;
    return ReadSencWorkspace(folder, &info) ? info.compiled : 0;
}

}  // namespace chartsdk
