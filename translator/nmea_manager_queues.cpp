// Sentence groups and the output rings.
#include <algorithm>
#include <cstring>

#include "net450/network_groups.h"
#include "translator/nmea_manager.h"

using net450::GroupPortName;
using net450::IsLatestValueFormatterIndex;

using nmea::LookupFormatter;
using nmea::tag_data;

namespace translator {

namespace {

std::string GroupKey(int32_t group, const char* source, int32_t identifier) {
    std::string key = GroupPortName(group);
    key += source;
    key.push_back(static_cast<char>(identifier));
    return key;
}

int32_t FormatterOf(const char* name) { return LookupFormatter(name); }

// Whether a waiting slot holds an older value of the line's sentence, which
// the line then replaces in place.
bool Replaces(const output_slot& slot, const nmea_message_out& line) {
    static const int32_t ttm = FormatterOf("TTM"), vdm = FormatterOf("VDM"), vdo = FormatterOf("VDO");
    const int32_t f = line.info.formatter_index;
    if (slot.formatter != f || slot.talker != line.info.talker_index) return false;
    if (IsLatestValueFormatterIndex(f)) return true;
    size_t last;  // last compared position
    if (f == ttm) {
        last = 9;
    } else if (f == vdm || f == vdo) {
        last = line.info.message_id >= 0 ? 21 : 20;
    } else {
        return false;
    }
    if (strnlen(slot.text, sizeof slot.text) <= last || strnlen(line.text, sizeof line.text) <= last) return false;
    return std::memcmp(slot.text + 7, line.text + 7, last - 6) == 0;
}

void FillSlot(output_slot& slot, const nmea_message_out& line) {
    const size_t n = strnlen(line.text, sizeof line.text);
    std::memcpy(slot.text, line.text, n);
    slot.text[n] = 0;
    slot.formatter = line.info.formatter_index;
    slot.talker = line.info.talker_index;
}

}  // namespace

bool IsGroupComplete(nmea_message_group& group) {
    if (static_cast<int32_t>(group.lines.size()) < group.total) return false;
    std::stable_sort(group.lines.begin(), group.lines.end(), [](const nmea_message_out& a, const nmea_message_out& b) {
        return a.tag.group_sentence < b.tag.group_sentence;
    });
    group.lines.erase(std::unique(group.lines.begin(), group.lines.end(),
                                  [](const nmea_message_out& a, const nmea_message_out& b) {
                                      return a.tag.group_sentence == b.tag.group_sentence;
                                  }),
                      group.lines.end());
    // Complete only with every number from 1 to the total: a stray number
    // outside that range must not stand in for a missing part.
    if (static_cast<int32_t>(group.lines.size()) != group.total) return false;
    for (int32_t k = 0; k < group.total; ++k)
        if (group.lines[k].tag.group_sentence != k + 1) return false;
    return true;
}

void nmea_manager::HandleGroupLine(int input, const nmea_message_out& line, const char* raw) {
    const tag_data& t = line.tag;
    for (auto it = groups_.begin(); it != groups_.end(); ++it) {
        nmea_message_group& g = it->second;
        if (g.group != line.group || std::strcmp(g.source, t.source) != 0) continue;
        if (g.identifier == t.group_id && g.total == t.group_total) {
            g.lines.push_back(line);
            if (raw) g.raw_lines.emplace_back(raw);
            if (IsGroupComplete(g)) {
                const output_list outputs = g.lines.front().outputs;
                QueueGroup(input, g, outputs);
                groups_.erase(it);
            } else if (g.lines.size() > static_cast<size_t>(g.total)) {
                // Repeated numbers beyond the total: keep the group bounded.
                GiveUpGroup(input, it);
            }
            return;
        }
        GiveUpGroup(input, it);
        break;
    }
    if (groups_.size() >= kMaxOpenGroups) {
        auto oldest = groups_.begin();
        for (auto it = groups_.begin(); it != groups_.end(); ++it)
            if (it->second.created < oldest->second.created) oldest = it;
        GiveUpGroup(input, oldest);
    }
    nmea_message_group g;
    g.group = line.group;
    std::memcpy(g.source, t.source, sizeof g.source);
    g.identifier = t.group_id;
    g.total = t.group_total;
    g.lines.push_back(line);
    if (raw) g.raw_lines.emplace_back(raw);
    g.created = ++group_sequence_;
    groups_[GroupKey(g.group, g.source, g.identifier)] = std::move(g);
}

void nmea_manager::HandleSingleLine(int input, const nmea_message_out& line) {
    for (auto it = groups_.begin(); it != groups_.end(); ++it) {
        if (it->second.group == line.group && std::strcmp(it->second.source, line.tag.source) == 0) {
            GiveUpGroup(input, it);
            break;
        }
    }
    QueueLatest(input, line, line.outputs);
}

void nmea_manager::GiveUpGroup(int input, std::map<std::string, nmea_message_group>::iterator it) {
    nmea_message_group& g = it->second;
    if (input >= 0 && input < kInputCount) counters_[input].tag_content_error += static_cast<int32_t>(g.lines.size());
    if (reject_capture_) {
        for (const std::string& raw : g.raw_lines) AppendRejected(nmea_rejected{current_group_, raw, 13});
    }
    groups_.erase(it);
}

void nmea_manager::QueueLatest(int input, const nmea_message_out& line, const output_list& outputs) {
    for (int32_t o : outputs) {
        if (o < 0 || o >= kOutputCount) continue;
        Ring& ring = rings_[o];
        bool replaced = false;
        for (int s = ring.read; s != ring.write; s = (s + 1) % kRingSlots) {
            output_slot& slot = ring.cells[s];
            if (Replaces(slot, line)) {
                FillSlot(slot, line);
                replaced = true;
                break;
            }
        }
        if (!replaced) PushLine(input, ring, line);
    }
}

void nmea_manager::QueueGroup(int input, const nmea_message_group& group, const output_list& outputs) {
    if (group.lines.empty()) return;
    for (int32_t o : outputs) {
        if (o < 0 || o >= kOutputCount) continue;
        Ring& ring = rings_[o];
        for (const nmea_message_out& line : group.lines) PushLine(input, ring, line);
    }
}

void nmea_manager::PushLine(int input, Ring& ring, const nmea_message_out& line) {
    const int next = (ring.write + 1) % kRingSlots;
    if (next == ring.read) {
        if (input >= 0 && input < kInputCount) ++counters_[input].out_buffer_overflow;
        return;
    }
    FillSlot(ring.cells[ring.write], line);
    ring.write = next;
}

bool nmea_manager::HasOutput(int output) const {
    return output >= 0 && output < kOutputCount && rings_[output].read != rings_[output].write;
}

int nmea_manager::QueuedCount(int output) const {
    if (output < 0 || output >= kOutputCount) return 0;
    return (rings_[output].write - rings_[output].read + kRingSlots) % kRingSlots;
}

bool nmea_manager::ReadOutput(int output, char* buffer, int32_t& size) {
    if (output < 0 || output >= kOutputCount || !buffer || size <= 82 || !HasOutput(output)) return false;
    std::memset(buffer, 0, static_cast<size_t>(size));
    Ring& ring = rings_[output];
    int32_t total = 0;
    while (ring.read != ring.write) {
        const output_slot& slot = ring.cells[ring.read];
        const int32_t n = static_cast<int32_t>(strnlen(slot.text, sizeof slot.text));
        if (total + n >= size) break;
        std::memcpy(buffer + total, slot.text, static_cast<size_t>(n));
        total += n;
        ring.read = (ring.read + 1) % kRingSlots;
    }
    size = total;
    return total > 0;
}

}  // namespace translator
