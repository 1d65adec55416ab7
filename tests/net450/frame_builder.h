#pragma once

// Builds Ethernet frames carrying IPv4 UDP datagrams, with real IPv4 and UDP
// checksums, for capture tests.

#include <array>
#include <cstdint>
#include <vector>

namespace net450test {

inline void Put16(std::vector<uint8_t>& f, size_t at, uint16_t v) {
    f[at] = static_cast<uint8_t>(v >> 8);
    f[at + 1] = static_cast<uint8_t>(v);
}

inline uint16_t OnesComplement(const uint8_t* p, size_t n, uint32_t sum = 0) {
    for (size_t i = 0; i + 1 < n; i += 2) sum += static_cast<uint32_t>((p[i] << 8) | p[i + 1]);
    if (n & 1) sum += static_cast<uint32_t>(p[n - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

struct FrameOptions {
    std::array<uint8_t, 4> src{192, 168, 1, 10};
    std::array<uint8_t, 4> dst{239, 192, 0, 4};
    uint16_t srcPort = 50000;
    uint16_t dstPort = 60004;
    bool udpChecksum = true;
    // The UDP checksum field holds only the folded pseudo-header sum, as a
    // capture on the sending host sees a datagram whose checksum the network
    // device completes.
    bool checksumLeftToDevice = false;
    int ipOptionWords = 0;  // extra 32-bit words of IPv4 options
};

inline std::vector<uint8_t> UdpFrame(const std::vector<uint8_t>& payload, const FrameOptions& o = {}) {
    const size_t ipHeader = 20 + 4 * static_cast<size_t>(o.ipOptionWords);
    const size_t udpLength = 8 + payload.size();
    std::vector<uint8_t> f(14 + ipHeader + udpLength, 0);
    const uint8_t mac[12] = {0x01, 0x00, 0x5e, 0x40, 0x00, o.dst[3], 0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
    std::copy(mac, mac + 12, f.begin());
    Put16(f, 12, 0x0800);
    uint8_t* ip = f.data() + 14;
    ip[0] = static_cast<uint8_t>(0x40 | (ipHeader / 4));
    Put16(f, 16, static_cast<uint16_t>(ipHeader + udpLength));
    ip[8] = 1;                                         // TTL
    ip[9] = 17;                                        // UDP
    for (size_t i = 20; i < ipHeader; ++i) ip[i] = 1;  // NOP options
    std::copy(o.src.begin(), o.src.end(), ip + 12);
    std::copy(o.dst.begin(), o.dst.end(), ip + 16);
    Put16(f, 24, OnesComplement(ip, ipHeader));
    const size_t udp = 14 + ipHeader;
    Put16(f, udp, o.srcPort);
    Put16(f, udp + 2, o.dstPort);
    Put16(f, udp + 4, static_cast<uint16_t>(udpLength));
    std::copy(payload.begin(), payload.end(), f.begin() + static_cast<long>(udp + 8));
    if (o.udpChecksum) {
        std::vector<uint8_t> pseudo(o.src.begin(), o.src.end());
        pseudo.insert(pseudo.end(), o.dst.begin(), o.dst.end());
        pseudo.push_back(0);
        pseudo.push_back(17);
        pseudo.push_back(static_cast<uint8_t>(udpLength >> 8));
        pseudo.push_back(static_cast<uint8_t>(udpLength));
        if (o.checksumLeftToDevice) {
            Put16(f, udp + 6, static_cast<uint16_t>(~OnesComplement(pseudo.data(), pseudo.size())));
            return f;
        }
        pseudo.insert(pseudo.end(), f.begin() + static_cast<long>(udp), f.end());
        uint16_t sum = OnesComplement(pseudo.data(), pseudo.size());
        if (sum == 0) sum = 0xFFFF;
        Put16(f, udp + 6, sum);
    }
    return f;
}

}  // namespace net450test
