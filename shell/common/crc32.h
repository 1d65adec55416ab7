#pragma once

// CRC-32 step over the reflected IEEE 802.3 table (polynomial 0xEDB88320).
// The step holds no initial value and applies no final inversion: each file
// format that uses it chooses its own start value and takes the register as
// it stands after the last byte.

#include <cstddef>
#include <cstdint>

namespace shell::common {

// The crc after one more byte.
uint32_t Crc32Update(uint32_t crc, uint8_t byte);

// The crc after a run of bytes, the same as one step per byte.
uint32_t Crc32Update(uint32_t crc, const void* data, std::size_t length);

}  // namespace shell::common
