// RTZManager: RTZP packages, zip archives that carry the route as an ".rtz"
// member.

#include <exception>
#include <string>
#include <system_error>

#include "platform/win/text_fold.h"
#include "platform/zip/zip_archive.h"
#include "rtz/rtz_manager.h"

namespace fs = std::filesystem;

namespace rtz {

namespace {

// Members larger than this are no route.
constexpr uint64_t kMaxMemberBytes = 64u << 20;

std::string Quoted(const char* format, const std::string& value) {
    std::string out = format;
    out.replace(out.find("%s"), 2, value);
    return out;
}

// The part of a member name after its last folder separator: members reach
// the disk under their base name only, so no name can lead out of the
// temporary folder.
std::string BaseName(const std::string& member) {
    const size_t cut = member.find_last_of("/\\");
    std::string base = cut == std::string::npos ? member : member.substr(cut + 1);
    if (base == "." || base == "..") base.clear();
    return base;
}

bool IsRtzName(const std::string& name) {
    return name.size() > 4 && win::FoldCase(name.substr(name.size() - 4)) == ".RTZ";
}

}  // namespace

std::string RTZManager::UnzipRTZP(const std::string& package) {
    try {
        std::error_code ec;
        if (!fs::is_regular_file(package, ec)) {
            LastError = Quoted("RTZManager::UnzipRTZP: File '%s' does not exist", package);
            return "";
        }
        LastError.clear();
        std::string error;
        if (!PrepareTempFolder(error, "RTZManager::UnzipRTZP", ": Error preparing temp dir, Reason: ")) {
            LastError = error;
            return "";
        }
        // Every ".rtz" member is extracted flat under its base name; links
        // and names without a base are passed over.
        std::vector<platform::zip::ZipEntry> entries;
        if (platform::zip::ListZip(package, &entries) != platform::zip::ZipError::kNone) {
            LastError = Quoted("RTZManager::UnzipRTZP: Unzip failed on '%s'", package);
            return "";
        }
        for (const platform::zip::ZipEntry& e : entries) {
            const std::string base = BaseName(e.name);
            if (e.directory || e.link || base.empty() || !IsRtzName(base)) continue;
            std::string bytes;
            if (platform::zip::ReadZipMember(package, e.name, &bytes, kMaxMemberBytes) !=
                    platform::zip::ZipError::kNone ||
                !WriteTextFile(tempFolder_ / base, bytes)) {
                LastError = Quoted("RTZManager::UnzipRTZP: Unzip failed on '%s'", package);
                return "";
            }
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(tempFolder_, ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(ec) && IsRtzName(name)) return (tempFolder_ / name).string();
        }
        LastError = Quoted("RTZManager::UnzipRTZP: No RTZ files found in '%s'", package);
        return "";
    } catch (const std::exception&) {
        LastError = "RTZManager::UnzipRTZP: Exception occurred";
        return "";
    }
}

bool RTZManager::ZipRTZP(const std::string& package, const std::string& source) {
    LastError.clear();
    try {
        platform::zip::ZipSource member;
        member.name = fs::path(source).filename().string();
        member.file = source;
        const platform::zip::ZipError rc = platform::zip::WriteZip(package, {member});
        if (rc == platform::zip::ZipError::kNone) return true;
        LastError = Quoted("RTZManager::ZipRTZP: Zip failed for '%s', Error code: ", package) +
                    std::to_string(static_cast<int>(rc));
        return false;
    } catch (const std::exception& e) {
        LastError = std::string("RTZManager::ZipRTZP: Exception occurred (") + e.what() + ")";
        return false;
    }
}

}  // namespace rtz
