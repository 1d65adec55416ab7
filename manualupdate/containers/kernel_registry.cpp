#include "manualupdate/containers/kernel_registry.h"

#include "manualupdate/containers/text.h"

namespace manualupdate::containers {

KernelRegistry::KernelRegistry(const win::Registry* registry, win::Registry::Root root, std::string_view subKey)
    : registry_(registry), root_(root), path_(kBasePath) {
    if (!subKey.empty()) SetKey(subKey);
}

std::string KernelRegistry::ComposePath(std::string_view subKey) const {
    std::string key = TrimRight(TrimLeft(subKey, '\\'), '\\');
    if (path_.empty()) return key;
    if (key.empty()) return path_;
    return path_ + "\\" + key;
}

bool KernelRegistry::SetKey(std::string_view subKey) {
    std::string key = TrimRight(TrimLeft(subKey, '\\'), '\\');
    if (key.empty()) return false;
    path_ = key;
    return true;
}

bool KernelRegistry::Up(int levels) {
    if (path_.empty()) return false;
    if (levels == -1) {
        path_.clear();
        return true;
    }
    for (int i = 0; i < levels; ++i) {
        if (path_.empty()) return false;
        size_t cut = path_.rfind('\\');
        path_ = cut == std::string::npos ? std::string() : path_.substr(0, cut);
    }
    return true;
}

std::string KernelRegistry::GetString(std::string_view subKey, std::string_view valueName,
                                      const std::string& def) const {
    if (!registry_) return def;
    std::string key = ComposePath(subKey);
    if (!registry_->ValueExists(root_, key, valueName)) return def;
    return registry_->ReadString(root_, key, valueName, def);
}

}  // namespace manualupdate::containers
