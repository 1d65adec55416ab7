#pragma once

// The main settings file "DIDidazo.ini": read once at start-up right after
// the settings block (every key present overrides its field, an absent key
// leaves the field's value or resets it to its fixed default), written by
// every settings save.

#include <filesystem>
#include <span>

#include "shell/settingsfile/key_table.h"
#include "shell/settingsfile/settings_file_values.h"
#include "shell/settingsfile/settings_read_result.h"

namespace shell {
struct SettingsRecord;
}  // namespace shell

namespace settingsfile {

constexpr const char* kMainSettingsFileName = "DIDidazo.ini";
constexpr const char* kProgramVersionText = "Ver. 4.8.3.5 S.2";

// Reads the sections in start-up order. A bad value reads as its key's
// default and reading goes on; garbage lines are listed. When anything was
// wrong the read-error box is shown once through the host. The alarm
// behaviour note is shown through the host as well.
SettingsReadResult ReadMainSettings(const std::filesystem::path& programFolder, shell::SettingsRecord& block,
                                    SettingsFileValues& values, const SettingsFileHost& host);

// Writes the user-changeable keys. The file is replaced as a whole: on any
// failure the old file stays as it was and false is returned. Lines and keys
// the program does not know are kept.
bool WriteMainSettings(const std::filesystem::path& programFolder, shell::SettingsRecord& block, SettingsFileValues& values);

// The limits the start-up applies once the file is read: waypoint defaults
// and track-control values to their ranges (tc_warning 0..4 with autopilot
// type 0 or 1, else 0..3), an autopilot type above 3 to 0, an anchor range
// outside 1..100 to 1, and tc_rot_max 8 while track control is off.
void ApplySettingsLimits(shell::SettingsRecord& block, const SettingsFileValues& values);

// The port rules at the end of the start-up: with track control off the
// autopilot connection (sensor function 29) loses its source; a fitness
// alarm port above 0 is switched on.
void ApplySettingsPortRules(shell::SettingsRecord& block, const SettingsFileValues& values);

// The note shown once when withdrawn audible area alarms were still on.
SettingsMessage AlarmBehaviourChangeMessage();

// The key tables in reading order (for the tests and the documentation).
std::span<const SectionTable> MainSettingsSections();

// Active AIS range in nautical miles of range index 0..8; 9999 for any other.
int32_t ActiveAisRangeNm(int index);
// Track-selection period in days of period index 0..10 (nearest end outside).
double TrackSelectPeriodDays(int index);

}  // namespace settingsfile
