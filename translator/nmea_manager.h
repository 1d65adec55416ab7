#pragma once

// The translator's engine: checks each IEC 61162-450 datagram and its lines,
// chooses the outputs of every accepted line through the ordered rule list,
// collects sentence groups and queues sentences in one fixed ring per
// output. Rejections are counted per input and, while a monitor asks for
// them, kept in a bounded queue with their reason. Main thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nmea/sentence_validator.h"
#include "nmea/tag_block.h"
#include "translator/nmea_rule.h"

namespace translator {

// Thirteen counters per input, in reason order (see ReasonOfCounters).
using nmea_counters = nmea::nmea_error_counts;

// The outputs chosen for one line: sorted, each index once.
struct output_list {
    int32_t index[kOutputCount] = {};
    int32_t count = 0;

    void Clear() { count = 0; }
    // Inserts keeping the order; an index already present is not repeated.
    void Add(int32_t output);
    bool Empty() const { return count == 0; }
    const int32_t* begin() const { return index; }
    const int32_t* end() const { return index + count; }
};

// The working record of one line; also what the scan table and the open
// groups keep.
struct nmea_message_out {
    char text[83] = {};  // sentence + CR LF
    nmea::tag_data tag;
    nmea::nmea_sentence_info info;
    int32_t group = 0;
    output_list outputs;

    void Reset();
};

struct nmea_message_group {
    int32_t group = 0;
    char source[7] = {};
    int32_t identifier = 0;
    int32_t total = 0;
    std::vector<nmea_message_out> lines;
    std::vector<std::string> raw_lines;
    uint64_t created = 0;  // arrival order, for evicting the oldest group
};

struct nmea_rejected {
    int32_t group = 0;
    std::string text;
    int32_t reason = 99;
};

struct output_slot {
    int32_t formatter = 0;
    int32_t talker = 0;
    char text[84] = {};
};

// Sorts the group's lines by sentence number, keeps one line of each number
// and says whether it holds every number from 1 to its total.
bool IsGroupComplete(nmea_message_group& group);

class nmea_manager {
public:
    static constexpr int kInputCount = 8;
    static constexpr int kRingSlots = 1024;
    // The rejected queue keeps the newest entries; older ones are dropped.
    static constexpr size_t kMaxRejected = 2000;
    // Groups being collected at one time; a flood of sources or identifiers
    // gives up the oldest group instead of growing without end.
    static constexpr size_t kMaxOpenGroups = 512;
    // Distinct sources recorded by the scan; later new keys are not recorded.
    static constexpr size_t kMaxScanEntries = 4096;

    nmea_manager();
    ~nmea_manager();
    nmea_manager(const nmea_manager&) = delete;
    nmea_manager& operator=(const nmea_manager&) = delete;

    // Settings handed over at start-up.
    bool allow_missing_g_tags = true;
    bool allow_other_d_tags = false;
    std::vector<nmea_rule> rules;
    void SetOwnIdentifier(const std::string& sfi);
    const char* OwnIdentifier() const { return own_sfi_; }
    int32_t input_ports[kInputCount] = {60001, 60002, 60003, 60004, 60005, 60006, 60007, 60008};
    int32_t output_ports[kOutputCount] = {12001, 12002, 12003, 12004, 12005, 12006, 12007, 12008};

    // Intake. data must be followed by a NUL byte and may be changed.
    void ProcessDatagram(int input, int32_t group, char* data, const uint32_t* length, uint32_t lost,
                         bool checksumError);
    // Datagrams the capture lost, counted on the input as buffer overflows.
    void CountLostDatagrams(int input, uint32_t lost);
    void ProcessLines(int input, int32_t group, char* text);
    bool MayForward(const nmea_message_out& line, nmea_counters& counts) const;

    // Rejected entries.
    void StartRejectCapture() { reject_capture_ = true; }
    void StopRejectCapture();
    bool RejectCaptureOn() const { return reject_capture_; }
    bool PopRejected(nmea_rejected& out);
    size_t RejectedQueued() const { return rejected_.size(); }
    uint64_t RejectedDropped() const { return rejected_dropped_; }

    // Rules and scan.
    void ChooseOutputs(const nmea_message_out& line, output_list& outputs) const;
    void MoveRules(int first, int count, int target);
    void EraseRules(int first, int count);
    void StartScan() { scan_on_ = true; }
    void StopScan() { scan_on_ = false; }
    void ClearScan() { scan_.clear(); }
    void GetScan(std::vector<nmea_message_out>& out) const;

    // Groups and queues.
    void QueueLatest(int input, const nmea_message_out& line, const output_list& outputs);
    void QueueGroup(int input, const nmea_message_group& group, const output_list& outputs);
    bool HasOutput(int output) const;
    int QueuedCount(int output) const;
    bool ReadOutput(int output, char* buffer, int32_t& size);
    size_t OpenGroupCount() const { return groups_.size(); }

    // Counters and texts.
    void GetCounters(int input, nmea_counters& out) const;
    void ResetCounters(int input);
    static int32_t ReasonOfCounters(const nmea_counters& counts);
    static const char* ReasonText(int32_t reason);
    static const char* GroupName(int32_t group);
    static int32_t GroupFromName(const std::string& name);
    static const char* GroupAddress(int32_t group);
    static const char* TalkerText(int32_t talker);
    static const char* FormatterText(int32_t formatter);

private:
    struct Ring {
        std::array<output_slot, kRingSlots> cells;
        int read = 0;
        int write = 0;
    };

    // Appends the line to the ring, or counts an overflow when it is full.
    void PushLine(int input, Ring& ring, const nmea_message_out& line);
    void HandleGroupLine(int input, const nmea_message_out& line, const char* raw);
    void HandleSingleLine(int input, const nmea_message_out& line);
    void GiveUpGroup(int input, std::map<std::string, nmea_message_group>::iterator it);
    void AppendRejected(const nmea_rejected& entry);
    void RecordScan(const nmea_message_out& line);

    char own_sfi_[7] = "EI9999";
    nmea_counters counters_[kInputCount];
    bool scan_on_ = false;
    std::unique_ptr<Ring[]> rings_;
    std::map<std::string, nmea_message_out> scan_;
    std::map<std::string, nmea_message_group> groups_;
    uint64_t group_sequence_ = 0;
    bool reject_capture_ = false;
    nmea_rejected template_;
    std::deque<nmea_rejected> rejected_;
    uint64_t rejected_dropped_ = 0;
    int current_group_ = 0;  // group number of the datagram being processed
};

}  // namespace translator
