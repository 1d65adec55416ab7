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

std::string WorkspaceFolder(const std::string& name) {
    if (name.empty() || fs::path(name).is_absolute()) return {};
    const fs::path root = fs::path(GeodatabaseRoot()).lexically_normal();
    const fs::path folder = (root / name).lexically_normal();
    const fs::path relative = folder.lexically_relative(root);
    if (relative.empty() || *relative.begin() == ".." || relative == ".") return {};
    return folder.string();
}

int32_t RemoveWorkspace(const std::string& name) {
    const std::string folder = WorkspaceFolder(name);
    if (folder.empty()) return static_cast<int32_t>(0x80000004u);
    std::error_code ec;
    // A link in place of the folder is removed itself, never what it points to.
    if (fs::is_symlink(folder, ec)) return fs::remove(folder, ec) ? 0 : static_cast<int32_t>(0x80000016u);
    if (!fs::exists(folder, ec)) return 4;
    fs::remove_all(folder, ec);
    return ec ? static_cast<int32_t>(0x80000016u) : 0;
}

int32_t RemoveFromEncStorage(const std::string& name, const std::string& storageRoot) {
    if (name.empty() || fs::path(name).is_absolute()) return static_cast<int32_t>(0x80000004u);
    if (storageRoot.empty()) return 0;
    const fs::path root = fs::path(storageRoot).lexically_normal();
    const fs::path folder = (root / name).lexically_normal();
    const fs::path relative = folder.lexically_relative(root);
    if (relative.empty() || *relative.begin() == ".." || relative == ".") return static_cast<int32_t>(0x80000004u);
    std::error_code ec;
    if (fs::is_symlink(folder, ec)) return fs::remove(folder, ec) ? 0 : static_cast<int32_t>(0x80000016u);
    if (!fs::exists(folder, ec)) return 0;
    fs::remove_all(folder, ec);
    return ec ? static_cast<int32_t>(0x80000016u) : 0;
}

}  // namespace chartsdk
