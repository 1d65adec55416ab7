#pragma once

// The ship's IEC 61162-450 identity of this ECDIS and the addresses of its
// network adapters, read once from the network file at start-up and kept
// until the program ends. This is the one home of these program-wide values.
// Written on the main thread during start-up only; read anywhere after.

#include <string>

namespace shell::network {

extern std::string systemFunctionId;  // "EI0001": two capitals, four digits; empty = not configured
extern std::string iecIp;             // adapter on the primary 450 network
extern std::string backupIecIp;       // adapter on the backup 450 network
extern std::string kestraIp;          // own address on the office/ship LAN
extern bool rtzTransferEnabled;       // route exchange over the 450 network

// The same values as one record, for code that reads the file without
// touching the program-wide ones.
struct NetworkSettings {
    std::string systemFunctionId;
    std::string iecIp;
    std::string backupIecIp;
    std::string kestraIp;
    bool rtzTransferEnabled = false;
};

NetworkSettings CurrentNetworkSettings();
void StoreNetworkSettings(const NetworkSettings& settings);

}  // namespace shell::network
