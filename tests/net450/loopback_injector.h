#pragma once

// Puts Ethernet frames on the loopback device through a raw packet socket,
// so that a capture on that device receives them as an adapter receives
// frames from the wire: the kernel's capture buffer and the whole capture
// path are in the way, as they are on board. Nothing leaves the machine: the
// loopback device has no wire. It needs the right to open raw packet sockets
// (root or CAP_NET_RAW); Ready() says whether it has it, Problem() why not.

#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace net450test {

class LoopbackInjector {
public:
    LoopbackInjector() {
        device_ = if_nametoindex("lo");
        if (device_ == 0) {
            problem_ = "no loopback device";
            return;
        }
        // Protocol 0: the socket sends only and never queues what it sees.
        fd_ = ::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            problem_ = std::string("raw packet socket not permitted: ") + std::strerror(errno);
            return;
        }
        const int bytes = 4 << 20;
        if (::setsockopt(fd_, SOL_SOCKET, SO_SNDBUFFORCE, &bytes, sizeof bytes) != 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }
    ~LoopbackInjector() {
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackInjector(const LoopbackInjector&) = delete;
    LoopbackInjector& operator=(const LoopbackInjector&) = delete;

    bool Ready() const { return fd_ >= 0; }
    const std::string& Problem() const { return problem_; }

    // One frame, Ethernet header included. A full send queue is waited out
    // for a while; false when the frame could not be sent.
    bool Send(const std::vector<uint8_t>& frame) { return Send(frame.data(), frame.size()); }
    bool Send(const uint8_t* frame, size_t length) {
        if (fd_ < 0 || length < 14) return false;
        sockaddr_ll to{};
        to.sll_family = AF_PACKET;
        to.sll_ifindex = static_cast<int>(device_);
        to.sll_halen = 6;
        std::memcpy(to.sll_addr, frame, 6);
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const ssize_t n = ::sendto(fd_, frame, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            if (n == static_cast<ssize_t>(length)) return true;
            if (n >= 0 || (errno != ENOBUFS && errno != EAGAIN && errno != EINTR)) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }

private:
    unsigned device_ = 0;
    int fd_ = -1;
    std::string problem_;
};

}  // namespace net450test
