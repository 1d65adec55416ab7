// Choosing the outputs of a line, editing the rule list, and the scan table
// of the sources seen.
#include <cstring>

#include "translator/nmea_manager.h"

namespace translator {

void nmea_manager::ChooseOutputs(const nmea_message_out& line, output_list& outputs) const {
    outputs.Clear();
    for (const nmea_rule& r : rules) {
        if (r.group != kAnyGroup && r.group != line.group) continue;
        if (r.talker != kAnyTalker && r.talker != line.info.talker_index) continue;
        if (r.formatter != kAnyFormatter && r.formatter != line.info.formatter_index) continue;
        if (r.has_source && (!line.tag.has_source || std::strcmp(r.source, line.tag.source) != 0)) continue;
        if (r.has_destination &&
            (line.tag.destination[0] == 0 || std::strcmp(r.destination, line.tag.destination) != 0))
            continue;
        if (r.output >= 0 && r.output < kOutputCount) outputs.Add(r.output);
    }
}

void nmea_manager::MoveRules(int first, int count, int target) {
    const int n = static_cast<int>(rules.size());
    if (first < 0 || first >= n || count <= 0 || target < 0 || target > n) return;
    if (first + count > n) return;
    if (first < target && target < first + count) return;
    std::vector<nmea_rule> block(rules.begin() + first, rules.begin() + first + count);
    rules.erase(rules.begin() + first, rules.begin() + first + count);
    const int at = first < target ? target - count : target;
    rules.insert(rules.begin() + at, block.begin(), block.end());
}

void nmea_manager::EraseRules(int first, int count) {
    const int n = static_cast<int>(rules.size());
    if (first < 0 || first >= n || count < 0 || first + count > n) return;
    rules.erase(rules.begin() + first, rules.begin() + first + count);
}

void nmea_manager::RecordScan(const nmea_message_out& line) {
    char key[64];
    std::snprintf(key, sizeof key, "%d%s%s%s", line.group, line.tag.source, line.info.talker, line.info.formatter);
    auto it = scan_.find(key);
    if (it == scan_.end()) {
        if (scan_.size() >= kMaxScanEntries) return;
        it = scan_.emplace(key, line).first;
    } else {
        it->second = line;
    }
    // The scan keeps the sentence without its line end.
    char* end = std::strstr(it->second.text, "\r\n");
    if (end) *end = 0;
}

void nmea_manager::GetScan(std::vector<nmea_message_out>& out) const {
    out.clear();
    out.reserve(scan_.size());
    for (const auto& entry : scan_) out.push_back(entry.second);
}

}  // namespace translator
