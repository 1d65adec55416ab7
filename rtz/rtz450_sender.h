#pragma once

// Routes between two ECDIS stations travel as binary file images: an RTZ
// file (or RTZP package) cut into UDP datagrams, each opened by a 34-byte
// "RaUdP" header, the first also carrying a descriptor of the file. The
// sender holds its settings from Network.ini, builds the image of one file
// at a time and hands its datagrams out one by one to the transfer window,
// which owns the socket and paces them. It also puts the 450 tag block in
// front of the window's route-exchange and heartbeat sentences.
//
// Never raises: failures come back as false with a text for TakeLastError.
// The packet list is guarded by its own lock; the rest is the main thread's.

#include <cstdint>
#include <ctime>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "rtz/rtz450_config.h"

namespace rtz {

// One datagram of the route exchange; bytes beyond length are zero.
struct udp_packet {
    static constexpr int kCapacity = 1460;
    uint8_t data[kCapacity] = {};
    int32_t length = 0;
};

// The image format, shared with the receiver.
namespace image {
constexpr int kHeaderBytes = 34;
constexpr int kChunkBytes = 1024;
constexpr int kDescriptorFixedBytes = 15;  // up to and with the type length byte, and the two NULs
constexpr uint16_t kVersion = 1;
constexpr uint16_t kTypeBinaryFile = 1;
// Header fields (offsets); integers are big-endian.
constexpr int kToken = 0, kHeaderVersion = 6, kSourceSfi = 8, kDestinationSfi = 14, kMessageType = 20, kBlockId = 22,
              kSequence = 26, kMaxSequence = 30;
// Descriptor fields of the first datagram.
constexpr int kDescriptorLength = 34, kDataLength = 38, kStatus = 42, kDevice = 44, kChannel = 45, kTypeLength = 46,
              kMimeType = 47;
enum Status : uint16_t { kFileRead = 0, kFileEmpty = 1, kNoBuffer = 2, kFileMissing = 3 };

uint32_t Read32(const uint8_t* p);
uint16_t Read16(const uint8_t* p);
void Write32(uint8_t* p, uint32_t v);
void Write16(uint8_t* p, uint16_t v);
}  // namespace image

class RTZ450Sender : public ImageStation {
public:
    RTZ450Sender();

    // Reads the settings; on failure the reason waits in TakeLastError.
    bool LoadConfig(const std::string& networkIniPath);
    std::string TakeLastError();

    bool GetMulticastPort(int& port);
    // "239.192.0.21" .. "239.192.0.30" for ports 60021 .. 60030.
    bool GetGroupAddress(std::string& address);
    // A random port from 49152 up, never one of the 450 network's 60001..60064.
    bool PickLocalPort(int& port);
    const std::string& GetIecIp() const { return iec_ip; }
    const std::string& GetBackupIecIp() const { return backup_iec_ip; }
    int GetBlockInterval() const { return block_interval_ms > 0 ? block_interval_ms : 10; }
    int GetMaxLogLines() const { return max_log_lines; }
    // True when the local time of day, in hours and minutes, is the log's
    // truncation time.
    bool IsLogTruncTime(std::time_t now) const;

    // Builds the image of the file and arms it. An error image (missing or
    // empty file) is still queued, one datagram, and the result is false.
    bool PrepareTransfer(const std::string& file);
    bool IsSending();
    int PacketCount();
    // The next datagram; after the last, once, false with finished set.
    bool GetNextPacket(udp_packet& packet, bool& finished);
    void ClearPackets();

    // The sentence as one line with its tag block ("s:", "d:" when asked,
    // "n:" the running counter 1..999), the sentence checksum when asked,
    // and CR LF; "" for a sentence shorter than 2 characters.
    std::string FormatSentence(std::string_view sentence, bool withDestination, bool appendChecksum);

    // Settings (Network.ini) beside those of ImageStation.
    int block_interval_ms = 10;
    int max_log_lines = 1000;
    int log_trunc_hour = 16, log_trunc_minute = 30;

    // The block id of the next image; starts random.
    uint32_t next_block_id = 0;

private:
    std::mutex lock_;
    std::vector<udp_packet> packets_;
    int next_packet_ = -1;
    std::string last_error_;
    int sentence_counter_ = 1;  // tag-block numbers of every sentence the program sends this way
    std::minstd_rand random_;
};

}  // namespace rtz
