#include "weather/navtex_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/win/ole_date.h"
#include "shell/navtex/navtex_mask.h"

namespace weather {

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

int Letter(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' : -1; }

std::string TimeText(double t) {
    win::SystemTime s;
    if (!win::VariantTimeToSystemTime(t, &s)) return "";
    char b[32];
    std::snprintf(b, sizeof b, "%02d/%02d %02d:%02d", s.day, s.month, s.hour, s.minute);
    return b;
}

}  // namespace

std::string NavtexTypeName(char type) {
    switch (type) {
        case 'A': return "A nav warning";
        case 'B': return "B met warning";
        case 'C': return "C ice report";
        case 'D': return "D sar/pirate";
        case 'E': return "E met forecast";
        case 'F': return "F pilot/vts";
        case 'G': return "G ais";
        case 'H': return "H loran";
        case 'J': return "J gnss";
        case 'K': return "K navaid other";
        case 'L': return "L nav warning";
        case 'V': return "V special";
        case 'W': return "W special";
        case 'X': return "X special";
        case 'Y': return "Y special";
        case 'Z': return "Z no msg";
        default: return std::string(1, type);
    }
}

std::string NavtexFrequencyText(uint8_t code) {
    switch (code) {
        case 1: return "490";
        case 2: return "518";
        case 3: return "4209";
        default: return "";
    }
}

const std::string& NavtexTypeLetters() {
    static const std::string letters = "ABCDEFGHJKLVWXYZ";
    return letters;
}

NavtexList::NavtexList(std::span<shell::navtexmsgtyp> ring, const int32_t& newest, NavtexFilters& filters)
    : ring_(ring), newest_(newest), filters_(filters) {}

void NavtexList::Refresh(double shipNow, double clockNow, int zoneSteps) {
    rows_.clear();
    keptCount_ = 0;
    newCount_ = 0;
    const int slots = std::min<int>(kSlots, static_cast<int>(ring_.size()));
    if (slots == 0) return;
    int slot = std::clamp(newest_, 0, slots - 1);
    const bool onlyNew = !filters_.show66h && !filters_.showAll;
    for (int visited = 0; visited < slots; ++visited, slot = slot == 0 ? slots - 1 : slot - 1) {
        shell::navtexmsgtyp& m = ring_[static_cast<size_t>(slot)];
        if (m.kept) ++keptCount_;
        m.flag4 = 0;  // listed
        if (onlyNew && m.read && !m.kept && slot != selectedMessage_) continue;
        const bool general = m.code[2] == '0' && m.code[3] == '0';
        if (!general) {
            // A station or type that is no letter is never taken as selected.
            const int area = Letter(m.code[0]), type = Letter(m.code[1]);
            if (area < 0 || type < 0 || !filters_.area[static_cast<size_t>(area)] ||
                !filters_.type[static_cast<size_t>(type)])
                continue;
        }
        if (filters_.show66h && !m.kept && m.received > 0 && m.received < clockNow - 2.75) continue;
        if (m.code[0] == '\0') continue;
        m.flag4 = 1;
        NavtexRow row;
        row.slot = slot;
        row.code = std::string(m.code, strnlen(m.code, 4));
        row.time = m.received > 0 ? TimeText(m.received - zoneSteps / 144.0) : "";
        row.frequency = NavtexFrequencyText(m.freqIndex);
        row.type = NavtexTypeName(m.code[1]);
        row.message = m.text;
        std::replace(row.message.begin(), row.message.end(), '\n', ' ');
        rows_.push_back(std::move(row));
        if (m.received > 0 && !m.kept && !m.read && shipNow - m.received > 1.0) m.read = 1;
        if (!m.read && !m.kept) ++newCount_;
    }
}

std::string NavtexList::Caption() const {
    if (newCount_ == 1) return "Navtex (1 new message)";
    if (newCount_ > 1) return "Navtex (" + std::to_string(newCount_) + " new messages)";
    return "Navtex";
}

void NavtexList::ClearSelection() {
    selectedMessage_ = -1;
    selectedRow_ = -1;
}

const shell::navtexmsgtyp* NavtexList::Message(int32_t slot) const {
    return slot >= 0 && slot < static_cast<int32_t>(ring_.size()) ? &ring_[static_cast<size_t>(slot)] : nullptr;
}

bool NavtexList::Select(int row, bool filterChanging, bool* opened) {
    if (opened) *opened = false;
    if (row == selectedRow_) return false;
    const bool down = row > selectedRow_;
    const shell::navtexmsgtyp* before = Message(selectedMessage_);
    const bool leaving = before && before->read && !before->kept;
    selectedRow_ = row;
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    int32_t slot = rows_[static_cast<size_t>(row)].slot;
    // In "New" the message left behind drops out at the next refresh and the
    // rows move up: the message meant is the one below.
    const bool onlyNew = !filters_.show66h && !filters_.showAll;
    if (onlyNew && down && leaving && row + 1 < static_cast<int>(rows_.size())) slot = rows_[static_cast<size_t>(row + 1)].slot;
    if (slot < 0 || slot == selectedMessage_) return false;
    selectedMessage_ = slot;
    shell::navtexmsgtyp& m = ring_[static_cast<size_t>(slot)];
    if (!m.kept && !m.read && !filterChanging) {
        m.read = 1;
        messagesChanged = true;
        if (opened) *opened = true;
    }
    return true;
}

bool NavtexList::KeepEnabled(int32_t slot) const {
    const shell::navtexmsgtyp* m = Message(slot);
    if (!m) return false;
    return m->kept || keptCount_ < kKeepLimit;
}

bool NavtexList::ToggleKeep(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    shell::navtexmsgtyp* m = &ring_[static_cast<size_t>(rows_[static_cast<size_t>(row)].slot)];
    if (!m->kept && keptCount_ >= kKeepLimit) return false;
    m->kept = m->kept ? 0 : 1;
    keptCount_ += m->kept ? 1 : -1;
    messagesChanged = true;
    return true;
}

bool NavtexList::AddNote(const std::string& note, const std::string& stamp) {
    if (note.empty() || selectedMessage_ < 0) return false;
    std::string& text = ring_[static_cast<size_t>(selectedMessage_)].text;
    if (text.find("Operator Notes:") == std::string::npos)
        text += "\n" + std::string(30, '-') + "\nOperator Notes:\n";
    text += note + " (" + stamp + ")\n";
    messagesChanged = true;
    return true;
}

bool NavtexList::ChartPosition(int32_t slot, int32_t* lon, int32_t* lat) const {
    const shell::navtexmsgtyp* m = Message(slot);
    if (!m || !lon || !lat || m->position[0] == 0 || m->position[1] == 0) return false;
    *lon = m->position[0];
    *lat = m->position[1];
    return true;
}

std::vector<std::vector<std::string>> NavtexPrintPages(const std::string& text) {
    std::vector<std::vector<std::string>> pages;
    if (Blank(text)) return pages;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (size_t i = 0; i < lines.size(); i += 67)
        pages.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                           lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), i + 67)));
    return pages;
}

