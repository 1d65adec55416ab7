#include "platform/win/registry.h"

#include "platform/win/text_fold.h"

namespace win {

namespace {

std::string ValueKey(std::string_view name) { return name.empty() ? std::string("@") : std::string(name); }

bool StorableName(std::string_view name) {
    if (name.empty()) return true;
    if (name == "@" || name.find_first_of("=\r\n") != std::string_view::npos) return false;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !blank(name.front()) && !blank(name.back()) && name.front() != '[' && name.front() != ';';
}

bool StorableSection(std::string_view section) { return section.find_first_of("]\r\n") == std::string_view::npos; }

// True when section lies below key: "ROOT\A\B" below "ROOT\A"; then rest is "B".
bool IsBelow(const std::string& section, const std::string& key, std::string& rest) {
    if (section.size() <= key.size() + 1 || section[key.size()] != '\\') return false;
    if (!EqualsNoCase(std::string_view(section).substr(0, key.size()), key)) return false;
    rest = section.substr(key.size() + 1);
    return true;
}

}  // namespace

Registry::Registry(std::filesystem::path storeFile) : store_(std::move(storeFile)) {}

std::string Registry::SectionName(Root root, std::string_view key) {
    std::string name = root == Root::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
    std::string part;
    auto flush = [&] {
        if (!part.empty()) name += "\\" + part;
        part.clear();
    };
    for (char c : key) {
        if (c == '\\' || c == '/')
            flush();
        else
            part += c;
    }
    flush();
    return name;
}

bool Registry::KeyExists(Root root, std::string_view key) const {
    const std::string section = SectionName(root, key);
    std::lock_guard<std::mutex> lock(mutex_);
    if (store_.SectionExists(section)) return true;
    std::string rest;
    for (const auto& s : store_.ReadSections())
        if (IsBelow(s, section, rest)) return true;
    return false;
}

bool Registry::ValueExists(Root root, std::string_view key, std::string_view name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return store_.ValueExists(SectionName(root, key), ValueKey(name));
}

std::string Registry::ReadString(Root root, std::string_view key, std::string_view name, const std::string& def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return store_.ReadString(SectionName(root, key), ValueKey(name), def);
}

int Registry::ReadInteger(Root root, std::string_view key, std::string_view name, int def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return store_.ReadInteger(SectionName(root, key), ValueKey(name), def);
}

std::vector<std::string> Registry::SubKeys(Root root, std::string_view key) const {
    const std::string section = SectionName(root, key);
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    std::string rest;
    for (const auto& s : store_.ReadSections()) {
        if (!IsBelow(s, section, rest)) continue;
        const std::string child = rest.substr(0, rest.find('\\'));
        bool seen = false;
        for (const auto& n : names) seen = seen || EqualsNoCase(n, child);
        if (!seen) names.push_back(child);
    }
    return names;
}

std::vector<std::string> Registry::ValueNames(Root root, std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto names = store_.ReadSection(SectionName(root, key));
    for (auto& n : names)
        if (n == "@") n.clear();
    return names;
}

bool Registry::WriteString(Root root, std::string_view key, std::string_view name, const std::string& value) {
    const std::string section = SectionName(root, key);
    if (!StorableName(name) || !StorableSection(section)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    store_.WriteString(section, ValueKey(name), value);
    return store_.UpdateFile();
}

bool Registry::WriteInteger(Root root, std::string_view key, std::string_view name, int value) {
    return WriteString(root, key, name, std::to_string(value));
}

bool Registry::DeleteValue(Root root, std::string_view key, std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    store_.DeleteKey(SectionName(root, key), ValueKey(name));
    return store_.UpdateFile();
}

bool Registry::DeleteKey(Root root, std::string_view key) {
    const std::string section = SectionName(root, key);
    std::lock_guard<std::mutex> lock(mutex_);
    std::string rest;
    for (const auto& s : store_.ReadSections())
        if (IsBelow(s, section, rest)) store_.EraseSection(s);
    store_.EraseSection(section);
    return store_.UpdateFile();
}

}  // namespace win
