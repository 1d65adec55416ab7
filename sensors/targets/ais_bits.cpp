#include "sensors/targets/ais_bits.h"

namespace targets {

int AisSixBit(char c) {
    const int v = static_cast<unsigned char>(c);
    if (v >= 48 && v <= 87) return v - 48;
    if (v >= 96 && v <= 119) return v - 56;
    return 0;
}

AisBits::AisBits(std::string_view text, int fillBits) : payload(text) {
    const std::size_t all = payload.size() * 6;
    const std::size_t fill = fillBits < 0 ? 0 : static_cast<std::size_t>(fillBits);
    bits = fill > all ? 0 : all - fill;
}

uint32_t AisBits::Field(std::size_t offset, int width) const {
    uint32_t value = 0;
    for (int i = 0; i < width && i < 32; ++i) {
        const std::size_t bit = offset + static_cast<std::size_t>(i);
        uint32_t b = 0;
        if (bit < bits) {
            const int six = AisSixBit(payload[bit / 6]);
            b = static_cast<uint32_t>((six >> (5 - bit % 6)) & 1);
        }
        value = (value << 1) | b;
    }
    return value;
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
