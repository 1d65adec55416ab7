#include "sensors/ports/tcp_input.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sensors {

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TcpInput::~TcpInput() { Close(); }

void TcpInput::Configure(const std::string& address, int port) {
    Close();
    address_ = address;
    // "0.0.0.0" configures a UDP listener (the program's network side), not a client.
    port_ = address.empty() || address == "0.0.0.0" || port <= 0 || port > 65535 ? 0 : port;
    retryAtMs_ = 0;
    text_.reserve(kPollBytes + 1024);
}

void TcpInput::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    connecting_ = false;
    connected_ = false;
}

void TcpInput::StartConnect() {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    if (::inet_pton(AF_INET, address_.c_str(), &addr.sin_addr) != 1) {
        port_ = 0;  // not an address: the input stays off
        return;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        Fail(errno);
        return;
    }
    const int r = ::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    if (r == 0) {
        connected_ = true;
        ++connects_;
    } else if (errno == EINPROGRESS) {
        connecting_ = true;
    } else {
        Fail(errno);
    }
}

void TcpInput::Fail(int errnoValue) {
    Close();
    retryAtMs_ = NowMs() + kRetrySeconds * 1000;
    ++errors_;
    if (onError) onError(errnoValue);
}

void TcpInput::Poll(std::size_t maxBytes) {
    if (port_ == 0) return;
    if (fd_ < 0) {
        if (NowMs() < retryAtMs_) return;
        StartConnect();
        if (fd_ < 0) return;
    }
    if (connecting_) {
        pollfd pfd{fd_, POLLOUT, 0};
        if (::poll(&pfd, 1, 0) <= 0) return;
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) {
            Fail(err);
            return;
        }
        connecting_ = false;
        connected_ = true;
        ++connects_;
    }
    char chunk[4096];
    std::size_t taken = 0;
    while (taken < maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes - taken);
        const ssize_t n = ::recv(fd_, chunk, want, 0);
        if (n > 0) {
            text_.append(chunk, static_cast<std::size_t>(n));
            taken += static_cast<std::size_t>(n);
            received_ += static_cast<uint64_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // Closed by the peer or failed: try again later.
        if (n < 0) {
            Fail(errno);
        } else {
            Close();
            retryAtMs_ = NowMs() + kRetrySeconds * 1000;
        }
        break;
    }
}

void TcpInput::Send(std::string_view text) {
    if (!connected_ || fd_ < 0) return;
    const ssize_t n = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Fail(errno);
}

void TcpInput::EndCycle() {
    std::size_t keepFrom = std::min(readPosition_, text_.size());
    // A flood beyond the carry loses its oldest whole sentences: what is
    // kept starts where a sentence starts.
    if (text_.size() - keepFrom > kCarryBytes) {
        const std::size_t start = text_.find_first_of("$!", text_.size() - kCarryBytes);
        const std::size_t from = start == std::string::npos ? text_.size() : start;
        dropped_ += from - keepFrom;
        keepFrom = from;
    }
    text_.erase(0, keepFrom);
    readPosition_ = 0;
}

TcpInput* TcpInputAt(int input) {
    static TcpInput* inputs = new TcpInput[kTcpInputCount];
    if (input < 0 || input >= kTcpInputCount) return nullptr;
    return &inputs[input];
}

}  // namespace sensors
