#pragma once

// A plain blocking-with-timeout TCP client on 127.0.0.1 for the output tests.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace trtest {

class TcpClient {
public:
    // from, to: the loopback addresses to connect from and to.
    explicit TcpClient(int port, int receiveBuffer = 0, const char* from = nullptr, const char* to = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_addr.s_addr = inet_addr(from);
            bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = inet_addr(to);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~TcpClient() {
        if (fd_ >= 0) close(fd_);
    }
    bool connected() const { return connected_; }
    int fd() const { return fd_; }

    // Reads what is there within waitMs; false when the peer closed.
    bool ReadSome(int waitMs) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return true;
        char buffer[65536];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        data.append(buffer, static_cast<size_t>(n));
        return true;
    }
    // Reads until pred holds, the peer closes or the time is up; `pump`
    // runs between reads (the translator's own work on this thread).
    bool ReadUntil(const std::function<bool()>& pred, const std::function<void()>& pump = nullptr,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (pump) pump();
            if (!ReadSome(5) && !pred()) return false;
        }
        return true;
    }
    void Write(const std::string& text) { (void)!send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
    bool closed() const { return closed_; }

    std::string data;

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

}  // namespace trtest
