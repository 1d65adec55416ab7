#include "bridge/companion_start.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace bridge {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

bool ProcessRunning(const std::string& name, const std::filesystem::path& procRoot) {
    // The kernel keeps at most 15 characters of a process name.
    const std::string wanted = Lower(name.substr(0, 15));
    std::error_code ec;
    for (std::filesystem::directory_iterator it(procRoot, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        std::ifstream comm(it->path() / "comm");
        std::string running;
        if (comm && std::getline(comm, running) && Lower(running) == wanted) return true;
    }
    return false;
}

CompanionStart StartCompanion(const std::filesystem::path& program, const std::filesystem::path& procRoot,
                              const std::function<bool(const std::filesystem::path&)>& launch) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec)) return CompanionStart::kMissing;
    if (ProcessRunning(program.filename().string(), procRoot)) return CompanionStart::kAlreadyRunning;
    return launch && launch(program) ? CompanionStart::kStarted : CompanionStart::kFailed;
}

}  // namespace bridge
