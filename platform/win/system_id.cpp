#include "platform/win/system_id.h"

#include "platform/win/guid.h"

namespace win {

std::string ReadSystemId(const Registry& registry) {
    return registry.ReadString(Registry::Root::LocalMachine, kSystemIdKey, kSystemIdName);
}

bool EnsureSystemId(Registry& registry) {
    if (!ReadSystemId(registry).empty()) return true;
    std::string id;
    return NewGuidText(&id) && registry.WriteString(Registry::Root::LocalMachine, kSystemIdKey, kSystemIdName, id);
}

}  // namespace win
