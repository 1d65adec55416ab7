#include "platform/win/program_folder.h"

#include "platform/win/file_replace.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace win {

namespace {

std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}

std::filesystem::path& FolderValue() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path ResolveProgramFolder(const std::string& programName, const std::string& envVar) {
    if (const char* value = std::getenv(envVar.c_str()); value && *value) return value;
    const auto home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / programName;
}

bool SeedProgramFolder(const std::filesystem::path& folder, const std::filesystem::path& defaults) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    if (defaults.empty() || !fs::is_directory(defaults, ec)) return true;

    bool ok = true;
    fs::recursive_directory_iterator it(defaults, fs::directory_options::skip_permission_denied, ec);
    if (ec) return false;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        const fs::path rel = it->path().lexically_relative(defaults);
        const fs::path dest = folder / rel;
        std::error_code e;
        if (it->is_directory(e)) {
            fs::create_directories(dest, e);
            if (e) ok = false;
        } else if (it->is_regular_file(e) && !fs::exists(fs::symlink_status(dest, e))) {
            fs::copy_file(it->path(), dest, fs::copy_options::skip_existing, e);
            if (e) ok = false;
        }
    }
    return ok;
}

std::filesystem::path PrepareProgramFolder(const std::string& programName, const std::string& envVar,
                                           const std::filesystem::path& defaults) {
    const auto folder = ResolveProgramFolder(programName, envVar);
    if (folder.empty()) return {};
    SeedProgramFolder(folder, defaults);
    // Nothing of this process writes yet: what a killed save left goes now.
    RemoveStaleReplacements(folder);
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) ? folder : std::filesystem::path();
}

std::filesystem::path ExecutableFile() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::filesystem::path FindDefaultsFolder(const std::filesystem::path& exeFile, const std::string& programName) {
    std::error_code ec;
    const auto dir = exeFile.parent_path();
    for (const auto& candidate :
         {dir / ".." / ".." / "data" / "defaults", dir / ".." / "share" / programName / "defaults"}) {
        const auto folder = candidate.lexically_normal();
        if (std::filesystem::is_directory(folder, ec)) return folder;
    }
    return {};
}

void SetProgramFolder(const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> lock(FolderMutex());
    FolderValue() = folder;
}

bool ProgramFolderSet() {
    std::lock_guard<std::mutex> lock(FolderMutex());
    return !FolderValue().empty();
}

std::filesystem::path ProgramFolder() {
    {
        std::lock_guard<std::mutex> lock(FolderMutex());
        if (!FolderValue().empty()) return FolderValue();
    }
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

std::filesystem::path ProgramPath(const std::filesystem::path& folder, std::string_view windowsPath) {
    if (!windowsPath.empty() && windowsPath.front() == '/') return std::filesystem::path(windowsPath);
    std::filesystem::path out = folder;
    std::string part;
    auto flush = [&] {
        if (!part.empty()) out /= part;
        part.clear();
    };
    for (char c : windowsPath) {
        if (c == '\\' || c == '/')
            flush();
        else
            part += c;
    }
    flush();
    return out;
}

std::filesystem::path ProgramPath(std::string_view windowsPath) { return ProgramPath(ProgramFolder(), windowsPath); }

}  // namespace win
