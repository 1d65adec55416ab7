#pragma once

// User settings files (".ordcfg"): the current display mode's chart display
// settings ("MapConfig"), its viewing-group selection ("ViewGroups") and the
// operator's control settings of the main window in their sections, so a
// mariner keeps and restores a whole set-up. The program gives the control
// settings as a table of keys bound to its records. A file is read and
// checked whole before anything is applied: a damaged file changes nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace chart {
class TMapViewingGroup;
}  // namespace chart
namespace win {
class IniFile;
}

namespace display {

class TMapConfig;

enum class UserSettingType { Bool, Int, Double };

// One control setting: its section and key, and how the program reads and
// applies it (apply runs the control's handler as an operator's change would).
struct UserSettingKey {
    const char* section;
    const char* key;
    UserSettingType type;
    std::function<double()> get;
    std::function<void(double)> apply;
};

// The sections of the control settings in the order they are written.
extern const char* const kUserSettingSections[6];
constexpr const char* kUserSettingsExtension = ".ordcfg";

// The name with ".ordcfg" unless it already ends so (in any case).
std::filesystem::path WithUserSettingsExtension(std::filesystem::path file);

// True when every part was written; *error names the part that failed.
bool SaveUserSettings(const std::filesystem::path& file, const TMapConfig& config, const chart::TMapViewingGroup& tree,
                      const std::vector<UserSettingKey>& keys, std::string* error);

// Reads and checks the whole file, then applies it: the catalogue, the
// tree, then every key in table order. False with *error (and nothing
// applied) for a missing, unreadable or damaged file.
bool LoadUserSettings(const std::filesystem::path& file, TMapConfig& config, chart::TMapViewingGroup& tree,
                      const std::vector<UserSettingKey>& keys, std::string* error);

}  // namespace display
