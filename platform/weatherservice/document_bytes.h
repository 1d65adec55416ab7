#pragma once

// The document files the program and the data centre exchange: UTF-16
// little-endian behind a byte-order mark on disk, 8-bit text (code page
// 1252) in memory.

#include <string>
#include <string_view>

namespace weatherservice {

// The mark and the text as UTF-16.
std::string DocumentBytes(std::string_view text);
// The 8-bit text of file bytes: UTF-16 of either byte order behind its mark
// (an odd last byte dropped), any other bytes as they stand.
std::string DocumentText(std::string_view bytes);

}  // namespace weatherservice
