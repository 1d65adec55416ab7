#pragma once

// The decoding of a captured Ethernet frame into the UDP datagram it
// carries: where the payload lies, how long it is (from the UDP length, so
// Ethernet padding is not taken for data), its port and its checksum. One
// pure function, as the capture thread stores each frame with it.

#include <cstdint>

namespace net450 {

struct CaptureRingEntry;

// The fields of an IPv4 UDP frame of at most kMaxCapturedFrame bytes (an
// unfragmented datagram, or the first fragment, whose header is whole);
// false and nothing written for any other frame.
bool DecodeCapturedFrame(const uint8_t* frame, uint32_t length, CaptureRingEntry* fields);

// The UDP destination port of an IPv4 frame that holds a UDP header (any
// length, cut or not); -1 for any other frame or a later fragment.
int UdpDestinationPort(const uint8_t* frame, uint32_t length);

// The IPv4 test of the UDP checksum (RFC 768 over the pseudo-header) of a
// captured Ethernet frame.
bool UdpChecksumValid(const uint8_t* frame, uint32_t length);
// True when the checksum field holds only the sum of the pseudo-header: a
// datagram sent on this host whose checksum the network device would fill
// in (what a capture on a local or loopback address sees). It never crossed
// a wire, so it is taken as sound.
bool UdpChecksumLeftToDevice(const uint8_t* frame, uint32_t length);

}  // namespace net450
