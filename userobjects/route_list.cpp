#include "userobjects/route_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "shell/text/ship_time.h"

namespace userobjects {

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string ListDateText(double date) {
    shell::text::DateTimeParts p;
    if (date == 0 || !shell::text::DecodeDateTime(date, p)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", p.day, p.month, p.year);
    return text;
}

const std::string& Field(const Rselect_typ& e, SearchField f) {
    switch (f) {
        case SearchField::kFrom: return e.from;
        case SearchField::kTo: return e.to;
        case SearchField::kOwner: return e.owner;
        case SearchField::kTag: return e.tags;
        default: return e.name;
    }
}

}  // namespace

int FindTextNoCase(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return 0;
    const std::size_t at = Upper(haystack).find(Upper(needle));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string RouteListLine(const Rselect_typ& e) {
    std::string name = e.name;
    if (!name.empty() && static_cast<unsigned char>(name[0]) == 0xE5) name[0] = '#';
    char line[160];
    std::snprintf(line, sizeof line, "%-30s%7.1fNM %3dwp %s", name.c_str(), e.length, e.count,
                  ListDateText(e.date).c_str());
    return line;
}

std::vector<std::string> RouteListModel::FillRouteList() {
    refillPending = false;
    const SortMode mode = searching ? SortMode::kName : sortMode;
    std::stable_sort(entries.begin(), entries.end(), [mode](const Rselect_typ& a, const Rselect_typ& b) {
        switch (mode) {
            case SortMode::kFrom: return a.distFirst < b.distFirst;
            case SortMode::kTo: return a.distLast < b.distLast;
            case SortMode::kPassing: return a.distNearest < b.distNearest;
            case SortMode::kAge: return a.date > b.date;
            default: break;
        }
        // Named routes first, by name in capitals; the unnamed after them.
        if (a.name.empty() != b.name.empty()) return !a.name.empty();
        return Upper(a.name) < Upper(b.name);
    });
    std::vector<std::string> lines;
    for (Rselect_typ& e : entries) {
        e.listIndex = -1;
        if (searching) {
            const std::string& field = Field(e, searchField);
            if (field.empty() || FindTextNoCase(field, searchText) < 0) continue;
            if (searchField == SearchField::kName) {
                lines.push_back(RouteListLine(e));
            } else {
                char line[200];
                std::snprintf(line, sizeof line, "%-30s %s", e.name.c_str(), field.c_str());
                lines.push_back(line);
            }
        } else {
            lines.push_back(RouteListLine(e));
        }
        e.listIndex = static_cast<int32_t>(lines.size()) - 1;
    }
    return lines;
}

const Rselect_typ* RouteListModel::EntryAt(int index) const {
    for (const Rselect_typ& e : entries)
        if (e.listIndex == index && index >= 0) return &e;
    return nullptr;
}

}  // namespace userobjects
