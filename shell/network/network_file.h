#pragma once

// The network file "Network.ini" in the program folder: this station's
// system function identifier, its adapter addresses and the route-exchange
// switch. The main program only reads it; the translator also writes it.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "shell/network/network_settings.h"
#include "shell/network_config.h"

namespace shell::network {

inline constexpr const char* kNetworkFileName = "Network.ini";

// At least six characters: two capitals 'A'..'Z', then four digits; what
// follows the sixth character is not examined.
bool IsValidSystemFunctionId(std::string_view id);

// Reads the file into settings. Missing keys keep the current values; a
// missing file reads as empty. With a valid identifier the four texts are
// taken (and a non-empty kestraIp goes to *localAddress when given);
// otherwise, or when reading fails, the four texts are cleared.
// rtzTransferEnabled is taken either way. True when the identifier is valid.
bool ReadNetworkFile(const std::filesystem::path& file, NetworkSettings& settings, std::string* localAddress = nullptr);

// Receives the own LAN address for the main window's sockets and FTP client.
using LocalAddressSink = std::function<void(const std::string&)>;

// Start-up form: reads the program folder's file into the program-wide
// values. setLocalAddress is given when the main window exists; record, when
// given, receives the four texts as well (the network windows' record).
void ReadNetworkFile(const LocalAddressSink& setLocalAddress = {}, Net_cfg_typ* record = nullptr);

}  // namespace shell::network
