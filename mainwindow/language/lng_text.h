#pragma once

// The message texts of the language file that other parts show in boxes,
// button captions and hints, each named by its section and key ("AuxText"
// "9"). Empty until a language file was applied; each application replaces
// them all. Main thread only.

#include <map>
#include <string>
#include <string_view>

namespace language {

struct MessageTextEntry {
    const char* section;
    const char* key;
    const char* fallback;  // when the key is missing
    bool lines;            // "|" becomes a line break
};

class LngTextTable {
public:
    // The entry's text; empty for an entry that was never applied or that
    // the table does not have.
    std::string Get(std::string_view section, std::string_view key) const;
    std::string Get(std::string_view section, int key) const { return Get(section, std::to_string(key)); }

    void Set(std::string_view section, std::string_view key, std::string text);
    // "|" to carriage return, line feed and a blank in every entry marked for lines.
    void BreakLines();

    // The entry of the table, null when it has none.
    static const MessageTextEntry* Find(std::string_view section, std::string_view key);

private:
    std::map<std::string, std::string, std::less<>> texts_;  // "section\x1Fkey"
};

// "a|b" to "a\r\n b".
std::string BreakAtBars(std::string_view text);

}  // namespace language
