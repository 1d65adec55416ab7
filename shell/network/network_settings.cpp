#include "shell/network/network_settings.h"

namespace shell::network {

std::string systemFunctionId;
std::string iecIp;
std::string backupIecIp;
std::string kestraIp;
bool rtzTransferEnabled = false;

NetworkSettings CurrentNetworkSettings() {
    return {systemFunctionId, iecIp, backupIecIp, kestraIp, rtzTransferEnabled};
}

void StoreNetworkSettings(const NetworkSettings& settings) {
    systemFunctionId = settings.systemFunctionId;
    iecIp = settings.iecIp;
    backupIecIp = settings.backupIecIp;
    kestraIp = settings.kestraIp;
    rtzTransferEnabled = settings.rtzTransferEnabled;
}

}  // namespace shell::network
