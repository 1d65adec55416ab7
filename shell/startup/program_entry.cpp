#include "shell/startup/program_entry.h"

#include <algorithm>
#include <cctype>

#include "platform/win/ini_file.h"
#include "shell/settings_block.h"

namespace startup {

bool HasNoSplashOption(const std::vector<std::string>& arguments) {
    for (std::string argument : arguments) {
        std::transform(argument.begin(), argument.end(), argument.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (argument.find("/NOSPLASH") != std::string::npos) return true;
    }
    return false;
}

bool ReadFrameLook(const std::filesystem::path& mainSettingsFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(mainSettingsFile, ec)) return false;
    const win::IniFile ini(mainSettingsFile);
    return ini.ReadBool("Options", "win95_look_enabled", false);
}

EntryFailure HandleEntryFailure(int32_t settingsMarker, std::string_view what,
                                const std::filesystem::path& programFolder) {
    EntryFailure failure;
    if (settingsMarker == kApplyingSettingsMarker) {
        failure.caption = "Corrupted setup parameters";
        failure.text = "Loading defaut. RESTART Kestra !";
        failure.blockSetAside = shell::SetSettingsFileAside(programFolder);
        return failure;
    }
    failure.caption = kInstanceName;
    failure.text = what.empty() ? std::string("Unknown error") : std::string(what);
    return failure;
}

}  // namespace startup
