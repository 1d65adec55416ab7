// One profile file: every section and key read in every form, then a value
// written and the file read back. What was written reads back, and every
// other key keeps its value.

#include <string>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "platform/win/ini_file.h"
#include "platform/win/text_fold.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = fuzzfiles::WriteScratch("fuzz.ini", data, size);
    std::vector<std::string> before;
    {
        win::IniFile ini(path);
        for (const std::string& section : ini.ReadSections()) {
            for (const std::string& key : ini.ReadSection(section)) {
                before.push_back(section + "\n" + key + "\n" + ini.ReadString(section, key, ""));
                ini.ReadInteger(section, key, 0);
                ini.ReadFloat(section, key, 0.0);
                ini.ReadBool(section, key, false);
            }
            ini.ReadSectionValues(section);
        }
        ini.WriteString("Fuzz", "written", "value=1 ; [x]");
        fuzzfiles::Require(ini.UpdateFile());
    }
    win::IniFile again(path);
    fuzzfiles::Require(again.ReadString("Fuzz", "written", "") == "value=1 ; [x]");
    for (const std::string& entry : before) {
        const auto first = entry.find('\n');
        const auto second = entry.find('\n', first + 1);
        const std::string section = entry.substr(0, first);
        const std::string key = entry.substr(first + 1, second - first - 1);
        if (win::EqualsNoCase(section, "Fuzz") && win::EqualsNoCase(key, "written")) continue;
        fuzzfiles::Require(again.ReadString(section, key, "\x01missing") == entry.substr(second + 1));
    }
    return 0;
}
