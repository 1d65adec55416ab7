#pragma once

#include <exception>
#include <string>

namespace net450 {

// The class name of an exception as the status and log texts show it
// ("std::bad_alloc"), without compiler decorations.
std::string ExceptionClassName(const std::exception& e);

}  // namespace net450
