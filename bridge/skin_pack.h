#pragma once

// The skin pack "osv2.dat": Windows bitmap files kept together under
// scrambled names, read entry by entry for the frameless windows (conning
// display, autopilot panel). Every read opens, scans and closes the pack.
//
// Layout (little-endian): magic 161075, entry count N, N absolute offsets
// (int64); each entry: data size S, name length L, L name bytes XOR-ed with
// one key byte, S bytes of the bitmap file.
//
// Result codes are the Windows error numbers the callers expect. A damaged
// pack never makes a read allocate more than the file holds: a count or
// size beyond the file's end is a missing entry.

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bridge {

constexpr uint32_t kSkinPackMagic = 161075;
constexpr uint8_t kSkinNameKey = 0xA7;

enum SkinPackResult : int {
    kSkinFound = 0,
    kSkinFileNotFound = 2,          // ERROR_FILE_NOT_FOUND
    kSkinInvalidHandle = 6,         // ERROR_INVALID_HANDLE
    kSkinInvalidData = 13,          // ERROR_INVALID_DATA
    kSkinNameNotFound = 1814,       // ERROR_RESOURCE_NAME_NOT_FOUND
};

inline constexpr const char* kSkinPackName = "osv2.dat";

int ReadSkinPackEntry(const std::filesystem::path& pack, const std::string& name, std::vector<uint8_t>* data);

// The entry's bitmap into the image; on any code but 0 the image is left as it was.
int LoadSkinImage(QImage* image, const std::filesystem::path& pack, const std::string& name);

// Writes a pack of the named bitmap files in the given order.
bool WriteSkinPack(const std::filesystem::path& pack,
                   const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries);

}  // namespace bridge
