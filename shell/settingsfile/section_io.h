#pragma once

// Reads and writes the rows of a key table through the INI class.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/win/ini_file.h"
#include "shell/settingsfile/key_table.h"
#include "shell/settingsfile/settings_read_result.h"

namespace settingsfile {

class ReadContext {
public:
    ReadContext(win::IniFile& ini, SettingsTargets& targets, const SettingsFileHost& host, SettingsReadResult& result)
        : ini(ini), t(targets), host(host), result(result) {}

    // True when the key's value in the file was used.
    bool taken(const std::string& section, const std::string& key) const;
    void markTaken(const std::string& section, const std::string& key);
    void issue(const std::string& key, const std::string& text, bool error = true);

    win::IniFile& ini;
    SettingsTargets& t;
    const SettingsFileHost& host;
    SettingsReadResult& result;
    std::string section;  // the section being read

private:
    std::set<std::string> taken_;
};

// Reads every readable row of the section, applying each row's rule right
// after its key and the section's rule at the end. Bad values never stop the
// reading: they read as the key's default and are listed in the result.
void ReadSection(ReadContext& ctx, const SectionTable& table);

// Writes every writable row of the section.
void WriteSection(win::IniFile& ini, SettingsTargets& t, const SectionTable& table);

// Lines of the file that are neither a section, a key=value line, a comment
// nor blank; each becomes an error issue with its line number.
void CheckFileLines(const win::IniFile& ini, SettingsReadResult& result);

}  // namespace settingsfile
