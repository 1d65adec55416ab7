#pragma once

// The workstation's system id: the chart kernel's setup gives every
// workstation one, and the data centre knows the vessel by it. It is the
// value "SystemID" of HKEY_LOCAL_MACHINE "SOFTWARE\Z-Ivi\CM93v3\Enum".

#include <string>

#include "platform/win/registry.h"

namespace win {

inline constexpr const char* kSystemIdKey = "SOFTWARE\\Z-Ivi\\CM93v3\\Enum";
inline constexpr const char* kSystemIdName = "SystemID";

// Empty when the store has none.
std::string ReadSystemId(const Registry& registry);
// Gives a store without a system id a new one (a GUID), as the setup does
// on a new workstation; an id already there is kept. True when the store
// holds one afterwards.
bool EnsureSystemId(Registry& registry);

}  // namespace win
