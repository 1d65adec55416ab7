#include "shell/network/network_file.h"

#include <exception>

#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"

namespace shell::network {

bool IsValidSystemFunctionId(std::string_view id) {
    if (id.size() < 6) return false;
    for (std::size_t i = 0; i < 2; ++i)
        if (id[i] < 'A' || id[i] > 'Z') return false;
    for (std::size_t i = 2; i < 6; ++i)
        if (id[i] < '0' || id[i] > '9') return false;
    return true;
}

bool ReadNetworkFile(const std::filesystem::path& file, NetworkSettings& settings, std::string* localAddress) {
    bool valid = false;
    try {
        const win::IniFile ini(file);
        const std::string id = ini.ReadString("Network", "system_function_id", "");
        valid = IsValidSystemFunctionId(id);
        if (valid) settings.systemFunctionId = id;
        settings.iecIp = ini.ReadString("Network", "iec_ip", settings.iecIp);
        settings.backupIecIp = ini.ReadString("Network", "backup_iec_ip", settings.backupIecIp);
        settings.kestraIp = ini.ReadString("Network", "kestra_ip", settings.kestraIp);
        settings.rtzTransferEnabled = ini.ReadBool("RTZ", "rtz_transfer_enabled", settings.rtzTransferEnabled);
    } catch (const std::exception&) {
        valid = false;  // handled as an invalid identifier
    }
    if (valid) {
        if (localAddress && !settings.kestraIp.empty()) *localAddress = settings.kestraIp;
        return true;
    }
    settings.systemFunctionId.clear();
    settings.iecIp.clear();
    settings.backupIecIp.clear();
    settings.kestraIp.clear();
    return false;
}

void ReadNetworkFile(const LocalAddressSink& setLocalAddress, Net_cfg_typ* record) {
    NetworkSettings settings = CurrentNetworkSettings();
    std::filesystem::path file;
    try {
        file = win::ProgramPath(kNetworkFileName);
    } catch (const std::exception&) {
        file.clear();  // reads as a missing file: the texts are cleared
    }
    std::string local;
    ReadNetworkFile(file, settings, setLocalAddress ? &local : nullptr);
    StoreNetworkSettings(settings);
    if (record) *record = {settings.systemFunctionId, settings.iecIp, settings.backupIecIp, settings.kestraIp};
    if (setLocalAddress && !local.empty()) setLocalAddress(local);
}

}  // namespace shell::network
