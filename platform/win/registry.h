#pragma once

// The registry of the program: keys and values kept in a profile file in
// the program folder. Each key is a section named by its root and path,
// "HKEY_LOCAL_MACHINE\SOFTWARE\Z-Ivi\CM93v3"; each value a key of that
// section, the key's default value under the name "@". Key paths and value
// names compare without regard to case, as they do in the Windows registry.
// Every change is written through at once. Safe to use from several threads.

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/ini_file.h"

namespace win {

class Registry {
public:
    enum class Root { LocalMachine, CurrentUser };

    // File name of the store in the program folder.
    static constexpr const char* kFileName = "Registry.ini";

    explicit Registry(std::filesystem::path storeFile);

    // A key exists when it holds a value or has a sub-key.
    bool KeyExists(Root root, std::string_view key) const;
    bool ValueExists(Root root, std::string_view key, std::string_view name) const;
    // An empty name is the key's default value.
    std::string ReadString(Root root, std::string_view key, std::string_view name, const std::string& def = {}) const;
    int ReadInteger(Root root, std::string_view key, std::string_view name, int def) const;
    // Names of the key's direct sub-keys, in the order they were stored.
    std::vector<std::string> SubKeys(Root root, std::string_view key) const;
    std::vector<std::string> ValueNames(Root root, std::string_view key) const;

    // False when the name cannot be stored or the store file not written.
    bool WriteString(Root root, std::string_view key, std::string_view name, const std::string& value);
    bool WriteInteger(Root root, std::string_view key, std::string_view name, int value);
    bool DeleteValue(Root root, std::string_view key, std::string_view name);
    // Removes the key with all its sub-keys.
    bool DeleteKey(Root root, std::string_view key);

    // Section of a key: root name, then the path with single backslashes
    // and no leading or trailing one ("/" is taken as "\").
    static std::string SectionName(Root root, std::string_view key);

private:
    mutable std::mutex mutex_;
    IniFile store_;
};

}  // namespace win
