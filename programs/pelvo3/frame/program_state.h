#pragma once

// What the program reads from its folder when it starts and writes back when
// it closes: the settings block, the main settings file with the monitor
// file, the network file and the NAVTEX store. The full start-up sequence
// grows around these steps.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/settings_block.h"

namespace pelvo3 {

struct ProgramStartMessage {
    std::string caption;
    std::string text;
};
using ShowStartMessage = std::function<void(const ProgramStartMessage&)>;

// Prepares the program folder (seeded from the bundled defaults), makes it
// the current folder and loads every stored setting into the program-wide
// state. False only when no program folder could be had at all.
bool LoadProgramState(const ShowStartMessage& show);

// Reads the NAVTEX store of the program folder (the start-up step, with
// NAVTEX on); only a store read whole is written back.
void ReadNavtexStore();

// Writes the settings (block and main settings file, under their gates) and
// the NAVTEX store when it was read. What became of the settings.
shell::SettingsSaveResult SaveProgramState();

// The demo voyage ran in this process: its made-up ship, route and replay
// are not the mariner's, so nothing is written back until the program ends
// (SaveProgramState does nothing and says NotReady).
void HoldSettingsForTheDemo();
bool SettingsHeldForTheDemo();

std::filesystem::path LoadedProgramFolder();

// The host's IPv4 addresses, interface by interface.
std::vector<std::string> HostAddresses();
// This station's address as the start chose it (empty before the start or
// on a host without an IPv4 address).
std::string OwnNetworkAddress();

}  // namespace pelvo3
