#pragma once

// A program folder for one test of the program's parts: PELVO3_HOME names
// it, the program-wide records start from nothing as in a fresh process,
// and the working folder (which the start-up changes) comes back at the end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/panels/panel_libraries.h"
#include "sensors/own_ship.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"

class FreshProgram {
public:
    explicit FreshProgram(const std::filesystem::path& home) : oldFolder_(std::filesystem::current_path()) {
        ::setenv("PELVO3_HOME", home.c_str(), 1);
        shell::SettingsBlock = shell::SettingsRecord{};
        settingsfile::settingsFileValues = settingsfile::SettingsFileValues{};
        sensors::ResetOwnShipState();
        sensors::ResetSensorSources();
        sensors::ResetSentenceHandlers();
        panels::ProgramPanels().Forget();
    }
    ~FreshProgram() {
        std::error_code ec;
        std::filesystem::current_path(oldFolder_, ec);
        ::unsetenv("PELVO3_HOME");
    }
    FreshProgram(const FreshProgram&) = delete;
    FreshProgram& operator=(const FreshProgram&) = delete;

private:
    std::filesystem::path oldFolder_;
};

// Writes the folder's main settings file before the first start: the
// bundled one (from `defaultsFolder`) with these lines added at the top of
// their sections. False when a section is not in the bundled file.
inline bool SeedMainSettings(const std::filesystem::path& home, const std::filesystem::path& defaultsFolder,
                             const std::vector<std::pair<std::string, std::string>>& sections) {
    std::ifstream in(defaultsFolder / "DIDidazo.ini");
    std::stringstream text;
    text << in.rdbuf();
    std::string ini = text.str();
    for (const auto& [name, lines] : sections) {
        const std::string section = "[" + name + "]\n";
        const auto at = ini.find(section);
        if (at == std::string::npos) return false;
        ini.insert(at + section.size(), lines);
    }
    std::ofstream(home / "DIDidazo.ini") << ini;
    return true;
}
