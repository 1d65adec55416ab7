#include "platform/weatherservice/error_info.h"

#include <optional>

namespace weatherservice {

namespace {
thread_local std::optional<std::u16string> threadError;
}

void SetErrorInfo(std::u16string description) { threadError = std::move(description); }

bool GetErrorInfo(std::u16string* description) {
    if (!threadError) return false;
    if (description) *description = std::move(*threadError);
    threadError.reset();
    return true;
}

void ClearErrorInfo() { threadError.reset(); }

}  // namespace weatherservice
