#include "platform/win/path_inside.h"

namespace win {

namespace fs = std::filesystem;

bool LiesInside(const fs::path& folder, const fs::path& path) {
    if (folder.empty() || path.empty()) return false;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path relative = target.lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace win
