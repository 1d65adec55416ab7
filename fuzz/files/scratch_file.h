#pragma once

// The readers fuzzed here take files: each input is written to a file in a
// scratch folder made once per run.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzfiles {

inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pelvo_fuzz_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Writes the bytes to `name` in the scratch folder and returns its path.
inline std::filesystem::path WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path path = ScratchFolder() / name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
    return path;
}

inline void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace fuzzfiles
