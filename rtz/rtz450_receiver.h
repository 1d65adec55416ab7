#pragma once

// The receiving end of the route exchange. The transfer window hands it
// every datagram its capture delivers: datagrams of the image group are
// checked, counted when they fail, collected per image and, once complete,
// written as a received route file whose name is queued and announced;
// datagrams of the sentence group go to an embedded 450 sentence receiver
// with one queue for the other station.
//
// Outside data is trusted for nothing: every field is read only where the
// datagram has it, an image may announce at most kMaxSequence datagrams, and
// storage grows only with the datagrams received. Main thread only, except
// the lock around writing a file and queueing its name.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "net450/t450_receiver.h"
#include "rtz/rtz450_sender.h"

namespace rtz {

class RTZ450Receiver : public ImageStation {
public:
    // Largest image taken: 16 MB in 1024-byte chunks, far above any route.
    static constexpr uint32_t kMaxSequence = 16384;
    // Datagrams an image may hold beyond its count (repeats) before more are refused.
    static constexpr uint32_t kRepeatSlack = 64;

    RTZ450Receiver();

    bool LoadConfig(const std::string& networkIniPath);
    std::string TakeLastError();

    bool GetImagePort(int& port);
    bool GetImageGroupAddress(std::string& address);
    bool GetSentencePort(int& port);
    bool GetSentenceGroupAddress(std::string& address);
    const std::string& GetIecIp() const { return iec_ip; }
    const std::string& GetBackupIecIp() const { return backup_iec_ip; }

    // One captured datagram: its UDP destination port, payload, the count
    // the capture lost before it and whether its UDP checksum was missing or
    // wrong. True when it went into an image or to the sentence receiver.
    bool ProcessDatagram(int port, const uint8_t* data, int length, uint32_t lost, bool checksumBad, bool& rejected);
    // Finishes the image being collected: written when complete, else
    // counted as lost and dropped.
    void FlushImage();
    bool TakeReceivedFile(std::string& name);
    // True once when the last complete image gave no file (a later one that
    // does clears it): the announcement that follows it is of a route that
    // did not arrive.
    bool TakeLostImage();
    // True once when a received file could not be written for want of space.
    bool TakeDiskFull();
    // One queued route-exchange sentence; buffer must hold more than 82 bytes.
    bool ReadSentence(int32_t& kind, char* buffer, int32_t& length);

    // Settings (Network.ini) beside those of ImageStation.
    int rrt_multicast_port = 60004;
    std::string receive_folder;  // with a trailing '/'
    // Told (on the main thread) when a route file was written.
    std::function<void()> notify;

    // Counters of the status page.
    uint32_t dropped_packets = 0;
    uint32_t header_errors = 0;
    uint32_t image_block_errors = 0;
    uint32_t checksum_errors = 0;
    // Complete images that did not become a route file (each with its error).
    uint32_t dropped_files = 0;

    net450::T450Receiver sentence_receiver;

private:
    // A datagram of an image, its header integers in host order.
    struct Fragment {
        udp_packet packet;
        uint32_t blockId = 0, sequence = 0, maxSequence = 0;
    };
    // The descriptor of a first datagram, read within the datagram only.
    struct Descriptor {
        uint32_t length = 0;
        uint8_t device = 0, channel = 0;
        std::string mime, info;
        int dataOffset = 0;
    };
    bool ReadDescriptor(const udp_packet& p, Descriptor& d) const;
    // Sorts, drops repeats; true when 1..max are all there.
    bool SortAndTest(std::vector<Fragment>& f, uint32_t maxSequence) const;
    void Complete();
    bool WriteImageFile();
    // A complete image that gives no file: counted, and the reason kept.
    bool DropFile(const std::string& why, bool diskFull = false);

    std::vector<Fragment> fragments_;
    std::vector<Fragment> completed_;
    std::deque<std::string> received_files_;
    std::string last_error_;
    bool lost_image_ = false;
    bool disk_full_ = false;
    std::mutex lock_;  // writing a file and queueing its name
};

// "RTZ/1.d\r\n" or "RTZP/1.d\r\n" for any digit d.
bool IsRtzVersionText(const std::string& text);

}  // namespace rtz
