#pragma once

// The system's message texts for result codes, as the system tables give
// them: Windows error numbers and the HRESULTs the services return.

#include <cstdint>
#include <string>

namespace win {

// The text for the code, with its closing full stop; empty when the
// system has none. An HRESULT that wraps a Windows error number
// (0x8007xxxx) has that number's text.
std::string SystemMessageText(int32_t code);

}  // namespace win
