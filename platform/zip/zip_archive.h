#pragma once

// Zip archives through minizip: list, read and check members, extract them
// flat into a folder, and pack files into a new archive.
//
// Every member is checked against its CRC as it is read; a mismatch is an
// error wherever it is found and nothing of that member is kept. Member
// names that could leave the folder they are extracted into (".." parts,
// absolute names, drive letters, sub-folders) and symbolic links are refused
// before anything is written. Archives are written to a temporary name and
// renamed when complete, so a failed write never leaves half an archive under
// the chosen name.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::zip {

enum class ZipError {
    kNone = 0,
    kOpenFailed,     // the archive is missing or not a zip
    kMemberMissing,  // no member of that name
    kCrcMismatch,    // a member's data does not match its CRC
    kUnsafeName,     // a member name that would leave the folder, or a link
    kTooLarge,       // a member larger than the caller allows
    kReadFailed,     // damaged or truncated member data
    kWriteFailed,    // the archive or an extracted file cannot be written
};

// A short English text for logs and message boxes.
const char* ZipErrorText(ZipError error);

struct ZipEntry {
    std::string name;  // as stored, "/" separated
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    uint32_t crc = 0;
    bool directory = false;
    bool link = false;  // a symbolic link made on a Unix system
};

// Member names that stay inside the folder: no "..", no absolute name, no
// drive letter, no sub-folder, not empty.
bool IsSafeFlatName(std::string_view name);

// The members of an archive in stored order.
ZipError ListZip(const std::filesystem::path& archive, std::vector<ZipEntry>* entries);

// One member's bytes, its CRC checked. Names compare exactly.
ZipError ReadZipMember(const std::filesystem::path& archive, std::string_view member, std::string* bytes,
                       uint64_t maxBytes = uint64_t{1} << 30);

// Reads every member and checks its CRC; the first faulty member's name goes
// to badMember.
ZipError TestZip(const std::filesystem::path& archive, std::string* badMember = nullptr);

// Extracts every file member into the folder (created when missing), each
// under its own name; directory members are skipped. All names are checked
// first: an unsafe name or a link refuses the whole archive with nothing
// written. A member that fails (CRC, read, write) removes every file this
// call wrote. Existing files of the same name are replaced.
ZipError ExtractZipFlat(const std::filesystem::path& archive, const std::filesystem::path& folder,
                        std::vector<std::filesystem::path>* written = nullptr,
                        uint64_t maxMemberBytes = uint64_t{1} << 30, std::string* badMember = nullptr);

// Member names that stay inside the folder with their sub-folders kept:
// relative, '/' or '\\' between parts, no empty, "." or ".." part, no drive
// letter.
bool IsSafeRelativeName(std::string_view name);

// One member as ExtractZipTree left it.
struct ZipExtracted {
    std::string name;            // as stored
    std::filesystem::path path;  // where its bytes were written
    uint32_t storedCrc = 0;
    bool crcMatches = false;  // the bytes written match the member's CRC
};

// Extracts every file member into the folder (created when missing), keeping
// the sub-folders of its name. All names are judged first: an unsafe name or
// a link refuses the whole archive with nothing written. A member whose bytes
// do not match its CRC is still written and reported with crcMatches false,
// and extraction goes on, so the caller judges the whole set. A damaged
// archive or a failed write stops the extraction; what was written stays and
// is listed.
ZipError ExtractZipTree(const std::filesystem::path& archive, const std::filesystem::path& folder,
                        std::vector<ZipExtracted>* extracted, uint64_t maxMemberBytes = uint64_t{1} << 30,
                        std::string* badMember = nullptr);

// One member of a new archive: its name and either its bytes or a file to
// read them from.
struct ZipSource {
    std::string name;
    std::string bytes;
    std::filesystem::path file;  // used when not empty
};

// Writes a new archive (deflated members) in place of any file of that name.
ZipError WriteZip(const std::filesystem::path& archive, const std::vector<ZipSource>& members);

}  // namespace platform::zip
