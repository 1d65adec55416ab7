#include "bridge/skin_pack.h"

#include <QBuffer>

#include <cstring>
#include <fstream>

namespace bridge {
namespace {

template <typename T>
bool ReadLe(std::ifstream& in, T* v) {
    unsigned char b[sizeof(T)];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    std::make_unsigned_t<T> u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(b[i]) << (8 * i);
    *v = static_cast<T>(u);
    return true;
}

template <typename T>
void WriteLe(std::string& out, T v) {
    auto u = static_cast<std::make_unsigned_t<T>>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

}  // namespace

int ReadSkinPackEntry(const std::filesystem::path& pack, const std::string& name, std::vector<uint8_t>* data) {
    if (pack.empty()) return kSkinFileNotFound;
    if (name.empty()) return kSkinNameNotFound;
    std::ifstream in(pack, std::ios::binary);
    if (!in) return kSkinFileNotFound;
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0);
    uint32_t magic = 0, count = 0;
    if (!ReadLe(in, &magic) || magic != kSkinPackMagic) return kSkinInvalidData;
    if (!ReadLe(in, &count)) return kSkinNameNotFound;
    // A count the file cannot hold is cut to what it holds.
    const uint64_t room = fileSize > 8 ? (fileSize - 8) / 8 : 0;
    std::vector<int64_t> offsets(std::min<uint64_t>(count, room));
    for (int64_t& o : offsets)
        if (!ReadLe(in, &o)) return kSkinNameNotFound;

    for (const int64_t offset : offsets) {
        if (offset < 0 || static_cast<uint64_t>(offset) >= fileSize) break;
        in.clear();
        in.seekg(offset);
        uint32_t size = 0, length = 0;
        if (!ReadLe(in, &size) || !ReadLe(in, &length)) break;
        const uint64_t at = static_cast<uint64_t>(offset) + 8;
        if (length > fileSize - std::min(fileSize, at)) break;
        std::string stored(length, '\0');
        if (length && !in.read(stored.data(), length)) break;
        const std::size_t zero = stored.find('\0');
        if (zero != std::string::npos) stored.resize(zero);
        for (char& c : stored) c = static_cast<char>(static_cast<uint8_t>(c) ^ kSkinNameKey);
        if (stored != name) continue;
        // A data block shorter than its stated size is a damaged entry, not a bitmap.
        if (size > fileSize - std::min(fileSize, at + length)) return kSkinNameNotFound;
        std::vector<uint8_t> bytes(size);
        if (size && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return kSkinNameNotFound;
        if (data) *data = std::move(bytes);
        return kSkinFound;
    }
    return kSkinNameNotFound;
}

int LoadSkinImage(QImage* image, const std::filesystem::path& pack, const std::string& name) {
    if (!image) return kSkinInvalidHandle;
    std::vector<uint8_t> bytes;
    const int code = ReadSkinPackEntry(pack, name, &bytes);
    if (code != kSkinFound) return code;
    QImage loaded;
    if (!loaded.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")) return kSkinInvalidData;
    *image = loaded;
    return kSkinFound;
}

bool WriteSkinPack(const std::filesystem::path& pack,
                   const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
    std::string out;
    WriteLe<uint32_t>(out, kSkinPackMagic);
    WriteLe<uint32_t>(out, static_cast<uint32_t>(entries.size()));
    int64_t offset = 8 + 8 * static_cast<int64_t>(entries.size());
    for (const auto& e : entries) {
        WriteLe<int64_t>(out, offset);
        offset += 8 + static_cast<int64_t>(e.first.size() + e.second.size());
    }
    for (const auto& e : entries) {
        WriteLe<uint32_t>(out, static_cast<uint32_t>(e.second.size()));
        WriteLe<uint32_t>(out, static_cast<uint32_t>(e.first.size()));
        for (char c : e.first) out.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ kSkinNameKey));
        out.append(reinterpret_cast<const char*>(e.second.data()), e.second.size());
    }
    std::ofstream f(pack, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f.flush());
}

}  // namespace bridge
