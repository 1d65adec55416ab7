#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win/ini_file.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"
#include "shell/settingsfile/monitor_file.h"
#include "support/temp_dir.h"

namespace settingsfile {

// A program folder with a zeroed block, start values and a host that records
// the message boxes instead of showing them.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        block = std::make_unique<shell::SettingsRecord>();
        values = SettingsFileValues{};
        // Program-wide values the file fills, back to their start values.
        shell::exportId.clear();
        shell::exportId2.clear();
        shell::routeToRadarLocalIp = "0.0.0.0";
        shell::latestChartLoadPath.clear();
        shell::latestAioLoadPath.clear();
        shell::ecdisId = "0";
        shell::chartCopyPath.clear();
        shell::frameLookSwitch = false;
        host.showMessage = [this](const SettingsMessage& m) { messages.push_back(m); };
        host.antennaOffsetChanged = [this] { ++antennaOffsetCalls; };
    }

    SettingsTargets targets() { return SettingsTargets{*block, values}; }
    std::filesystem::path iniPath() const { return dir.file(kMainSettingsFileName); }
    void WriteIni(const std::string& text) { dir.write(kMainSettingsFileName, text); }
    std::string IniText() const { return testsupport::TempDir::read(iniPath()); }
    std::string IniValue(const std::string& section, const std::string& key) const {
        win::IniFile ini(iniPath());
        return ini.ReadString(section, key, "<missing>");
    }

    SettingsReadResult Start() { return ReadMainSettings(dir.path(), *block, values, host); }
    bool Save() { return WriteMainSettings(dir.path(), *block, values); }
    // A new run: the block as the block file kept it, program values fresh.
    SettingsReadResult Restart() {
        values = SettingsFileValues{};
        return Start();
    }

    int ErrorBoxes() const {
        int n = 0;
        for (const SettingsMessage& m : messages)
            if (m.title == ".ini file read Error !") ++n;
        return n;
    }

    testsupport::TempDir dir;
    std::unique_ptr<shell::SettingsRecord> block;
    SettingsFileValues values;
    SettingsFileHost host;
    std::vector<SettingsMessage> messages;
    int antennaOffsetCalls = 0;
};

}  // namespace settingsfile
