#include "net450/exception_text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace net450 {

std::string ExceptionClassName(const std::exception& e) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : typeid(e).name();
    std::free(demangled);
    // Drop ABI tags such as "[abi:cxx11]".
    for (size_t open; (open = name.find("[abi:")) != std::string::npos;) {
        const size_t close = name.find(']', open);
        if (close == std::string::npos) break;
        name.erase(open, close - open + 1);
    }
    return name;
}

}  // namespace net450
