#pragma once

// A program folder for one test of the program's parts: PELVO3_HOME names
// it, the program-wide records start from nothing as in a fresh process,
// and the working folder (which the start-up changes) comes back at the end.

#include <cstdlib>
#include <filesystem>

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
