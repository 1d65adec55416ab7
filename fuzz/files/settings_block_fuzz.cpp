// One settings block file through the start-up: loading (bit 0 of the first
// byte asks for the right CRC, so that mutations reach the values), the
// main settings file read over it, the limits and port rules, the sensor
// sources taken from it, and the main settings file written from it. A
// block that loads may hold any bytes at all.

#include <cstring>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "shell/common/crc32.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if ((data[0] & 1) != 0) {
        bytes.resize(shell::kSettingsRecordSize, 0);
        const uint32_t crc = shell::common::Crc32Update(shell::kSettingsCrcStart, bytes.data(), shell::kSettingsRecordSize);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    }
    const auto& folder = fuzzfiles::ScratchFolder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    fuzzfiles::WriteScratch("dta4.res", bytes.data(), bytes.size());

    static shell::SettingsRecord block;
    const shell::SettingsLoadReport report = shell::LoadSettingsFile(block, folder);
    fuzzfiles::Require((report.result == shell::SettingsLoadResult::Loaded) == ((data[0] & 1) != 0));

    static settingsfile::SettingsFileValues values;
    values = settingsfile::SettingsFileValues{};
    settingsfile::SettingsFileHost host;
    host.showMessage = [](const settingsfile::SettingsMessage&) {};
    settingsfile::ReadMainSettings(folder, block, values, host);
    settingsfile::ApplySettingsLimits(block, values);
    settingsfile::ApplySettingsPortRules(block, values);
    settingsfile::WriteMainSettings(folder, block, values);
    return 0;
}
