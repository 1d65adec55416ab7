#pragma once

// The IEC 61162-450 receiver: takes sentence datagrams one at a time, checks
// every line, collects multi-sentence groups and keeps the accepted sentences
// in one queue per (group port, source identifier) pair for the sensor input.
// It also keeps the statistics, the available-data map of scan mode and the
// rejected lines while collecting. Used by one thread only; no locks.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net450/nmea_message.h"
#include "net450/nmea_queue.h"

namespace net450 {

// One sentence group being collected (TAG g: total of 2 or more).
struct nmea_message_group {
    int32_t port = 999;
    char source[7] = {};
    int32_t group_id = -1;
    int32_t group_total = -1;
    std::vector<nmea_message> messages;
    std::vector<std::string> lines;  // received lines, kept only while collecting rejects

    // Sorts the members by sentence number and drops repeated numbers once
    // enough members are there; true when group_total distinct ones remain.
    bool IsComplete();
};

class T450Receiver {
public:
    // Bounds on what outside traffic can make the receiver hold.
    static constexpr size_t kMaxRejected = 1024;       // rejected records waiting for the window
    static constexpr size_t kMaxAvailable = 2048;      // streams in the available-data map
    static constexpr size_t kMaxGroupMembers = 256;    // members of one open group
    static constexpr int32_t kDatagramHeaderSize = 6;  // "UdPbC" and a zero byte

    T450Receiver();

    // Options, set by the owner before it feeds datagrams.
    bool allow_missing_group = true;
    bool allow_other_destination = false;
    char own_sfi[7] = "EI9999";
    // Copies at most six characters of the configured identifier.
    void SetOwnSfi(std::string_view sfi);

    // One UDP payload: port is its destination port, dropped the datagrams
    // the capture layer lost before it, checksum_bad a missing or wrong UDP
    // checksum. new_rejects (may be null) is set when a rejected record is added.
    void ProcessDatagram(int32_t port, const uint8_t* data, const int32_t& length, int32_t dropped, bool checksum_bad,
                         bool* new_rejects = nullptr);
    // Datagrams the capture layer lost that no datagram came with.
    void CountDroppedDatagrams(uint32_t dropped);

    // Queues.
    bool QueueHasData(int32_t i) const;
    bool ReadQueue(int32_t i, char* buffer, int32_t& n);
    bool ReadQueueSentence(int32_t i, int32_t& formatterIndex, char* buffer, int32_t& n);
    int32_t QueueCount() const { return static_cast<int32_t>(queues_.size()); }
    bool ClearQueues();
    bool AddQueue(int32_t port, const char* sfi);
    const NmeaQueue* Queue(int32_t i) const;

    // Statistics.
    void GetStatistics(nmea::nmea_error_counts& out) const { out = statistics_; }
    const nmea::nmea_error_counts& Statistics() const { return statistics_; }
    void ResetStatistics() { statistics_.Clear(); }

    // Scan mode and the available-data map.
    void StartScan() { scan_all_groups_ = true; }
    void StopScan() { scan_all_groups_ = false; }
    bool ScanAllGroups() const { return scan_all_groups_; }
    void ClearAvailableData() { available_.clear(); }
    void GetAvailableData(std::vector<nmea_message>& out) const;

    // Rejected lines.
    void StartCollectingRejected() { collect_rejected_ = true; }
    void StopCollectingRejected();
    bool CollectingRejected() const { return collect_rejected_; }
    bool PopRejected(nmea_rejected& out);
    // Records refused because kMaxRejected were already waiting.
    uint32_t RejectedOverflow() const { return rejected_overflow_; }

    // Steps of the line processing, public for their own tests.
    bool MayForward(const nmea_message& m, nmea::nmea_error_counts& c) const;
    void RouteSentence(const nmea_message& m);
    void RouteGroup(const std::vector<nmea_message>& group);
    static int32_t ReasonFromCounters(const nmea::nmea_error_counts& c);
    static std::string GroupKey(const nmea_message& m);
    size_t OpenGroupCount() const;

private:
    void ProcessLines(int32_t port, char* body, bool* new_rejects);
    void GroupStep(nmea_message& m, bool& taken, bool* new_rejects);
    void AbortGroup(nmea_message_group& g, bool* new_rejects);
    nmea_message_group* FindOpenGroup(int32_t port, const char* source);
    nmea_message_group& OpenGroup();
    void UpdateAvailable(const nmea_message& m);
    void AddRejected(int32_t port, std::string_view text, int32_t reason, bool* new_rejects);
    void AddCurrentRejected(int32_t reason, bool* new_rejects);

    nmea::nmea_error_counts statistics_;
    bool scan_all_groups_ = false;
    // Queues hold 1024 slots each and stay where they are once added.
    std::vector<std::unique_ptr<NmeaQueue>> queues_;
    std::map<std::string, nmea_message, std::less<>> available_;
    // Open groups; closed slots are kept for reuse so collecting allocates
    // nothing once the receiver has warmed up.
    std::vector<nmea_message_group> groups_;
    std::vector<bool> group_open_;
    bool collect_rejected_ = false;
    nmea_rejected current_rejected_;
    std::deque<nmea_rejected> rejected_;
    uint32_t rejected_overflow_ = 0;

    // Scratch reused for every datagram and line.
    std::vector<char> body_;
    std::string received_line_;
    nmea_message message_;
};

}  // namespace net450
