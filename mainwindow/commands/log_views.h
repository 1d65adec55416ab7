#pragma once

// The "Log" tab as plain values: the day's files, which log buttons a day
// enables, and how the text viewer is set up for each log.

#include <filesystem>
#include <functional>
#include <string>

namespace mainwindow::logviews {

enum class Log { kTwentyMinutes, kNoon, kDetails, kEncUsage, kDeadReckoningFix };

struct Day {
    int year = 2026, month = 1, day = 1;
};

// "Log/DRyymmdd.txt" under the program folder.
std::filesystem::path DeadReckoningFile(const std::filesystem::path& programFolder, const Day& day);
// The text file a button shows (the voyage logs are written there first), in
// the program folder's one "Log" folder.
std::filesystem::path LogFile(const std::filesystem::path& programFolder, Log log, const Day& day);

struct Buttons {
    bool deadReckoningFix = false;  // the day's DR file exists
    bool voyageLogs = false;        // "20 min.", "Noon", "Details": the day's replay file exists
};
Buttons EnabledFor(const std::filesystem::path& programFolder, const Day& day,
                   const std::function<bool(const std::filesystem::path&)>& exists);

struct ViewerSetup {
    int width = 550, height = 400;
    int headingLines = 3;
    bool setEncFlag = false;  // the ENC-log print flag is set (true) or cleared (false) ...
    bool touchEncFlag = false;  // ... only when this is true
};
ViewerSetup ViewerFor(Log log);

}  // namespace mainwindow::logviews
