#include "targets/ais_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace targets {

namespace {

constexpr float kNotAvailable = 1023;  // course, speed, CPA or TCPA not available

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

const std::vector<std::string>& AisListColumns() {
    static const std::vector<std::string> columns = {"Name", "MMSI", "Range", "Brg", "CPA", "TCPA", "SOG", "COG"};
    return columns;
}

std::vector<AisListRow> AisListRows(std::span<const shell::Arpa_typ> table) {
    std::vector<AisListRow> rows;
    for (std::size_t i = 0; i < table.size() && i + 1 < static_cast<std::size_t>(shell::kTargetSlots); ++i) {
        const shell::Arpa_typ& t = table[i];
        if (t.slotInUse == -1 || (t.kind != 4 && t.kind != 5 && t.kind != 7)) continue;
        AisListRow row;
        row.slot = static_cast<int>(i);
        row.range = t.range;
        const std::string name(t.name, strnlen(t.name, sizeof t.name));
        const bool motion = t.kind != 7 && t.speed < kNotAvailable && t.course < kNotAvailable;
        const bool cpa = motion && t.cpa < kNotAvailable && t.tcpa < kNotAvailable;
        const std::string none = "---";
        row.texts = {name.empty() ? none : name,
                     std::to_string(t.slotInUse),
                     Format("%.2f NM", t.range),
                     Format("%05.1f\xb0", t.bearing),
                     cpa ? Format("%.2f NM", t.cpa) : none,
                     cpa ? Format("%.1f min", t.tcpa) : none,
                     motion ? Format("%.1f kn", t.speed) : none,
                     motion ? Format("%05.1f\xb0", t.course) : none};
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const AisListRow& a, const AisListRow& b) { return a.range < b.range; });
    return rows;
}

}  // namespace targets
