#pragma once

// Reading fields out of an armoured AIS payload (6 bits per character, the
// most significant bit of the first character is bit 0). Reads beyond the
// payload's bits give 0: callers check Has() before trusting a field.
//
// The payload is unpacked once into bytes, so a field is one 64-bit read
// and a shift instead of a loop over its bits.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace targets {

// 0..63: '0'..'W' give c - 48, '`'..'w' give c - 56, anything else 0.
int AisSixBit(char c);

class AisBits {
public:
    // Characters read from a payload; further ones count as absent. A whole
    // message of five slots needs 168, the assembler takes 200.
    static constexpr std::size_t kMaxChars = 256;

    // fillBits of the last character are not part of the message.
    AisBits(std::string_view payload, int fillBits);

    std::size_t BitCount() const { return bits; }
    bool Has(std::size_t endBit) const { return endBit <= bits; }
    // width bits (at most 32) from bit offset, most significant first.
    uint32_t Field(std::size_t offset, int width) const;
    // Field read as a two's complement number of width bits.
    int32_t SignedField(std::size_t offset, int width) const;
    // count six-bit characters from bit offset into dest (size bytes): AIS
    // characters, trailing blanks and '@' removed, NUL-terminated.
    void Text(std::size_t offset, int count, char* dest, std::size_t size) const;

private:
    // The message's bits, zero from bit `bits` on, with room for one more
    // 64-bit read past the last byte.
    uint8_t packed[kMaxChars * 6 / 8 + 8] = {};
    std::size_t bits = 0;
};

}  // namespace targets
