#include "platform/zip/zip_archive.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace platform::zip {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Closes the reader however a function leaves.
class Reader {
public:
    explicit Reader(const std::filesystem::path& archive) : file_(unzOpen64(archive.c_str())) {}
    ~Reader() {
        if (file_) unzClose(file_);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    unzFile get() const { return file_; }

private:
    unzFile file_;
};

bool IsUnixLink(const unz_file_info64& info) {
    constexpr unsigned kUnixHost = 3;
    constexpr uint32_t kTypeMask = 0170000, kLink = 0120000;
    return (info.version >> 8) == kUnixHost && ((info.external_fa >> 16) & kTypeMask) == kLink;
}

ZipError CurrentEntry(unzFile file, ZipEntry* entry) {
    unz_file_info64 info{};
    char name[1024] = {};
    if (unzGetCurrentFileInfo64(file, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
        return ZipError::kReadFailed;
    if (info.size_filename >= sizeof name - 1) return ZipError::kUnsafeName;  // a name this long is no file of ours
    entry->name = name;
    entry->size = info.uncompressed_size;
    entry->compressedSize = info.compressed_size;
    entry->crc = static_cast<uint32_t>(info.crc);
    entry->directory = !entry->name.empty() && (entry->name.back() == '/' || entry->name.back() == '\\');
    entry->link = IsUnixLink(info);
    return ZipError::kNone;
}

// Streams the current member to the sink, checking its size limit and CRC.
template <typename Sink>
ZipError ReadCurrent(unzFile file, uint64_t maxBytes, Sink&& sink) {
    if (unzOpenCurrentFile(file) != UNZ_OK) return ZipError::kReadFailed;
    std::vector<char> buffer(kChunk);
    uint64_t total = 0;
    ZipError error = ZipError::kNone;
    for (;;) {
        const int n = unzReadCurrentFile(file, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            error = n == UNZ_CRCERROR ? ZipError::kCrcMismatch : ZipError::kReadFailed;
            break;
        }
        if (n == 0) break;
        total += static_cast<uint64_t>(n);
        if (total > maxBytes) {
            error = ZipError::kTooLarge;
            break;
        }
        if (!sink(buffer.data(), static_cast<std::size_t>(n))) {
            error = ZipError::kWriteFailed;
            break;
        }
    }
    const int closed = unzCloseCurrentFile(file);
    if (error == ZipError::kNone && closed == UNZ_CRCERROR) error = ZipError::kCrcMismatch;
    if (error == ZipError::kNone && closed != UNZ_OK) error = ZipError::kReadFailed;
    return error;
}

// Calls visit(entry) for every member with the member made current; stops
// at the first error visit returns.
template <typename Visit>
ZipError ForEachMember(unzFile file, Visit&& visit) {
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        ZipEntry entry;
        if (ZipError e = CurrentEntry(file, &entry); e != ZipError::kNone) return e;
        if (ZipError e = visit(entry); e != ZipError::kNone) return e;
    }
    return ZipError::kNone;
}

// Every name is judged before the first byte is written: an unsafe name or
// a link refuses the archive, as does a member larger than allowed.
// Directory members are judged only where their folders are made.
template <typename Safe>
ZipError JudgeMembers(unzFile file, uint64_t maxMemberBytes, std::string* badMember, bool judgeDirectories,
                      Safe&& safe) {
    return ForEachMember(file, [&](const ZipEntry& entry) {
        if (entry.directory && !judgeDirectories) return ZipError::kNone;
        ZipError e = ZipError::kNone;
        if (entry.link || !safe(entry.name))
            e = ZipError::kUnsafeName;
        else if (entry.size > maxMemberBytes)
            e = ZipError::kTooLarge;
        if (e != ZipError::kNone && badMember) *badMember = entry.name;
        return e;
    });
}

void RemoveQuietly(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

zip_fileinfo NowInfo() {
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

bool WriteMember(zipFile out, const ZipSource& member) {
    const zip_fileinfo info = NowInfo();
    if (zipOpenNewFileInZip3_64(out, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                1) != ZIP_OK)
        return false;
    bool ok = true;
    if (member.file.empty()) {
        ok = member.bytes.empty() ||
             zipWriteInFileInZip(out, member.bytes.data(), static_cast<unsigned>(member.bytes.size())) == ZIP_OK;
    } else {
        std::ifstream in(member.file, std::ios::binary);
        ok = static_cast<bool>(in);
        std::vector<char> buffer(kChunk);
        while (ok && in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto n = in.gcount();
            if (n > 0) ok = zipWriteInFileInZip(out, buffer.data(), static_cast<unsigned>(n)) == ZIP_OK;
        }
        if (ok && in.bad()) ok = false;
    }
    return zipCloseFileInZip(out) == ZIP_OK && ok;
}

}  // namespace

const char* ZipErrorText(ZipError error) {
    switch (error) {
        case ZipError::kNone: return "no error";
        case ZipError::kOpenFailed: return "the archive cannot be opened";
        case ZipError::kMemberMissing: return "the archive lacks the member";
        case ZipError::kCrcMismatch: return "CRC checksum error";
        case ZipError::kUnsafeName: return "a member name leaves its folder";
        case ZipError::kTooLarge: return "a member is too large";
        case ZipError::kReadFailed: return "the archive is damaged";
        case ZipError::kWriteFailed: return "the file cannot be written";
    }
    return "unknown zip error";
}

bool IsSafeFlatName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

ZipError ListZip(const std::filesystem::path& archive, std::vector<ZipEntry>* entries) {
    Reader reader(archive);
    if (!reader.get()) return ZipError::kOpenFailed;
    entries->clear();
    return ForEachMember(reader.get(), [&](const ZipEntry& entry) {
        entries->push_back(entry);
        return ZipError::kNone;
    });
}

ZipError ReadZipMember(const std::filesystem::path& archive, std::string_view member, std::string* bytes,
                       uint64_t maxBytes) {
    Reader reader(archive);
    if (!reader.get()) return ZipError::kOpenFailed;
    bytes->clear();
    bool found = false;
    const ZipError e = ForEachMember(reader.get(), [&](const ZipEntry& entry) {
        if (found || entry.name != member) return ZipError::kNone;
        found = true;
        if (entry.link) return ZipError::kUnsafeName;
        if (entry.size > maxBytes) return ZipError::kTooLarge;
        return ReadCurrent(reader.get(), maxBytes, [&](const char* data, std::size_t n) {
            bytes->append(data, n);
            return true;
        });
    });
    if (e != ZipError::kNone) {
        bytes->clear();
        return e;
    }
    return found ? ZipError::kNone : ZipError::kMemberMissing;
}

ZipError TestZip(const std::filesystem::path& archive, std::string* badMember) {
    Reader reader(archive);
    if (!reader.get()) return ZipError::kOpenFailed;
    return ForEachMember(reader.get(), [&](const ZipEntry& entry) {
        if (entry.directory) return ZipError::kNone;
        const ZipError e = ReadCurrent(reader.get(), UINT64_MAX, [](const char*, std::size_t) { return true; });
        if (e != ZipError::kNone && badMember) *badMember = entry.name;
        return e;
    });
}

ZipError ExtractZipFlat(const std::filesystem::path& archive, const std::filesystem::path& folder,
                        std::vector<std::filesystem::path>* written, uint64_t maxMemberBytes, std::string* badMember) {
    Reader reader(archive);
    if (!reader.get()) return ZipError::kOpenFailed;
    ZipError e = JudgeMembers(reader.get(), maxMemberBytes, badMember, false, IsSafeFlatName);
    if (e != ZipError::kNone) return e;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) return ZipError::kWriteFailed;

    std::vector<std::filesystem::path> made;
    e = ForEachMember(reader.get(), [&](const ZipEntry& entry) {
        if (entry.directory) return ZipError::kNone;
        const std::filesystem::path target = folder / entry.name;
        // Never write through a link someone left in the folder.
        if (std::filesystem::is_symlink(target)) RemoveQuietly(target);
        std::FILE* out = std::fopen(target.c_str(), "wb");
        if (!out) return ZipError::kWriteFailed;
        made.push_back(target);
        ZipError r = ReadCurrent(reader.get(), maxMemberBytes,
                                 [&](const char* data, std::size_t n) { return std::fwrite(data, 1, n, out) == n; });
        if (std::fclose(out) != 0 && r == ZipError::kNone) r = ZipError::kWriteFailed;
        if (r != ZipError::kNone && badMember) *badMember = entry.name;
        return r;
    });
    if (e != ZipError::kNone) {
        for (const auto& file : made) RemoveQuietly(file);
        return e;
    }
    if (written) *written = std::move(made);
    return ZipError::kNone;
}

bool IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        // A trailing separator marks a directory member; every other part must name something.
        if (part.empty() && end != name.size()) return false;
        if (!part.empty() && !IsSafeFlatName(part)) return false;
        start = end + 1;
    }
    return true;
}

