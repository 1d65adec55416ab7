#include "programs/pelvo3/targets/radar_route_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace pelvo3 {

RadarRouteSocket::~RadarRouteSocket() { Close(); }

bool RadarRouteSocket::SetRemote(const std::string& address, const std::string& port) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!address.empty()) remote_ = address;
    char* end = nullptr;
    const long value = std::strtol(port.c_str(), &end, 10);
    if (port.empty() || *end != '\0' || value <= 0 || value > 65535) return false;
    port_ = static_cast<int>(value);
    return true;
}

bool RadarRouteSocket::SetLocalAddress(const std::string& address) {
    std::lock_guard<std::mutex> hold(lock_);
    in_addr probe{};
    if (inet_pton(AF_INET, address.c_str(), &probe) != 1) return false;
    local_ = address;
    return true;
}

bool RadarRouteSocket::SetProtocol(const std::string& protocol) {
    std::lock_guard<std::mutex> hold(lock_);
    if (protocol != "udp") return false;
    protocol_ = protocol;
    return true;
}

bool RadarRouteSocket::Connect() {
    std::lock_guard<std::mutex> hold(lock_);
    CloseLocked();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, local_.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port_));
    if (inet_pton(AF_INET, remote_.c_str(), &remote.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    state_ = kConnected;
    return true;
}

bool RadarRouteSocket::SendAndFlush(const char* data, std::size_t length) {
    std::lock_guard<std::mutex> hold(lock_);
    if (fd_ < 0) return false;
    if (::send(fd_, data, length, MSG_NOSIGNAL) != static_cast<ssize_t>(length)) {
        ++sendFailures_;
        CloseLocked();
        return false;
    }
    return true;
}

void RadarRouteSocket::Close() {
    std::lock_guard<std::mutex> hold(lock_);
    CloseLocked();
}

void RadarRouteSocket::CloseLocked() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = kClosed;
}

}  // namespace pelvo3
