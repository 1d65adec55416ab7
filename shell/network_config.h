#pragma once

#include <string>

namespace shell {

// The text values of the network configuration, as the network windows show
// and edit them.
struct Net_cfg_typ {
    std::string systemFunctionId;
    std::string iecIp;
    std::string backupIecIp;
    std::string kestraIp;
};

}  // namespace shell
