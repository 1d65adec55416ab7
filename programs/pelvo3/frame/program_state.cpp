#include "programs/pelvo3/frame/program_state.h"

#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <system_error>

#include "platform/win/program_folder.h"
#include "programs/pelvo3/display/program_display_detail.h"
#include "programs/pelvo3/targets/program_target_buttons.h"
#include "shell/globals.h"
#include "shell/navtex/navtex_store.h"
#include "shell/network/network_file.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/main_settings.h"
#include "shell/settingsfile/monitor_file.h"
#include "shell/startup/startup_values.h"

namespace pelvo3 {

namespace {

std::filesystem::path programFolder;
std::string ownAddress;
// The NAVTEX store could not be read whole nor set aside: it is not rewritten.
bool navtexWriteHeld = true;  // nothing read, nothing written
bool settingsHeldForTheDemo = false;

}  // namespace

std::filesystem::path LoadedProgramFolder() { return programFolder; }

std::string OwnNetworkAddress() { return ownAddress; }

std::vector<std::string> HostAddresses() {
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) addresses.emplace_back(text);
    }
    freeifaddrs(list);
    return addresses;
}

bool LoadProgramState(const ShowStartMessage& show) {
    auto defaults = win::FindDefaultsFolder(win::ExecutableFile(), win::kPelvo3Folder.programName);
    // A build folder outside the source tree still finds the bundled defaults.
    if (defaults.empty() && std::filesystem::is_directory(PELVO_SOURCE_DEFAULTS)) defaults = PELVO_SOURCE_DEFAULTS;
    programFolder = win::PrepareProgramFolder(win::kPelvo3Folder.programName, win::kPelvo3Folder.envVar, defaults);
    if (programFolder.empty()) {
        show({"Error !", "No program folder: set PELVO3_HOME to a writable folder."});
        return false;
    }
    win::SetProgramFolder(programFolder);
    // Files named without a folder lie in the program folder.
    std::error_code ec;
    std::filesystem::current_path(programFolder, ec);
    // A folder that cannot be made shows itself when it is used.
    for (const char* folder : startup::kProgramSubfolders)
        std::filesystem::create_directories(programFolder / folder, ec);

    const auto block = shell::LoadSettingsBlock(programFolder);  // a damaged block is set aside and defaults apply

    settingsfile::SettingsFileHost host;
    host.showMessage = [&show](const settingsfile::SettingsMessage& m) { show({m.title, m.text}); };
    const auto mainRead =
        settingsfile::ReadMainSettings(programFolder, shell::SettingsBlock, settingsfile::settingsFileValues, host);
    const auto monitorRead = settingsfile::ReadMonitorFile(programFolder, shell::SettingsBlock,
                                                           settingsfile::settingsFileValues, shell::screenWidth, shell::screenHeight);
    if (monitorRead.hasErrors() && !mainRead.errorShown) settingsfile::ShowSettingsReadError(host);
    settingsfile::ApplySettingsLimits(shell::SettingsBlock, settingsfile::settingsFileValues);
    // The display detail comes from the main settings file; an older block
    // still held it where the orientation is kept now.
    pelvo3::TakeOverOlderDisplayDetail(shell::SettingsBlock, block.result == shell::SettingsLoadResult::Loaded);
    // A block that does not keep the tool buttons yet starts with every target and stored object shown.
    pelvo3::TakeOverTargetButtons(shell::SettingsBlock);
    pelvo3::TakeOverObjectButtons(shell::SettingsBlock);

    shell::network::ReadNetworkFile({}, &shell::netConfig);
    // The NAVTEX store is read by the start-up step when NAVTEX is on; until
    // then the store on disk is not written over.
    navtexWriteHeld = true;
    settingsHeldForTheDemo = false;

    shell::SetSettingsFolder(programFolder);
    shell::SettingsSaveHooks hooks;
    hooks.writeMainSettings = [] {
        return settingsfile::WriteMainSettings(programFolder, shell::SettingsBlock, settingsfile::settingsFileValues);
    };
    shell::SetSettingsSaveHooks(std::move(hooks));
    settingsfile::ApplySettingsPortRules(shell::SettingsBlock, settingsfile::settingsFileValues);
    // The station's own address on the ship's network; without one the
    // last address of the host stands.
    ownAddress = startup::ChooseOwnAddress(HostAddresses());
    shell::initialsLoaded = true;
    return true;
}

void ReadNavtexStore() {
    if (programFolder.empty()) return;
    navtexWriteHeld = shell::navtex::LoadNavtexStore(shell::navtex::NavtexStorePath(programFolder), shell::navtexRing).writeHeld;
}

void HoldSettingsForTheDemo() { settingsHeldForTheDemo = true; }
bool SettingsHeldForTheDemo() { return settingsHeldForTheDemo; }

shell::SettingsSaveResult SaveProgramState() {
    if (programFolder.empty() || settingsHeldForTheDemo) return shell::SettingsSaveResult::NotReady;
    const shell::SettingsSaveResult result = shell::SaveSettings(false);
    if (!navtexWriteHeld) shell::navtex::WriteNavtexFile(shell::navtex::NavtexStorePath(programFolder), shell::navtexRing, shell::navtex::navtexNewest);
    return result;
}

}  // namespace pelvo3
