// Intake of the receiver: the datagram header, the split into lines, the
// check of every line and the collection of sentence groups.

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>

#include "net450/network_groups.h"
#include "net450/t450_receiver.h"
#include "nmea/sentence_validator.h"
#include "nmea/tag_block.h"
#include "shell/common/str_tok.h"

namespace net450 {

using nmea::nmea_error_counts;
using nmea::SplitTagLine;
using nmea::tag_data;
using nmea::ValidateNmeaSentence;

namespace {

constexpr char kDatagramHeader[] = "UdPbC";  // followed by a zero byte

// Stable insertion sort by sentence number: groups are small, and this keeps
// the first arrival of a repeated number first without a temporary buffer.
void SortMembers(std::vector<nmea_message>& members) {
    for (size_t i = 1; i < members.size(); ++i) {
        size_t j = i;
        while (j > 0 && members[j - 1].tag.group_sentence > members[j].tag.group_sentence) {
            std::swap(members[j - 1], members[j]);
            --j;
        }
    }
}

}  // namespace

bool nmea_message_group::IsComplete() {
    if (group_total < 0 || messages.size() < static_cast<size_t>(group_total)) return false;
    SortMembers(messages);
    auto last = std::unique(messages.begin(), messages.end(), [](const nmea_message& a, const nmea_message& b) {
        return a.tag.group_sentence == b.tag.group_sentence;
    });
    messages.erase(last, messages.end());
    return messages.size() >= static_cast<size_t>(group_total);
}

void T450Receiver::ProcessDatagram(int32_t port, const uint8_t* data, const int32_t& length, int32_t dropped,
                                   bool checksum_bad, bool* new_rejects) {
    if (!data) return;
    try {
        statistics_.udp_buffer_overflow += std::max<int32_t>(dropped, 0);
        const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
        if (collect_rejected_) {
            current_rejected_.port = port;
            current_rejected_.line.assign(reinterpret_cast<const char*>(data), size);
        }
        if (checksum_bad) {
            statistics_.udp_checksum_error += 1;
            if (collect_rejected_) AddCurrentRejected(4, new_rejects);
            return;
        }
        if (size >= static_cast<size_t>(kDatagramHeaderSize) &&
            std::memcmp(data, kDatagramHeader, sizeof kDatagramHeader) == 0) {
            // The body is text up to the first zero byte; copy it with its own
            // terminator so a caller's missing one cannot make us read on.
            const char* body = reinterpret_cast<const char*>(data) + kDatagramHeaderSize;
            const size_t bodySize = size - kDatagramHeaderSize;
            const void* zero = std::memchr(body, 0, bodySize);
            const size_t textSize = zero ? static_cast<size_t>(static_cast<const char*>(zero) - body) : bodySize;
            if (body_.size() < textSize + 1) body_.resize(textSize + 1);
            std::memcpy(body_.data(), body, textSize);
            body_[textSize] = '\0';
            ProcessLines(port, body_.data(), new_rejects);
            return;
        }
        statistics_.udp_header_error += 1;
        if (collect_rejected_) AddCurrentRejected(3, new_rejects);
    } catch (const std::exception&) {
        // A datagram we cannot finish is dropped; what was counted stays.
    }
}

void T450Receiver::CountDroppedDatagrams(uint32_t dropped) {
    statistics_.udp_buffer_overflow += static_cast<int32_t>(std::min<uint32_t>(dropped, INT32_MAX));
}

void T450Receiver::ProcessLines(int32_t port, char* body, bool* new_rejects) {
    if (!body) return;
    shell::common::CStrTok lines;
    char* line = lines.First(body, "\r\n");
    if (!line) return;

    bool anyMatched = false;
    for (; line; line = lines.Next("\r\n")) {
        nmea_error_counts counts;
        nmea_message& m = message_;
        m.Reset();
        const bool keepText = collect_rejected_;
        if (keepText) {
            received_line_.assign(line);
            current_rejected_.port = port;
            current_rejected_.line = received_line_;
        }

        bool matched = false;
        if (SplitTagLine(line, line, m.tag, counts, own_sfi, false)) {
            m.port = port;
            for (const auto& q : queues_) {
                if (q->Matches(m)) {
                    matched = true;
                    break;
                }
            }
            if (matched) anyMatched = true;
            if ((matched || scan_all_groups_) && ValidateNmeaSentence(line, line, m.info, counts) &&
                MayForward(m, counts)) {
                // A valid sentence is at most 80 characters; bound it all the same.
                const size_t len = std::min<size_t>(std::strlen(line), kSentenceBufferSize - 3);
                std::memcpy(m.sentence, line, len);
                m.sentence[len] = '\r';
                m.sentence[len + 1] = '\n';
                m.sentence[len + 2] = '\0';

                if (matched) {
                    bool taken = false;
                    GroupStep(m, taken, new_rejects);
                    if (!taken) RouteSentence(m);
                }
                if (scan_all_groups_) UpdateAvailable(m);
            }
        }

        if (keepText && counts.HasLineFault()) {
            current_rejected_.reason = ReasonFromCounters(counts);
            AddCurrentRejected(current_rejected_.reason, new_rejects);
        }
        statistics_ += counts;
    }
    if (anyMatched) {
        statistics_.forwarded += 1;
    } else {
        statistics_.ignored += 1;
    }
}

nmea_message_group* T450Receiver::FindOpenGroup(int32_t port, const char* source) {
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (group_open_[i] && groups_[i].port == port && std::strcmp(groups_[i].source, source) == 0) {
            return &groups_[i];
        }
    }
    return nullptr;
}

