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
    struct Entry {
        std::string section, key, value;
    };
    std::vector<Entry> before;
    {
        win::IniFile ini(path);
        for (const std::string& section : ini.ReadSections()) {
            for (const std::string& key : ini.ReadSection(section)) {
                before.push_back({section, key, ini.ReadString(section, key, "")});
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
    for (const Entry& e : before) {
        if (win::EqualsNoCase(e.section, "Fuzz") && win::EqualsNoCase(e.key, "written")) continue;
        fuzzfiles::Require(again.ReadString(e.section, e.key, "\x01missing") == e.value);
    }
    return 0;
}
