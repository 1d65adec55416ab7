#include "mainwindow/language/lng_text.h"

#include <array>

namespace language {

namespace {

// Every message text the program reads, with its fallback and whether "|"
// breaks it into lines. "AuxText" 6, 7, 11, 12, 27, 36 and 39 are read but
// shown nowhere, so they keep their bars.
constexpr std::array kEntries{
    MessageTextEntry{"OrdanSync", "3", "Update now", false},
    MessageTextEntry{"AuxText", "1", "!", true},
    MessageTextEntry{"AuxText", "2", "!", true},
    MessageTextEntry{"AuxText", "3", "!", true},
    MessageTextEntry{"AuxText", "4", "!", true},
    MessageTextEntry{"AuxText", "5", "!", true},
    MessageTextEntry{"AuxText", "6", "!", false},
    MessageTextEntry{"AuxText", "7", "!", false},
    MessageTextEntry{"AuxText", "8", "!", true},
    MessageTextEntry{"AuxText", "9", "!", true},
    MessageTextEntry{"AuxText", "10", "!", true},
    MessageTextEntry{"AuxText", "11", "!", false},
    MessageTextEntry{"AuxText", "12", "!", false},
    MessageTextEntry{"AuxText", "13", "!", true},
    MessageTextEntry{"AuxText", "14", "!", true},
    MessageTextEntry{"AuxText", "15", "!", true},
    MessageTextEntry{"AuxText", "16", "!", true},
    MessageTextEntry{"AuxText", "17", "!", true},
    MessageTextEntry{"AuxText", "18", "!", true},
    MessageTextEntry{"AuxText", "19", "!", true},
    MessageTextEntry{"AuxText", "20", "!", true},
    MessageTextEntry{"AuxText", "21", "!", true},
    MessageTextEntry{"AuxText", "22", "!", true},
    MessageTextEntry{"AuxText", "23", "!", true},
    MessageTextEntry{"AuxText", "24", "!", true},
    MessageTextEntry{"AuxText", "25", "!", true},
    MessageTextEntry{"AuxText", "26", "!", true},
    MessageTextEntry{"AuxText", "27", "!", false},
    MessageTextEntry{"AuxText", "28", "!", true},
    MessageTextEntry{"AuxText", "29", "!", true},
    MessageTextEntry{"AuxText", "31", "!", true},
    MessageTextEntry{"AuxText", "32", "!", true},
    MessageTextEntry{"AuxText", "33", "!", true},
    MessageTextEntry{"AuxText", "34", "!", true},
    MessageTextEntry{"AuxText", "35", "!", true},
    MessageTextEntry{"AuxText", "36", "!", false},
    MessageTextEntry{"AuxText", "37", "!", true},
    MessageTextEntry{"AuxText", "38", "!", true},
    MessageTextEntry{"AuxText", "39", "!", false},
    MessageTextEntry{"AuxText", "40", "The route has been saved as", false},
    MessageTextEntry{"AuxText", "41", "The route has been imported as", false},
    MessageTextEntry{"AuxText", "42", "No valid routes were found to import in ", false},
    MessageTextEntry{"BtnHint", "23", "!", true},
    MessageTextEntry{"BtnHint", "23b", "!", true},
    MessageTextEntry{"ListDlg", "10a", "modified", false},
    MessageTextEntry{"ListDlg", "10b", "map center", false},
};

std::string Slot(std::string_view section, std::string_view key) {
    std::string slot(section);
    slot += '\x1F';
    slot += key;
    return slot;
}

}  // namespace

const MessageTextEntry* LngTextTable::Find(std::string_view section, std::string_view key) {
    for (const auto& e : kEntries)
        if (section == e.section && key == e.key) return &e;
    return nullptr;
}

std::string LngTextTable::Get(std::string_view section, std::string_view key) const {
    const auto it = texts_.find(Slot(section, key));
    return it == texts_.end() ? std::string() : it->second;
}

void LngTextTable::Set(std::string_view section, std::string_view key, std::string text) {
    texts_.insert_or_assign(Slot(section, key), std::move(text));
}

void LngTextTable::BreakLines() {
    for (const auto& e : kEntries) {
        if (!e.lines) continue;
        const auto it = texts_.find(Slot(e.section, e.key));
        if (it != texts_.end()) it->second = BreakAtBars(it->second);
    }
}

std::string BreakAtBars(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '|')
            out += "\r\n ";
        else
            out += c;
    }
    return out;
}

}  // namespace language
