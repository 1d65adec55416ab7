#pragma once

// Reading the chart kernel's registry values below a current key path that
// starts at "SOFTWARE\Z-Ivi" (the kernel folder is the value "KeyPath" of
// "CM93v3\Enum"). Only reads and key paths: permissions of keys are never
// touched, so nothing here can widen who may change them.

#include <string>
#include <string_view>

#include "platform/win/registry.h"

namespace manualupdate::containers {

class KernelRegistry {
public:
    static constexpr const char* kBasePath = "SOFTWARE\\Z-Ivi";

    KernelRegistry(const win::Registry* registry, win::Registry::Root root, std::string_view subKey = {});

    const std::string& Path() const { return path_; }
    // The sub-key without leading and trailing backslashes, after the current
    // path with one backslash between them.
    std::string ComposePath(std::string_view subKey) const;
    // Makes the sub-key (relative to the root) the current path; false and
    // the path unchanged for an empty sub-key.
    bool SetKey(std::string_view subKey);
    // Goes up the path; -1 empties it. False when the path ran empty first.
    bool Up(int levels);
    // The string value below the current path, or the default when the key
    // or value is missing.
    std::string GetString(std::string_view subKey, std::string_view valueName, const std::string& def = {}) const;

private:
    const win::Registry* registry_;
    win::Registry::Root root_;
    std::string path_;
};

}  // namespace manualupdate::containers
