#pragma once

// The real ENC exchange sets of the machine, when it has them: the folder
// "shared/enc" beside the project root (for a worktree, beside its parent
// folder), or the folder $PELVO_REAL_ENC names. Tests that need a set skip
// with a clear message when it is absent; a user's machine has only the
// generated demo set.

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace testsupport {

inline std::filesystem::path RealEncFolder() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("PELVO_REAL_ENC"); env && *env) return env;
    const fs::path root = PELVO_SOURCE_DIR;
    for (const fs::path& candidate : {root / ".." / "shared" / "enc", root / ".." / ".." / "shared" / "enc"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
    return {};
}

// The base cell of a set ("US4MD81M" -> .../US4MD81M/ENC_ROOT/US4MD81M/US4MD81M.000);
// empty when the set is absent.
inline std::filesystem::path RealEncCell(const std::string& set) {
    const std::filesystem::path folder = RealEncFolder();
    if (folder.empty()) return {};
    const auto cell = folder / set / "ENC_ROOT" / set / (set + ".000");
    std::error_code ec;
    return std::filesystem::is_regular_file(cell, ec) ? cell : std::filesystem::path();
}

inline std::string RealEncMissing(const std::string& set) {
    return "the real ENC set " + set + " is not on this machine (shared/enc beside the project, or $PELVO_REAL_ENC)";
}

// Why the sets cannot be used: the first one absent; empty when all are here.
inline std::string RealEncMissingOf(std::initializer_list<const char*> sets) {
    for (const char* set : sets)
        if (RealEncCell(set).empty()) return RealEncMissing(set);
    return {};
}

}  // namespace testsupport
