#pragma once

// Reading a whole text file whatever its encoding: files that begin with a
// UTF-16 byte-order mark (either byte order) are converted to the program's
// 8-bit code page, every other file is taken byte for byte
// (win::ReadTextFileAnyEncoding).

#include <filesystem>
#include <string>

namespace shell::text {

// True when the whole file was read into text; false when it does not exist,
// is empty, cannot be opened or is read short (text is then empty).
bool ReadTextFileAnyEncoding(const std::filesystem::path& file, std::string& text);

}  // namespace shell::text
