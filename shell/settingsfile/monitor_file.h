#pragma once

// The monitor file: "Color/Auto_Monitor.cfg" when it exists, else
// "Color/Monitor.cfg" in the program folder. Read once at start-up, never
// written; a missing file gives every key its default.

#include <filesystem>
#include <span>
#include <string>

#include "shell/settingsfile/key_table.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/settingsfile/settings_read_result.h"

namespace shell {
struct SettingsRecord;
}  // namespace shell

namespace settingsfile {

// The file that ReadMonitorFile reads.
std::filesystem::path MonitorFilePath(const std::filesystem::path& programFolder);

// Reads the monitor keys into the block and the values. `screenWidth` and
// `screenHeight` decide which aspect key fills which aspect field. The result
// lists bad values and lines; the caller shows the read-error box (one box for
// the whole settings step).
SettingsReadResult ReadMonitorFile(const std::filesystem::path& programFolder, shell::SettingsRecord& block,
                                   SettingsFileValues& values, int screenWidth, int screenHeight);

// Minimum backlight of a monitor type text; 0 when the type is not known.
int BackMinOfMonitorType(const std::string& type);

// The key tables in reading order.
std::span<const SectionTable> MonitorFileSections();

}  // namespace settingsfile
