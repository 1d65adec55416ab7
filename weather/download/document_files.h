#pragma once

// Every document file of the weather download goes through these two: in
// memory a document is 8-bit text (code page 1252); on disk it is UTF-16
// little-endian behind a byte-order mark, and UTF-16 of either byte order
// as well as plain 8-bit files are read.

#include <string>

#include "platform/win/file_replace.h"

namespace weatherdl {

// True when the whole file was read; on false text keeps its value. A file
// with a mark and nothing behind it reads as plain 8-bit text (the two mark
// bytes); characters the code page lacks come back as '?'.
bool ReadTextFileAnyEncoding(const std::string& path, std::string* text);

// The mark and the text as UTF-16. The new file is written beside the old
// one and renamed over it, so a failed write leaves the old file as it was.
bool WriteUtf16File(const std::string& path, const std::string& text, win::FileAccess access = win::FileAccess::Keep);

// One plain file or folder name: not empty, not "." or "..", no '/'. A
// name that comes from a document must be one before it goes into a path.
bool PlainName(const std::string& name);

}  // namespace weatherdl
