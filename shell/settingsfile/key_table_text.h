#pragma once

// The key tables as readable text, one line per key: section, key, type,
// access, default, accepted values and start-up limit. For the maintainer's
// documentation and the diagnostics window.

#include <span>
#include <string>

#include "shell/settingsfile/key_table.h"

namespace settingsfile {

std::string DescribeKeyTables(std::span<const SectionTable> sections);

}  // namespace settingsfile
