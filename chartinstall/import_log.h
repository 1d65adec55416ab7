#pragma once

// The day's import log "<program folder>/Log/S63Import yymmdd.log", which
// every chart installer job appends to, and the listing of earlier days'
// logs for the "View Logs" tab.

#include <string>
#include <vector>

namespace chartinstall {

// "dd.mm.yy hh:nn" of a local date-time (days since 30 December 1899).
std::string StampText(double localDateTime);
std::string NowStampText();

// The log of the day of `localDate`.
std::string ImportLogPath(const std::string& programFolder, double localDate);

// Builds the line as the loading threads write it: stamped, indented by the
// stamp's width plus one blank, or the text alone.
std::string FormatLogLine(const std::string& text, bool timestamp, bool indent, double localDateTime);
// Appends one line and a line break; false when the file cannot be written
// (the caller goes on without it).
bool AppendLogLine(const std::string& path, const std::string& line);

struct ImportLogFile {
    int day = 0;  // whole days since 30 December 1899
    std::string path;
};
// The dated, non-empty "S63Import*.log" files of <program folder>/Log, in
// the order the folder lists them.
std::vector<ImportLogFile> ListImportLogs(const std::string& programFolder);
// The date of a log file's name: characters 11 to 16 as yymmdd (year
// 2000 to 2099); false when they form no valid date or the name is shorter
// than 20 characters.
bool ImportLogDate(const std::string& fileName, int* day);

}  // namespace chartinstall
