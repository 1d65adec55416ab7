#include "net450/captured_frame.h"

#include "net450/capture_thread.h"

namespace net450 {

namespace {

constexpr uint32_t kEthernetHeader = 14;
constexpr uint32_t kIpv4Header = 20;
constexpr uint32_t kUdpHeader = 8;
constexpr uint16_t kEtherTypeIpv4 = 0x0800;
constexpr uint8_t kProtocolUdp = 17;

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Offset of the UDP header in an Ethernet frame, 0 when the frame does not
// hold an IPv4 header and, after it, a UDP header: another frame type or
// protocol, or a later fragment (its bytes continue a datagram and hold no
// header of their own).
uint32_t UdpHeaderOffset(const uint8_t* frame, uint32_t length) {
    if (length < kEthernetHeader + kIpv4Header + kUdpHeader || Be16(frame + 12) != kEtherTypeIpv4) return 0;
    const uint8_t* ip = frame + kEthernetHeader;
    const uint32_t ihl = ip[0] & 0x0F;
    if ((ip[0] >> 4) != 4 || ihl < 5 || ip[9] != kProtocolUdp || (Be16(ip + 6) & 0x1FFF) != 0) return 0;
    const uint32_t udp = kEthernetHeader + 4 * ihl;
    return udp + kUdpHeader <= length ? udp : 0;
}

// The one's complement sum of the IPv4 pseudo-header (addresses, protocol,
// UDP length) of a frame that holds an IPv4 UDP header.
uint64_t PseudoHeaderSum(const uint8_t* frame, uint32_t udpLength) {
    const uint8_t* ip = frame + kEthernetHeader;
    uint64_t sum = 0;
    for (int i = 12; i < 20; i += 2) sum += Be16(ip + i);
    sum += ip[9];
    sum += udpLength;
    return sum;
}

uint16_t Fold(uint64_t sum) {
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(sum);
}

// The UDP length of a frame whose whole datagram was captured; 0 otherwise.
uint32_t CapturedUdpLength(const uint8_t* frame, uint32_t length, uint32_t& udp) {
    udp = UdpHeaderOffset(frame, length);
    if (udp == 0) return 0;
    const uint32_t udpLength = Be16(frame + udp + 4);
    return udpLength >= kUdpHeader && udp + udpLength <= length ? udpLength : 0;
}

}  // namespace

int UdpDestinationPort(const uint8_t* frame, uint32_t length) {
    const uint32_t udp = frame ? UdpHeaderOffset(frame, length) : 0;
    return udp == 0 ? -1 : Be16(frame + udp + 2);
}

bool UdpChecksumValid(const uint8_t* frame, uint32_t length) {
    if (!frame) return false;
    uint32_t udp = 0;
    const uint32_t udpLength = CapturedUdpLength(frame, length, udp);
    if (udpLength == 0) return false;
    uint64_t sum = PseudoHeaderSum(frame, udpLength);
    const uint8_t* p = frame + udp;
    uint32_t i = 0;
    for (; i + 1 < udpLength; i += 2) sum += Be16(p + i);
    if (i < udpLength) sum += static_cast<uint32_t>(p[i]) << 8;
    return Fold(sum) == 0xFFFF;
}

bool UdpChecksumLeftToDevice(const uint8_t* frame, uint32_t length) {
    if (!frame) return false;
    uint32_t udp = 0;
    const uint32_t udpLength = CapturedUdpLength(frame, length, udp);
    return udpLength != 0 && Be16(frame + udp + 6) == Fold(PseudoHeaderSum(frame, udpLength));
}

bool DecodeCapturedFrame(const uint8_t* frame, uint32_t length, CaptureRingEntry* fields) {
    if (!frame || !fields || length > kMaxCapturedFrame) return false;
    const uint32_t udp = UdpHeaderOffset(frame, length);
    if (udp == 0) return false;
    CaptureRingEntry entry;
    entry.length = length;
    const uint8_t* h = frame + udp;
    if (Be16(h + 6) == 0) {
        entry.checksumMissing = 1;
    } else if (!UdpChecksumValid(frame, length) && !UdpChecksumLeftToDevice(frame, length)) {
        entry.checksumWrong = 1;
    }
    entry.destinationPort = Be16(h + 2);
    entry.payloadOffset = udp + kUdpHeader;
    uint32_t payload = length - entry.payloadOffset;
    const uint32_t udpLength = Be16(h + 4);
    if (udpLength >= kUdpHeader && udpLength - kUdpHeader < payload) payload = udpLength - kUdpHeader;
    entry.payloadLength = payload;
    *fields = entry;
    return true;
}

}  // namespace net450
