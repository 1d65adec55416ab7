#include "tools/s57demo/exchange_set.h"

#include <system_error>
#include <vector>

namespace s57demo {

bool baseCellEntry(const std::filesystem::path& file, const std::string& name, const LatLon& southWest,
                   const LatLon& northEast, CatalogEntry* entry, std::string* error) {
    *entry = CatalogEntry{};
    entry->file = name + "\\" + name + ".000";
    entry->implementation = "BIN";
    entry->hasCoverage = true;
    entry->south = southWest.lat;
    entry->west = southWest.lon;
    entry->north = northEast.lat;
    entry->east = northEast.lon;
    entry->crc = fileCrc(file.string());
    entry->comment = std::string("VERSION=1.0,EDTN=1,UPDN=0,UADT=") + kDemoIssueDate + ",ISDT=" + kDemoIssueDate;
    if (entry->crc.empty()) {
        if (error) *error = file.string() + ": cannot be read back";
        return false;
    }
    return true;
}

bool writeSingleCellExchangeSet(const std::filesystem::path& root, const std::string& name, const S57Cell& cell,
                                const LatLon& southWest, const LatLon& northEast, std::string* error) {
    namespace fs = std::filesystem;
    const fs::path encRoot = root / "ENC_ROOT";
    const fs::path folder = encRoot / name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        if (error) *error = folder.string() + ": " + ec.message();
        return false;
    }
    const fs::path file = folder / (name + ".000");
    if (!cell.write(file.string(), error)) return false;
    CatalogEntry entry;
    if (!baseCellEntry(file, name, southWest, northEast, &entry, error)) return false;
    const std::vector<CatalogEntry> entries = {{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}, entry};
    return writeCatalog((encRoot / "CATALOG.031").string(), entries, error);
}

}  // namespace s57demo