ZipError ExtractZipTree(const std::filesystem::path& archive, const std::filesystem::path& folder,
                        std::vector<ZipExtracted>* extracted, uint64_t maxMemberBytes, std::string* badMember) {
    if (extracted) extracted->clear();
    Reader reader(archive);
    if (!reader.get()) return ZipError::kOpenFailed;
    ZipError e = JudgeMembers(reader.get(), maxMemberBytes, badMember, true, IsSafeRelativeName);
    if (e != ZipError::kNone) return e;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder)) return ZipError::kWriteFailed;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);

    return ForEachMember(reader.get(), [&](const ZipEntry& entry) {
        if (entry.directory) return ZipError::kNone;
        std::string relative = entry.name;
        for (char& c : relative)
            if (c == '\\') c = '/';
        const std::filesystem::path target = folder / relative;
        std::error_code dirError;
        std::filesystem::create_directories(target.parent_path(), dirError);
        // A link someone left in the folder must not carry the member elsewhere.
        const std::filesystem::path parent = std::filesystem::weakly_canonical(target.parent_path(), dirError);
        const bool inside = std::mismatch(root.begin(), root.end(), parent.begin(), parent.end()).first == root.end();
        if (dirError || !inside) {
            if (badMember) *badMember = entry.name;
            return ZipError::kUnsafeName;
        }
        if (std::filesystem::is_symlink(target)) RemoveQuietly(target);
        std::FILE* out = std::fopen(target.c_str(), "wb");
        if (!out) return ZipError::kWriteFailed;
        ZipError r = ReadCurrent(reader.get(), maxMemberBytes,
                                 [&](const char* data, std::size_t n) { return std::fwrite(data, 1, n, out) == n; });
        if (std::fclose(out) != 0 && r == ZipError::kNone) r = ZipError::kWriteFailed;
        if (extracted) extracted->push_back({entry.name, target, entry.crc, r == ZipError::kNone});
        if (r == ZipError::kCrcMismatch) return ZipError::kNone;
        if (r != ZipError::kNone && badMember) *badMember = entry.name;
        return r;
    });
}

ZipError WriteZip(const std::filesystem::path& archive, const std::vector<ZipSource>& members) {
    std::filesystem::path temp = archive;
    temp += ".part";
    RemoveQuietly(temp);
    zipFile out = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
    if (!out) return ZipError::kWriteFailed;
    bool ok = true;
    for (const ZipSource& member : members) {
        if (!IsSafeFlatName(member.name)) {
            zipClose(out, nullptr);
            RemoveQuietly(temp);
            return ZipError::kUnsafeName;
        }
        if (!WriteMember(out, member)) {
            ok = false;
            break;
        }
    }
    if (zipClose(out, nullptr) != ZIP_OK) ok = false;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, archive, ec);
    if (!ok || ec) {
        RemoveQuietly(temp);
        return ZipError::kWriteFailed;
    }
    return ZipError::kNone;
}

}  // namespace platform::zip
