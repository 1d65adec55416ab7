#include "translator/nmea_manager.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "nmea/formatter_table.h"
#include "shell/common/str_tok.h"

using nmea::nmea_sentence_info;
using nmea::SplitTagLine;
using nmea::tag_data;
using nmea::ValidateNmeaSentence;

namespace translator {

void output_list::Add(int32_t output) {
    int at = 0;
    while (at < count && index[at] < output) ++at;
    if (at < count && index[at] == output) return;
    if (count >= kOutputCount) return;
    for (int k = count; k > at; --k) index[k] = index[k - 1];
    index[at] = output;
    ++count;
}

void nmea_message_out::Reset() {
    text[0] = 0;
    tag.Reset();
    info.Reset();
    group = 0;
    outputs.Clear();
}

nmea_manager::nmea_manager() : rings_(new Ring[kOutputCount]) {}

nmea_manager::~nmea_manager() = default;

void nmea_manager::SetOwnIdentifier(const std::string& sfi) {
    std::memset(own_sfi_, 0, sizeof own_sfi_);
    std::strncpy(own_sfi_, sfi.c_str(), 6);
}

void nmea_manager::CountLostDatagrams(int input, uint32_t lost) {
    if (input < 0 || input >= kInputCount) return;
    counters_[input].udp_buffer_overflow += static_cast<int32_t>(std::min<uint32_t>(lost, INT32_MAX));
}

void nmea_manager::ProcessDatagram(int input, int32_t group, char* data, const uint32_t* length, uint32_t lost,
                                   bool checksumError) {
    if (!data || !length || input < 0 || input >= kInputCount) return;
    const uint32_t n = *length;
    CountLostDatagrams(input, lost);
    nmea_counters& c = counters_[input];
    if (reject_capture_) {
        template_.text.assign(data, n);
        template_.group = group;
    }
    if (checksumError) {
        ++c.udp_checksum_error;
        if (reject_capture_) {
            template_.reason = 4;
            AppendRejected(template_);
        }
        return;
    }
    if (n >= 6 && data[5] == 0 && std::memcmp(data, "UdPbC", 5) == 0) {
        ProcessLines(input, group, data + 6);
        return;
    }
    ++c.udp_header_error;
    if (reject_capture_) {
        template_.reason = 3;
        AppendRejected(template_);
    }
}

void nmea_manager::ProcessLines(int input, int32_t group, char* text) {
    if (!text || input < 0 || input >= kInputCount) return;
    current_group_ = group;
    shell::common::CStrTok tok;
    char* line = tok.First(text, "\r\n");
    if (!line) return;

    bool forwarded = false;
    nmea_counters lineCounts;
    nmea_message_out record;
    // The line as received, for rejected entries and the raw lines of groups;
    // only filled while a monitor captures rejections.
    char raw[1500];
    for (; line; line = tok.Next("\r\n")) {
        lineCounts.Clear();
        record.Reset();
        if (reject_capture_) {
            std::strncpy(raw, line, sizeof raw - 1);
            raw[sizeof raw - 1] = 0;
            template_.text = raw;
            template_.group = group;
        }
        bool ok = SplitTagLine(line, line, record.tag, lineCounts, own_sfi_, false) &&
                  ValidateNmeaSentence(line, line, record.info, lineCounts) && MayForward(record, lineCounts);
        if (ok) {
            record.group = group;
            ChooseOutputs(record, record.outputs);
            if (scan_on_ || !record.outputs.Empty()) {
                const size_t len = strnlen(line, 80);
                std::memcpy(record.text, line, len);
                record.text[len] = '\r';
                record.text[len + 1] = '\n';
                record.text[len + 2] = 0;
            }
            if (!record.outputs.Empty()) {
                forwarded = true;
                const tag_data& t = record.tag;
                if (t.group_total > 1 && t.group_sentence >= 0 && t.group_id >= 0)
                    HandleGroupLine(input, record, reject_capture_ ? raw : nullptr);
                else
                    HandleSingleLine(input, record);
            }
            if (scan_on_) RecordScan(record);
        }
        if (reject_capture_ && lineCounts.HasLineFault()) {
            template_.reason = ReasonOfCounters(lineCounts);
            AppendRejected(template_);
        }
        counters_[input] += lineCounts;
    }
    if (forwarded)
        ++counters_[input].forwarded;
    else
        ++counters_[input].ignored;
}

bool nmea_manager::MayForward(const nmea_message_out& line, nmea_counters& counts) const {
    const tag_data& t = line.tag;
    if (t.line_count < 0 || !t.has_source) {
        ++counts.tag_content_error;
        return false;
    }
    if (t.dest_is_other && !t.dest_is_own && !allow_other_d_tags) return false;
    const bool gComplete = t.group_sentence >= 0 && t.group_total >= 0 && t.group_id >= 0;
    const nmea_sentence_info& i = line.info;
    const bool ownComplete = i.sentence_number >= 0 && i.sentence_count >= 0 && i.message_id >= 0;
    if (!allow_missing_g_tags && nmea::formatters::IsMultiSentence(i.formatter_index) && !gComplete) {
        ++counts.tag_content_error;
        return false;
    }
    if (gComplete && ownComplete && t.group_total < i.sentence_count) {
        ++counts.tag_content_error;
        return false;
    }
    return true;
}

void nmea_manager::StopRejectCapture() {
    reject_capture_ = false;
    rejected_.clear();
}

bool nmea_manager::PopRejected(nmea_rejected& out) {
    if (rejected_.empty()) return false;
    out = std::move(rejected_.front());
    rejected_.pop_front();
    return true;
}

void nmea_manager::AppendRejected(const nmea_rejected& entry) {
    if (rejected_.size() >= kMaxRejected) {
        rejected_.pop_front();
        ++rejected_dropped_;
    }
    rejected_.push_back(entry);
}

}  // namespace translator
