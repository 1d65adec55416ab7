#pragma once

// Service mode as the program's parts read it: on while the marker file lies
// in the program folder (written and removed only by the service command).

#include <filesystem>
#include <system_error>

#include "interaction/service_mode.h"

namespace pelvo3 {

inline bool ServiceModeOn(const std::filesystem::path& programFolder) {
    std::error_code ec;
    return !programFolder.empty() && std::filesystem::exists(programFolder / interaction::kServiceMarkerName, ec);
}

}  // namespace pelvo3
