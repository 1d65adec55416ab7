#pragma once

// Switching the workstation off is never done by the program itself: when
// the mariner asks for it at exit, the request is recorded here (a line in
// the program folder's Log/switch_off.log) for the installation's own
// power management to act on. Nothing else ever writes it.

#include <filesystem>
#include <string_view>

namespace win {

// Appends "<local time> switch-off requested: <why>"; false when the log
// cannot be written.
bool RecordSwitchOffRequest(const std::filesystem::path& programFolder, std::string_view why);

}  // namespace win
