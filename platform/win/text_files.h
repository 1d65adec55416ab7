#pragma once

// Text files as the program keeps its documents: in memory 8-bit text in
// code page 1252; on disk UTF-16 little-endian behind a byte-order mark.
// Reading takes UTF-16 of either byte order as well as plain 8-bit files.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/win/file_replace.h"

namespace win {

// True when the whole file was read; on false text keeps its value. A file
// with a mark and nothing behind it reads as plain 8-bit text (the two mark
// bytes); one byte behind a mark is no text (false); characters the code
// page lacks come back as '?'.
bool ReadTextFileAnyEncoding(const std::filesystem::path& file, std::string* text);

// The mark and the text as UTF-16. The new file is written beside the old
// one and renamed over it, so a failed write leaves the old file as it was.
bool WriteUtf16File(const std::filesystem::path& file, std::string_view text, FileAccess access = FileAccess::Keep);

// The bytes WriteUtf16File writes.
std::string Utf16FileBytes(std::string_view text);
// The 8-bit text of file bytes: UTF-16 of either byte order behind its mark
// (an odd last byte dropped), any other bytes as they stand.
std::string TextOfFileBytes(std::string_view bytes);

}  // namespace win
