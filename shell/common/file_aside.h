#pragma once

// Files the program could not accept are moved aside, never overwritten.

#include <filesystem>

namespace shell::common {

// Moves `file` to "<file>.damaged", or ".damaged-2" ... ".damaged-999" when
// that is taken, so that the next save cannot overwrite it while its bytes
// stay on disk for a maintainer. Returns the new name; empty when the file
// could not be moved.
std::filesystem::path SetDamagedFileAside(const std::filesystem::path& file);

}  // namespace shell::common
