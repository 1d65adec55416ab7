#pragma once

// Writes a whole file so that a failure never leaves it half written: the
// new text goes into a temporary file beside the target, which is flushed
// and then renamed over it. Until the rename the old file stays as it was.
// Also reads a whole file.

#include <filesystem>
#include <string>
#include <string_view>

namespace win {

enum class FileAccess {
    Keep,       // the old file's permissions, or the usual ones for a new file
    OwnerOnly,  // read and write for the owner alone (files that hold passwords)
};

// Through a symbolic link the file it names is replaced and the link kept.
bool ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes,
                         FileAccess access = FileAccess::Keep);

// The temporaries of replacements a killed process left behind (and those
// of the former profile-file writer, ".ini-XXXXXX") are removed: in `folder`
// and its immediate sub-folders, those older than a minute (a younger one
// may belong to a replacement running now). Returns how many were removed.
int RemoveStaleReplacements(const std::filesystem::path& folder);

// False when the file cannot be opened or read to its end.
bool ReadFileBytes(const std::filesystem::path& file, std::string* bytes);

}  // namespace win
