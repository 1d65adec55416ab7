#include "tools/s57demo/catalog_writer.h"

#include <zlib.h>

#include <cstdio>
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

}  // namespace s57demo
