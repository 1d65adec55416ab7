#pragma once

// The network file Network.ini shared with the ECDIS: this station's system
// function identifier, the 450 adapter address, a backup adapter address and
// the address of the ECDIS network where the outputs listen. The checks of
// the network window live here so they can be tested without a display.

#include <filesystem>
#include <string>

#include "shell/network/network_file.h"

namespace translator {

class config_manager;

// What the network window shows and whether its buttons may be used.
struct network_check {
    bool valid = true;
    bool sfiError = false;  // the SFI hint is shown
    bool iecFault = false;  // label marked
    bool backupFault = false;
    bool kestraFault = false;
    bool saveEnabled = false;
    bool lockEnabled = false;
};

class network_config {
public:
    static constexpr const char* kFileName = shell::network::kNetworkFileName;
    static constexpr const char* kSection = "Network";

    network_config(std::filesystem::path folder, config_manager* settings);

    std::string system_function_id = "EI9999";
    std::string iec_ip;
    std::string backup_iec_ip;
    std::string kestra_ip;
    bool locked = false;
    std::string errorText;

    bool NetworkFileExists() const;
    bool LoadNetworkFile();
    bool SaveNetworkFile();
    void ValuesFromSettings();
    void ValuesToSettings();

    static bool IsValidIpAddress(const std::string& text);
    // The window's check of its edited texts.
    static network_check Validate(const std::string& sfi, const std::string& iec, const std::string& backup,
                                  const std::string& kestra, bool changed, bool locked);

    std::filesystem::path FileName() const { return folder_ / kFileName; }

private:
    std::filesystem::path folder_;
    config_manager* settings_;
};

}  // namespace translator
