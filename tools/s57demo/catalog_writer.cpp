#include "tools/s57demo/catalog_writer.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace s57demo {

bool writeCatalog(const std::string& path, const std::vector<CatalogEntry>& entries, std::string* error) {
    return iso8211::WriteCatalogue(path, entries, error);
}

std::string fileCrc(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return {};
    uLong crc = crc32(0L, Z_NULL, 0);
    std::vector<unsigned char> buffer(1 << 16);
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0)
        crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    if (std::ferror(file.get())) return {};
    char text[9];
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(crc));
    return text;
}

bool writeUnreadableCells(const std::string& encRoot, const std::vector<std::string>& cells, std::string* error) {
    const std::filesystem::path root(encRoot);
    std::vector<CatalogEntry> entries{{"CATALOG.031", "ASC", false, 0, 0, 0, 0, "", ""}};
    for (const std::string& cell : cells) {
        std::error_code ec;
        std::filesystem::create_directories(root / cell, ec);
        const std::filesystem::path file = root / cell / (cell + ".000");
        std::ofstream(file, std::ios::binary) << std::string(200, 'x');
        CatalogEntry entry;
        entry.file = cell + "\\" + cell + ".000";
        entry.implementation = "BIN";
        entry.crc = fileCrc(file.string());
        entry.comment = "VERSION=1.0,EDTN=1,UPDN=0,UADT=20261215,ISDT=20261215";
        entries.push_back(entry);
    }
    return writeCatalog((root / "CATALOG.031").string(), entries, error);
}

}  // namespace s57demo
