#pragma once

// Starting a companion program from the program folder (the
// picture-in-picture program): only when its file is there and no process
// of that name runs yet, with an empty argument vector, in a session of
// its own (apart from this program's process group and terminal).

#include <filesystem>
#include <functional>
#include <string>

namespace bridge {

// Whether a process whose name is `name` runs, the names compared without
// regard to case; `procRoot` is the process table ("/proc").
bool ProcessRunning(const std::string& name, const std::filesystem::path& procRoot = "/proc");

enum class CompanionStart { kStarted, kAlreadyRunning, kMissing, kFailed };

// `launch` starts the file detached; false when it could not.
CompanionStart StartCompanion(const std::filesystem::path& program, const std::filesystem::path& procRoot,
                              const std::function<bool(const std::filesystem::path&)>& launch);

}  // namespace bridge
