#pragma once

// The route transfer log: one event a line, "dd.mm.yy hh:nn" and the text,
// lines ended by CR LF, appended and only ever shortened by trimming.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace rtz {

// The line as written, without its line end.
std::string TransferLogLine(std::time_t when, const std::string& text);

// Appends one line; false with the reason in error.
bool AppendTransferLog(const std::filesystem::path& file, const std::string& line, std::string& error);

// The lines of the log; empty when there is none.
std::vector<std::string> ReadTransferLog(const std::filesystem::path& file);

// When the log holds maxLines or more, only its last maxLines / 2 lines stay:
// the number kept, 0 when nothing was cut, -1 with error when the file could
// not be read or written.
int TrimTransferLog(const std::filesystem::path& file, int maxLines, std::string& error);

}  // namespace rtz
