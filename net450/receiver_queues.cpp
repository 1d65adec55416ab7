// What the receiver keeps for the rest of the program: queues, statistics,
// the available-data map and the rejected lines, and the per-sentence
// forwarding and routing steps.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net450/t450_receiver.h"
#include "nmea/formatter_table.h"

namespace net450 {

using nmea::nmea_error_counts;
using nmea::tag_data;

T450Receiver::T450Receiver() { current_rejected_.reason = 99; }

void T450Receiver::SetOwnSfi(std::string_view sfi) {
    const size_t n = std::min<size_t>(sfi.size(), 6);
    std::memcpy(own_sfi, sfi.data(), n);
    own_sfi[n] = '\0';
}

const NmeaQueue* T450Receiver::Queue(int32_t i) const {
    return (i >= 0 && i < QueueCount()) ? queues_[static_cast<size_t>(i)].get() : nullptr;
}

bool T450Receiver::QueueHasData(int32_t i) const {
    const NmeaQueue* q = Queue(i);
    return q && q->HasData();
}

bool T450Receiver::ReadQueue(int32_t i, char* buffer, int32_t& n) {
    if (i < 0 || i >= QueueCount()) return false;
    return queues_[static_cast<size_t>(i)]->Read(buffer, n);
}

bool T450Receiver::ReadQueueSentence(int32_t i, int32_t& formatterIndex, char* buffer, int32_t& n) {
    if (i < 0 || i >= QueueCount()) return false;
    return queues_[static_cast<size_t>(i)]->ReadOne(formatterIndex, buffer, n);
}

bool T450Receiver::ClearQueues() {
    if (queues_.empty()) return false;
    queues_.clear();
    return true;
}

bool T450Receiver::AddQueue(int32_t port, const char* sfi) {
    if (port < 60001 || !sfi || std::strlen(sfi) != 6) return false;
    queues_.push_back(std::make_unique<NmeaQueue>(port, sfi));
    for (auto& q : queues_) q->Reset();
    return true;
}

void T450Receiver::GetAvailableData(std::vector<nmea_message>& out) const {
    out.clear();
    out.reserve(available_.size());
    for (const auto& entry : available_) out.push_back(entry.second);
}

void T450Receiver::UpdateAvailable(const nmea_message& m) {
    char key[64];
    std::snprintf(key, sizeof key, "%d%s%s%s", m.port, m.tag.source, m.info.talker, m.info.formatter);
    auto it = available_.find(std::string_view(key));
    if (it == available_.end()) {
        if (available_.size() >= kMaxAvailable) return;  // bounded: new streams wait for a clear
        it = available_.emplace(key, m).first;
    } else {
        it->second = m;
    }
    // The map shows the sentence without its CR LF.
    const size_t len = std::strlen(it->second.sentence);
    if (len >= 2) it->second.sentence[len - 2] = '\0';
}

void T450Receiver::StopCollectingRejected() {
    collect_rejected_ = false;
    rejected_.clear();
}

bool T450Receiver::PopRejected(nmea_rejected& out) {
    if (rejected_.empty()) return false;
    out = std::move(rejected_.front());
    rejected_.pop_front();
    return true;
}

void T450Receiver::AddRejected(int32_t port, std::string_view text, int32_t reason, bool* new_rejects) {
    if (rejected_.size() >= kMaxRejected) {
        ++rejected_overflow_;
        return;
    }
    rejected_.push_back(nmea_rejected{port, std::string(text), reason});
    if (new_rejects) *new_rejects = true;
}

void T450Receiver::AddCurrentRejected(int32_t reason, bool* new_rejects) {
    AddRejected(current_rejected_.port, current_rejected_.line, reason, new_rejects);
}

bool T450Receiver::MayForward(const nmea_message& m, nmea_error_counts& c) const {
    const tag_data& t = m.tag;
    if (t.line_count == -1 || !t.has_source) {
        c.tag_content_error += 1;
        return false;
    }
    if (t.dest_is_other && !t.dest_is_own && !allow_other_destination) return false;

    const bool groupValid = t.group_total >= 0 && t.group_sentence >= 0 && t.group_id >= 0;
    const bool multiValid = m.info.sentence_count >= 0 && m.info.sentence_number >= 0 && m.info.message_id >= 0;
    if (!allow_missing_group && nmea::formatters::IsMultiSentence(m.info.formatter_index) && !groupValid) {
        c.tag_content_error += 1;
        return false;
    }
    if (groupValid && multiValid && t.group_total < m.info.sentence_count) {
        c.tag_content_error += 1;
        return false;
    }
    return true;
}

void T450Receiver::RouteSentence(const nmea_message& m) {
    for (auto& q : queues_) {
        bool overflow = false;
        q->Put(m, overflow);
        if (overflow) statistics_.out_buffer_overflow += 1;
    }
}

void T450Receiver::RouteGroup(const std::vector<nmea_message>& group) {
    if (group.empty()) return;
    for (auto& q : queues_) {
        for (const nmea_message& m : group) {
            bool overflow = false;
            q->Put(m, overflow);
            if (overflow) statistics_.out_buffer_overflow += 1;
        }
    }
}

int32_t T450Receiver::ReasonFromCounters(const nmea_error_counts& c) {
    for (int i = 0; i < nmea_error_counts::kCount; ++i) {
        if (c[i] != 0) return nmea_error_counts::kReasonCodes[i];
    }
    return 99;
}

}  // namespace net450
