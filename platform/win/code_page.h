#pragma once

// The Windows code page 1252 that the program's 8-bit texts use, and its
// conversions to and from UTF-8 and UTF-16 where text meets files or
// components that speak Unicode. The five byte values that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, as Windows maps them, so that every 8-bit
// text survives a round trip.

#include <string>
#include <string_view>

namespace win {

// The Unicode code point of one code page byte.
char32_t Cp1252ToUnicode(unsigned char c);
// The code page byte of a code point; false when the code page has none.
bool UnicodeToCp1252(char32_t u, unsigned char& c);

std::string Cp1252ToUtf8(std::string_view text);

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or
// values above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// UTF-8 to code page 1252. A character the code page lacks becomes the
// numeric reference "&#N;" when references are wanted (text bound for XML),
// else '?'. Malformed input bytes are taken as code page bytes.
std::string Utf8ToCp1252(std::string_view text, bool numericReferences);

// UTF-16 code units (either byte order already resolved) to code page 1252;
// a character the code page lacks becomes '?'.
std::string Utf16ToCp1252(std::u16string_view text);
// Code page 1252 to UTF-16: every byte one code unit.
std::u16string Cp1252ToUtf16(std::string_view text);

// UTF-16 as little-endian bytes, no byte-order mark, and back (an odd last
// byte is dropped).
std::string Utf16ToBytes(std::u16string_view text);
std::u16string BytesToUtf16(std::string_view bytes);

}  // namespace win
