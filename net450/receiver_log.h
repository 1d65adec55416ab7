#pragma once

// The network utilities log file: one entry per line, "dd.mm.yy hh:nn"
// (local time), a blank and the text, appended at the end.

#include <ctime>
#include <string>
#include <vector>

namespace net450 {

// "dd.mm.yy hh:nn" of a local time.
std::string LogTimestamp(std::time_t when);

// Appends one entry; throws std::ios_base::failure when the file cannot be
// written.
void AppendLogEntry(const std::string& path, const std::string& text, std::time_t when);

// Reads every line; false when the file does not exist. Throws on a read error.
bool ReadLogLines(const std::string& path, std::vector<std::string>& lines);

// Writes the lines over the file, each followed by a line feed; throws on error.
void WriteLogLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace net450
