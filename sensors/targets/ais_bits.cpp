#include "sensors/targets/ais_bits.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace targets {

namespace {

struct SixBitTable {
    uint8_t value[256] = {};
    constexpr SixBitTable() {
        for (int c = 48; c <= 87; ++c) value[c] = static_cast<uint8_t>(c - 48);
        for (int c = 96; c <= 119; ++c) value[c] = static_cast<uint8_t>(c - 56);
    }
};
constexpr SixBitTable kSixBit;

}  // namespace

int AisSixBit(char c) { return kSixBit.value[static_cast<unsigned char>(c)]; }

AisBits::AisBits(std::string_view text, int fillBits) {
    const std::size_t chars = std::min(text.size(), kMaxChars);
    const std::size_t all = text.size() * 6;
    const std::size_t fill = fillBits < 0 ? 0 : static_cast<std::size_t>(fillBits);
    bits = std::min(fill > all ? 0 : all - fill, chars * 6);
    // Four characters make three bytes.
    uint32_t acc = 0;
    int held = 0;
    std::size_t out = 0;
    for (std::size_t i = 0; i < chars; ++i) {
        acc = (acc << 6) | static_cast<uint32_t>(AisSixBit(text[i]));
        held += 6;
        if (held >= 8) {
            held -= 8;
            packed[out++] = static_cast<uint8_t>(acc >> held);
        }
    }
    if (held > 0) packed[out] = static_cast<uint8_t>(acc << (8 - held));
    // The fill bits read as zero, like everything past the message.
    const std::size_t full = bits / 8;
    if (bits % 8) packed[full] &= static_cast<uint8_t>(0xFF00u >> (bits % 8));
    std::fill(packed + full + (bits % 8 ? 1 : 0), packed + sizeof packed, uint8_t{0});
}

uint32_t AisBits::Field(std::size_t offset, int width) const {
    if (width <= 0 || offset >= bits) return 0;
    const int w = std::min(width, 32);
    const uint8_t* p = packed + offset / 8;
    uint64_t window;
    std::memcpy(&window, p, sizeof window);
    if constexpr (std::endian::native == std::endian::little) window = __builtin_bswap64(window);
    return static_cast<uint32_t>((window << (offset % 8)) >> (64 - w));
}

int32_t AisBits::SignedField(std::size_t offset, int width) const {
    const uint32_t raw = Field(offset, width);
    if (width <= 0 || width >= 32) return static_cast<int32_t>(raw);
    const uint32_t sign = 1u << (width - 1);
    return (raw & sign) ? static_cast<int32_t>(raw) - static_cast<int32_t>(1u << width) : static_cast<int32_t>(raw);
}

void AisBits::Text(std::size_t offset, int count, char* dest, std::size_t size) const {
    if (size == 0) return;
    std::size_t n = 0;
    for (int i = 0; i < count && n + 1 < size; ++i) {
        int v = static_cast<int>(Field(offset + 6u * static_cast<std::size_t>(i), 6));
        if (v < 32) v += 64;
        dest[n++] = static_cast<char>(v);
    }
    while (n > 0 && (dest[n - 1] == ' ' || dest[n - 1] == '@')) --n;
    dest[n] = '\0';
}

}  // namespace targets
