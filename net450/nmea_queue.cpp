#include "net450/nmea_queue.h"

#include <cstring>

#include "net450/network_groups.h"

namespace net450 {

namespace {

constexpr int32_t kFormatterTtm = 85;
constexpr int32_t kFormatterVdm = 90;
constexpr int32_t kFormatterVdo = 91;

}  // namespace

bool SameColumns(const char* a, const char* b, int from, int to) {
    if (!a || !b || to <= from || from < 0) return false;
    const size_t la = std::strlen(a);
    const size_t lb = std::strlen(b);
    if (static_cast<size_t>(to) >= la || static_cast<size_t>(to) >= lb) return false;
    return std::memcmp(a + from, b + from, static_cast<size_t>(to - from)) == 0;
}

NmeaQueue::NmeaQueue(int32_t port, const char* sfi) : port_(port) {
    if (sfi && std::strlen(sfi) == 6) {
        std::memcpy(sfi_, sfi, 7);
    } else {
        std::memcpy(sfi_, "XXXXXX", 7);
    }
    Reset();
}

void NmeaQueue::Reset() {
    read_ = 0;
    write_ = 0;
}

bool NmeaQueue::Matches(const nmea_message& m) const { return m.port == port_ && std::strcmp(m.tag.source, sfi_) == 0; }

bool NmeaQueue::Put(const nmea_message& m, bool& overflow) {
    if (!Matches(m)) return false;

    const int32_t f = m.info.formatter_index;
    const int32_t t = m.info.talker_index;
    int columnsTo = 0;  // 0: no column comparison
    bool replaces = false;
    if (IsLatestValueFormatterIndex(f)) {
        replaces = true;
    } else if (f == kFormatterTtm) {
        replaces = true;
        columnsTo = 10;
    } else if (f == kFormatterVdm || f == kFormatterVdo) {
        replaces = true;
        columnsTo = m.info.message_id == -1 ? 21 : 22;
    }

    int target = write_;
    if (replaces) {
        for (int i = read_; i != write_; i = NextIndex(i)) {
            const NmeaQueueSlot& s = slots_[i];
            if (s.formatter_index != f || s.talker_index != t) continue;
            if (columnsTo && !SameColumns(m.sentence, s.sentence, 7, columnsTo)) continue;
            target = i;
            break;
        }
    }
    if (target == write_) {
        if (NextIndex(write_) == read_) {
            overflow = true;
            return false;
        }
        write_ = NextIndex(write_);
    }
    NmeaQueueSlot& slot = slots_[target];
    std::memcpy(slot.sentence, m.sentence, sizeof slot.sentence);
    slot.sentence[kSentenceBufferSize - 1] = '\0';
    slot.formatter_index = f;
    slot.talker_index = t;
    return true;
}

bool NmeaQueue::Read(char* buffer, int32_t& n) {
    if (!buffer || n < kMinReadBuffer || !HasData()) {
        n = 0;
        return false;
    }
    std::memset(buffer, 0, static_cast<size_t>(n));
    int32_t total = 0;
    while (HasData()) {
        const NmeaQueueSlot& s = slots_[read_];
        const int32_t len = static_cast<int32_t>(std::strlen(s.sentence));
        if (total + len >= n) break;
        std::memcpy(buffer + total, s.sentence, static_cast<size_t>(len));
        total += len;
        read_ = NextIndex(read_);
    }
    n = total;
    return total > 0;
}

bool NmeaQueue::ReadOne(int32_t& formatterIndex, char* buffer, int32_t& n) {
    if (!buffer || n < kMinReadBuffer || !HasData()) {
        n = 0;
        return false;
    }
    std::memset(buffer, 0, static_cast<size_t>(n));
    const NmeaQueueSlot& s = slots_[read_];
    const int32_t len = static_cast<int32_t>(std::strlen(s.sentence));
    if (len + 1 > n) {
        n = 0;
        return false;
    }
    std::memcpy(buffer, s.sentence, static_cast<size_t>(len));
    buffer[len] = '\0';
    n = len;
    formatterIndex = s.formatter_index;
    read_ = NextIndex(read_);
    return true;
}

}  // namespace net450