nmea_message_group& T450Receiver::OpenGroup() {
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (!group_open_[i]) {
            group_open_[i] = true;
            return groups_[i];
        }
    }
    groups_.emplace_back();
    group_open_.push_back(true);
    return groups_.back();
}

size_t T450Receiver::OpenGroupCount() const {
    return static_cast<size_t>(std::count(group_open_.begin(), group_open_.end(), true));
}

void T450Receiver::AbortGroup(nmea_message_group& g, bool* new_rejects) {
    statistics_.tag_content_error += static_cast<int32_t>(g.messages.size());
    if (collect_rejected_) {
        for (const std::string& text : g.lines) AddRejected(g.port, text, 13, new_rejects);
    }
    g.messages.clear();
    g.lines.clear();
    group_open_[static_cast<size_t>(&g - groups_.data())] = false;
}

void T450Receiver::GroupStep(nmea_message& m, bool& taken, bool* new_rejects) {
    taken = false;
    const tag_data& t = m.tag;
    const bool grouped = t.group_total >= 2 && t.group_sentence >= 0 && t.group_id >= 0;
    nmea_message_group* open = FindOpenGroup(m.port, t.source);

    if (!grouped) {
        // An ungrouped line of the same source ends the group it interrupts.
        if (open) AbortGroup(*open, new_rejects);
        return;
    }

    if (open && open->group_id == t.group_id && open->group_total == t.group_total) {
        open->messages.push_back(m);
        if (collect_rejected_) open->lines.push_back(received_line_);
        taken = true;
        if (open->IsComplete()) {
            RouteGroup(open->messages);
            open->messages.clear();
            open->lines.clear();
            group_open_[static_cast<size_t>(open - groups_.data())] = false;
        } else if (open->messages.size() >= kMaxGroupMembers) {
            // A group that cannot complete within the bound is given up.
            AbortGroup(*open, new_rejects);
        }
        return;
    }
    if (open) AbortGroup(*open, new_rejects);

    // Ports outside the sixteen groups share one key text: a group that
    // would share the new group's key is given up, not silently replaced.
    const std::string key = GroupKey(m);
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (group_open_[i] && GroupKey(groups_[i].messages.front()) == key) AbortGroup(groups_[i], new_rejects);
    }

    nmea_message_group& g = OpenGroup();
    g.port = m.port;
    std::memcpy(g.source, t.source, sizeof g.source);
    g.group_id = t.group_id;
    g.group_total = t.group_total;
    g.messages.clear();
    g.lines.clear();
    g.messages.push_back(m);
    if (collect_rejected_) g.lines.push_back(received_line_);
    taken = true;
}

std::string T450Receiver::GroupKey(const nmea_message& m) {
    std::string key = GroupPortName(m.port);
    key += m.tag.source;
    key += static_cast<char>(m.tag.group_id & 0xFF);
    return key;
}

}  // namespace net450
