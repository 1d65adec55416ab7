// The chart databases as the import maintains them: a database left in the
// middle of an update, the S-57 databases, cells removed, and each data
// server's SERIAL.ENC and PRODUCTS.TXT kept after an S-63 import.

#include <filesystem>

#include "S63Loader/s57_importer.h"
#include "S63Loader/s63_manager.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/win/file_replace.h"

namespace s63loader {

namespace fs = std::filesystem;
namespace ck = chartkernel;

namespace {

// The kernel's list of installed databases and its length: 0, -15 when the
// list cannot be made, -1 when it is empty.
int32_t OpenInstalledDatabases(ck::ComPtr<ck::IInstalledDatabases>* admin, int32_t* count) {
    if (ck::CreateInstance(ck::CLSID_InstalledDatabases, admin) < 0 || !*admin) return -15;
    *count = 0;
    if ((*admin)->GetCount(count) < 0 || *count == 0) return -1;
    return 0;
}

}  // namespace

bool UpdatingMarkerNames(const std::string& databaseFolder, const std::string& database) {
    const std::string marker = WithoutTrailingSlash(databaseFolder) + "/" + kUpdatingMarker;
    std::vector<std::string> lines;
    if (!FileExists(marker)) return false;
    const std::string first = ReadLines(marker, &lines) && !lines.empty() ? lines[0] : std::string();
    return first == database;
}

bool WriteUpdatingMarker(const std::string& databaseFolder, const std::string& database) {
    // Whole or not at all, and on the disk before the load it marks begins.
    return win::ReplaceFileContents(WithoutTrailingSlash(databaseFolder) + "/" + kUpdatingMarker, database + "\n");
}

int32_t S63Manager::FindUpdatingDatabase(bool* found, std::string* name, std::string* folder) const {
    if (found) *found = false;
    try {
        ck::ComPtr<ck::IInstalledDatabases> admin;
        int32_t count = 0;
        if (const int32_t opened = OpenInstalledDatabases(&admin, &count); opened != 0) return opened;
        for (int32_t i = 0; i < count; ++i) {
            std::string database, databaseFolder;
            if (admin->GetName(i, &database) < 0 || admin->GetFolder(i, &databaseFolder) < 0) continue;
            if (database.empty() || !FolderExists(databaseFolder)) continue;
            if (!UpdatingMarkerNames(databaseFolder, database)) continue;
            if (found) *found = true;
            if (name) *name = database;
            if (folder) *folder = databaseFolder + "/";
            break;
        }
        return 0;
    } catch (const std::exception&) { return -3; }
}

int32_t S63Manager::ListS57Databases(std::vector<std::string>* names) const {
    if (!names) return -2;
    names->clear();
    try {
        ck::ComPtr<ck::IInstalledDatabases> admin;
        int32_t count = 0;
        if (const int32_t opened = OpenInstalledDatabases(&admin, &count); opened != 0) return opened;
        for (int32_t i = 0; i < count; ++i) {
            std::string database;
            if (admin->GetName(i, &database) < 0) continue;
            if (database.size() >= 7 && database.compare(0, 4, "(S57") == 0)
                names->push_back(database.substr(5, database.size() - 6));
        }
        return 0;
    } catch (const std::exception&) { return -3; }
}

int32_t S63Manager::DeleteCells(const std::string& database, const std::vector<std::string>& cells) const {
    if (database.empty() || cells.empty()) return -2;
    try {
        const std::string folder = ck::ChartArea() + "/" + database;
        if (!FolderExists(folder)) return 0;  // nothing installed there
        // Every failing step is reported: the catalogue would go on listing
        // cells the mariner believes removed.
        ck::ComPtr<ck::IGeoDatabase> geo;
        if (ck::CreateInstance(ck::CLSID_GeoDatabase, &geo) < 0 || !geo) return -41;
        if (geo->Open(database.c_str()) < 0) return -41;
        ck::ComPtr<ck::IGeoDatabaseImport> import;
        if (geo.As(&import) < 0) return -41;
        int32_t result = 0;
        for (const std::string& cell : cells) {
            if (cell.empty()) continue;
            if (import->RemoveDataSet(ck::DataSetIdFromCellName(cell.substr(0, 8))) < 0) result = -56;
            std::error_code ec;
            fs::remove_all(fs::path(folder) / "ENC" / cell.substr(0, 8), ec);
            fs::remove(fs::path(folder) / (cell.substr(0, 8) + ".LLL"), ec);
            if (ec) result = -56;
        }
        return result;
    } catch (const std::exception&) { return -3; }
}

int32_t S63Manager::StoreProductFiles() {
    try {
        if (medium.plainS57 || !medium.accepted) return 4;
        const std::string products = medium.mediumPath + "/INFO/PRODUCTS.TXT";
        if (!FileExists(products) || !FileExists(medium.serialPath) || medium.dataServerCode.empty()) return -35;
        const fs::path store = fs::path(SystemFolder()) / "Products" / medium.dataServerCode;
        std::error_code ec;
        fs::create_directories(store / "INFO", ec);
        fs::create_directories(store / "ENC_ROOT", ec);
        if (!fs::is_directory(store)) return -1;
        for (const auto& [from, to] : {std::pair{medium.serialPath, store / "SERIAL.ENC"},
                                       std::pair{products, store / "INFO" / "PRODUCTS.TXT"}}) {
            fs::remove(to, ec);
            if (ec) return -1;
            fs::copy_file(from, to, ec);
            if (ec) return -1;
            // Copies from a CD arrive read-only.
            fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
            if (ec) return -1;
        }
        return 0;
    } catch (const std::exception&) { return -3; }
}

}  // namespace s63loader
