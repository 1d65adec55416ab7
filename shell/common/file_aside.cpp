#include "shell/common/file_aside.h"

#include <string>
#include <system_error>

namespace shell::common {

namespace {

constexpr const char* kDamagedSuffix = ".damaged";
constexpr int kMaxDamagedCopies = 999;

}  // namespace

std::filesystem::path SetDamagedFileAside(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        std::filesystem::path target = file;
        target += kDamagedSuffix;
        if (n > 1) target += "-" + std::to_string(n);
        if (std::filesystem::exists(target, ec) || ec) continue;
        std::filesystem::rename(file, target, ec);
        if (!ec) return target;
        return {};
    }
    return {};
}

}  // namespace shell::common
