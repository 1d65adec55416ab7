#include "shell/common/crc32.h"

#include <array>

namespace shell::common {

namespace {

constexpr std::array<uint32_t, 256> MakeCrc32Table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t entry = i;
        for (int round = 0; round < 8; ++round) entry = (entry & 1u) ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
        table[i] = entry;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrc32Table = MakeCrc32Table();

static_assert(kCrc32Table[1] == 0x77073096u);

}  // namespace

uint32_t Crc32Update(uint32_t crc, uint8_t byte) { return (crc >> 8) ^ kCrc32Table[(crc ^ byte) & 0xFFu]; }

uint32_t Crc32Update(uint32_t crc, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ kCrc32Table[(crc ^ bytes[i]) & 0xFFu];
    return crc;
}

}  // namespace shell::common
