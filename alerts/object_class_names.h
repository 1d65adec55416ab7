#pragma once

// The English display name of a chart object class code. Pure; any thread.

#include <cstdint>
#include <string>

namespace alerts {

// "Unknwown (<code>)" for a code without a name (the text as the program
// has always shown it).
std::string ObjectClassName(int32_t code);

}  // namespace alerts