std::string NavtexMaskReport(const shell::NavtexMaskMap& masks) {
    if (masks.empty()) return "";
    std::string out = "Navtex receiver masks\n\n";
    for (const auto& [key, mask] : masks) {
        const int function = key.size() >= 1 ? key[0] - '0' : 0;
        const int frequency = key.size() >= 2 ? key[1] - '0' : 0;
        if (function == 0 || frequency == 0) continue;
        char f[48], q[48];
        if (function == 1) std::snprintf(f, sizeof f, "Storage mask");
        else if (function == 2) std::snprintf(f, sizeof f, "Printer mask");
        else if (function == 3) std::snprintf(f, sizeof f, "INS mask");
        else std::snprintf(f, sizeof f, "Function %d mask", function);
        if (frequency == 1) std::snprintf(q, sizeof q, "490 kHz");
        else if (frequency == 2) std::snprintf(q, sizeof q, "518 kHz");
        else if (frequency == 3) std::snprintf(q, sizeof q, "4 209,5 kHz");
        else std::snprintf(q, sizeof q, "frequency %d", frequency);
        char hex[2][16];
        std::snprintf(hex[0], sizeof hex[0], "%08X", mask.stations);
        std::snprintf(hex[1], sizeof hex[1], "%08X", mask.subjects);
        out += std::string(f) + " for " + q + ":\n";
        out += "Transmitter coverage area mask: " + shell::navtex::NavtexMaskText(hex[0]) +
               "   Message type mask: " + shell::navtex::NavtexMaskText(hex[1]) + "\n";
    }
    return out;
}

}  // namespace weather
