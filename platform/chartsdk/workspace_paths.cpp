#include "platform/chartsdk/workspace_paths.h"

#include <filesystem>

#include "platform/chartsdk/sdk_handlers.h"
#include "platform/win/program_folder.h"

namespace chartsdk {

namespace fs = std::filesystem;

std::string GeodatabaseRoot() {
    std::string root = GetSDKConfigString("geodatabase", "root_path", "");
    if (root.empty())
        root = (win::ResolveProgramFolder(win::kPelvo3Folder.programName, win::kPelvo3Folder.envVar) / "Geodatabases")
                   .string();
    return root;
}

namespace {

constexpr int32_t kWrongName = static_cast<int32_t>(0x80000004u);
constexpr int32_t kNotRemoved = static_cast<int32_t>(0x80000016u);

// Folder `name` below `root`; empty for a name that is empty, absolute or
// leaves the root.
std::string FolderBelow(const std::string& root, const std::string& name) {
    if (name.empty() || fs::path(name).is_absolute()) return {};
    const fs::path base = fs::path(root).lexically_normal();
    const fs::path folder = (base / name).lexically_normal();
    const fs::path relative = folder.lexically_relative(base);
    if (relative.empty() || *relative.begin() == ".." || relative == ".") return {};
    return folder.string();
}

// 0 removed; `absent` when there is nothing; kNotRemoved on failure.
int32_t RemoveFolder(const std::string& folder, int32_t absent) {
    std::error_code ec;
    // A link in place of the folder is removed itself, never what it points to.
    if (fs::is_symlink(folder, ec)) return fs::remove(folder, ec) ? 0 : kNotRemoved;
    if (!fs::exists(folder, ec)) return absent;
    fs::remove_all(folder, ec);
    return ec ? kNotRemoved : 0;
}

}  // namespace

std::string WorkspaceFolder(const std::string& name) { return FolderBelow(GeodatabaseRoot(), name); }

int32_t RemoveWorkspace(const std::string& name) {
    const std::string folder = WorkspaceFolder(name);
    return folder.empty() ? kWrongName : RemoveFolder(folder, 4);
}

int32_t RemoveFromEncStorage(const std::string& name, const std::string& storageRoot) {
    if (name.empty() || fs::path(name).is_absolute()) return kWrongName;
    if (storageRoot.empty()) return 0;
    const std::string folder = FolderBelow(storageRoot, name);
    return folder.empty() ? kWrongName : RemoveFolder(folder, 0);
}

}  // namespace chartsdk
