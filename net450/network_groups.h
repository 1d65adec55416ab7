#pragma once

// The fixed vocabulary of the IEC 61162-450 network: the sixteen
// transmission groups, the reject reason texts and the per-formatter tables
// (latest-value replacement, sentence class of the available-data view).

#include <cstdint>
#include <string>

namespace net450 {

struct nmea_message;
class T450Receiver;

constexpr int32_t kFirstGroupPort = 60001;
constexpr int32_t kLastGroupPort = 60016;
constexpr int kGroupCount = 16;

// "MISC".."USR8" for 60001..60016, empty otherwise.
const char* GroupName(int32_t port);
// "239.192.0.1".."239.192.0.16" for 60001..60016, empty otherwise.
const char* GroupMulticastAddress(int32_t port);
// Five-digit port text: "60001".."60016", "99999" for 999, "00000" otherwise.
const char* GroupPortName(int32_t port);
// Text of a reject reason code (0..13, 99), empty for any other code.
const char* ReasonText(int32_t reason);

// True for the formatters whose queued sentence is replaced by a newer one of
// the same talker.
bool IsLatestValueFormatter(const nmea_message& message);
bool IsLatestValueFormatterIndex(int32_t formatterIndex);
// Class 0..9 of a formatter for the available-data view (8 proprietary).
int32_t SentenceClass(const nmea_message& message);
int32_t SentenceClassOfIndex(int32_t formatterIndex);

// Packet-filter text (libpcap filter language) selecting the groups that the
// receiver's queues need, or all sixteen in scan mode or when allGroups is
// set. Empty when there is nothing to capture or a queue's port is not one of
// the sixteen groups.
std::string BuildCaptureFilter(const T450Receiver& receiver, bool allGroups);

}  // namespace net450
