#pragma once

// Whether a path stays inside a folder once every link on its way is
// followed: what the program deletes or writes on the word of a document or
// a download must not reach anything outside the folder it belongs to.

#include <filesystem>

namespace win {

// False for the folder itself, for an empty path or folder, and when either
// cannot be resolved.
bool LiesInside(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace win
